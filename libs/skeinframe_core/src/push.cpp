/*
 * Fills a rounded highlight over the rect only while the control is hovered or pressed.
 */
#include "skeinframe_core/push.hpp"

#include <algorithm>

#include "skeinframe_core/rounded_rect.hpp"
#include "widget_paint.hpp"

namespace skeinframe {

void Push::draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
                const WidgetState& state) {
    // At rest nothing is drawn, so whatever is beneath shows through.
    if (!state.hovered && !state.pressed) return;
    widget_paint::fill(pixmap, rounded_rect(rect, 0.2f * std::min(rect.w, rect.h)),
                       state.pressed ? colours.pressed : colours.hovered, transform);
}

}  // namespace skeinframe
