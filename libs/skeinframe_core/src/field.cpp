/*
 * Draws a field box with a rounded outline that lightens while hovered or pressed, and a downward
 * chevron near its right end.
 */
#include "skeinframe_core/field.hpp"

#include <algorithm>

#include "skeinframe_base/numeric.hpp"
#include "skeinframe_core/rounded_rect.hpp"
#include "widget_paint.hpp"

namespace skeinframe {

void Field::draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
                 const WidgetState& state) {
    // One physical pixel, as the outline is drawn on the pixel grid.
    const float px = 1.0f / transform.sx;
    // Inset by half a pixel on each side so the one-pixel stroke lands inside the rect and on the
    // pixel grid.
    const Rect box{rect.x + 0.5f * px, rect.y + 0.5f * px, rect.w - px, rect.h - px};
    const auto outline = rounded_rect(box, 3.0f);
    widget_paint::fill(pixmap, outline, state.hovered || state.pressed ? colours.box_hover : colours.box, transform);
    widget_paint::stroke(pixmap, outline, colours.border, px, raster::LineCap::Butt, transform);

    // The chevron's cell is the rect height, at most 16. For example, a height of 20 gives a cell
    // of 16 and a half-width of 2.88, centred 8 in from the right edge.
    const float g = std::min(rect.h, 16.0f);
    const float c = num::max_nan(0.18f * g, 2.0f);
    const float cx = rect.x + rect.w - g / 2.0f;
    const float cy = rect.y + rect.h / 2.0f;
    raster::PathBuilder pb;
    pb.move_to(cx - c, cy - c / 2.0f);
    pb.line_to(cx, cy + c / 2.0f);
    pb.line_to(cx + c, cy - c / 2.0f);
    widget_paint::stroke(pixmap, std::move(pb).finish(), colours.chevron, 1.4f, raster::LineCap::Round, transform);
}

}  // namespace skeinframe
