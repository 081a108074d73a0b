/*
 * Draws a stepped selector: a vertical slot with one tick mark per position on each side, then the
 * fader cap on top. Slot and ticks share the fader geometry, so the marks line up with the cap's
 * travel.
 */
#include "skeinframe_core/selector.hpp"

#include <algorithm>

#include "fader_cap.hpp"
#include "skeinframe_base/numeric.hpp"
#include "skeinframe_core/fader_geometry.hpp"
#include "skeinframe_core/rounded_rect.hpp"

namespace skeinframe {

void Selector::draw_slot(const SelectorColours& colours, raster::Pixmap& pixmap, const Rect& rect,
                         const raster::Transform& transform, std::uint16_t steps) {
    const FaderGeometry g = FaderGeometry::of(rect);
    const float travel = g.travel();
    // The slot is 18% of the control's width and never narrower than 1.
    const float sw = num::max_nan(0.18f * rect.w, 1.0f);
    const float cx = rect.x + rect.w / 2.0f;
    fill_rounded(pixmap, colours.slot, {cx - sw / 2.0f, rect.y + g.cap / 2.0f, sw, travel}, transform);

    // With fewer than three steps, two marks are still drawn, one at the bottom and one at the
    // top. A divisor of 1 puts mark 0 at the bottom and mark 1 at the top.
    const unsigned marks = steps < 3 ? 2u : steps;
    const float divisor = steps < 3 ? 1.0f : float(steps - 1);
    const float t = num::max_nan(0.012f * rect.h, 1.0f);
    // The left marks run from the edge to half a slot width short of the slot. The right marks
    // start as far past the slot and end at the right edge.
    const float mark_w = cx - sw - rect.x;
    for (unsigned i = 0; i < marks; ++i) {
        // Mark i sits i/(steps−1) of the travel up from the bottom, centred on its thickness. With
        // 5 steps, the marks are at 0, ¼, ½, ¾ and all of the travel.
        const float my = rect.y + g.cap / 2.0f + (1.0f - std::min(float(i) / divisor, 1.0f)) * travel - t / 2.0f;
        fill_rounded(pixmap, colours.marks, {rect.x, my, mark_w, t}, transform);
        fill_rounded(pixmap, colours.marks, {cx + sw, my, mark_w, t}, transform);
    }
}

void Selector::draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
                    const WidgetState& state) {
    draw_slot(colours, pixmap, rect, transform, state.steps);
    draw_fader_cap(colours, pixmap, rect, transform, state);
}

}  // namespace skeinframe
