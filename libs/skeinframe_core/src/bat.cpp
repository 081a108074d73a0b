/*
 * Draws a lever toggle as a round base disc under a lever. The lever is stroked from the centre up
 * for values from 0.5 and down below that. A three-step control near its middle shows only a small
 * disc.
 */
#include "skeinframe_core/bat.hpp"

#include <algorithm>
#include <cmath>

#include "widget_paint.hpp"

namespace skeinframe {

void Bat::draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform, const WidgetState& state) {
    const float cx = rect.x + rect.w / 2.0f;
    const float cy = rect.y + rect.h / 2.0f;
    const float e = std::min(rect.w, rect.h) / 2.0f;
    widget_paint::disc(pixmap, cx, cy, 0.45f * e, colours.base, transform);

    const raster::Colour lever = state.pressed ? colours.lever_pressed : colours.lever;
    // With three steps, values strictly between 0.25 and 0.75 count as the middle position; for
    // example 0.5, the middle of 0, 0.5 and 1, shows the lever end-on.
    if (state.steps == 3 && std::fabs(state.value - 0.5f) < 0.25f) {
        widget_paint::disc(pixmap, cx, cy, 0.8f * 0.22f * e, lever, transform);
        return;
    }
    const float tip = state.value >= 0.5f ? cy - 0.85f * e : cy + 0.85f * e;
    widget_paint::stroke(pixmap, widget_paint::line({cx, cy}, {cx, tip}), lever, 0.22f * e, raster::LineCap::Round,
                         transform);
}

}  // namespace skeinframe
