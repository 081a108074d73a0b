/*
 * Draws the vector fader: a narrow slot, its filled part below the cap's centre, then the cap and
 * its centre line. The cap drawing is shared with the selector. All positions come from
 * FaderGeometry, so the drawn cap sits where the binding's hit test and drag expect it.
 */
#include "skeinframe_core/fader.hpp"

#include "fader_cap.hpp"
#include "skeinframe_base/numeric.hpp"
#include "skeinframe_core/fader_geometry.hpp"
#include "skeinframe_core/rounded_rect.hpp"
#include "widget_paint.hpp"

namespace skeinframe {

void Fader::draw_slot(const FaderColours& colours, raster::Pixmap& pixmap, const Rect& rect,
                      const raster::Transform& transform, float value) {
    const FaderGeometry g = FaderGeometry::of(rect);
    // The slot is 18 percent of the width and at least 1 unit; for example, 20 wide gives 3.6.
    const float sw = num::max_nan(0.18f * rect.w, 1.0f);
    const float sx = rect.x + rect.w / 2.0f - sw / 2.0f;
    // Inset by half a cap at each end, so the slot runs from the cap's centre at the top of its
    // travel to its centre at the bottom.
    fill_rounded(pixmap, colours.slot, {sx, rect.y + g.cap / 2.0f, sw, rect.h - g.cap}, transform);

    const float vy = g.cap_rect(value).y + g.cap / 2.0f;
    const float bottom = rect.y + rect.h - g.cap / 2.0f;
    // At value 0 the cap's centre equals `bottom`, so no fill is drawn.
    if (bottom > vy) fill_rounded(pixmap, colours.fill, {sx, vy, sw, bottom - vy}, transform);
}

void draw_fader_cap(const FaderColours& colours, raster::Pixmap& pixmap, const Rect& rect,
                    const raster::Transform& transform, const WidgetState& state) {
    const Rect cap = FaderGeometry::of(rect).cap_rect(state.value);
    fill_rounded(pixmap, state.hovered || state.pressed ? colours.cap_hover : colours.cap, cap, transform);
    // The centre line is 12 percent of the cap height, at least 1, and spans 70 percent of the
    // width starting 15 percent in.
    const float lh = num::max_nan(0.12f * cap.h, 1.0f);
    pixmap.fill_rect(rect.x + 0.15f * rect.w, cap.y + cap.h / 2.0f - lh / 2.0f, 0.7f * rect.w, lh,
                     raster::Paint::colour(state.pressed ? colours.fill : colours.cap_line), transform);
}

void Fader::draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
                 const WidgetState& state) {
    // The slot is drawn first so the cap covers it.
    draw_slot(colours, pixmap, rect, transform, state.value);
    draw_fader_cap(colours, pixmap, rect, transform, state);
}

}  // namespace skeinframe
