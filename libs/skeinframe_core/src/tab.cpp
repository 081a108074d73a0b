/*
 * Draws a tab as a rounded face with a border and a small round lamp near its right end. The face
 * colour shows selection, and the lamp shows the value.
 */
#include "skeinframe_core/tab.hpp"

#include "skeinframe_core/rounded_rect.hpp"
#include "widget_paint.hpp"

namespace skeinframe {

void Tab::draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform, const WidgetState& state) {
    // The corner radius is 20% of the height.
    const auto face = rounded_rect(rect, 0.2f * rect.h);
    widget_paint::fill(pixmap, face, state.selected ? colours.face_selected : colours.face, transform);
    widget_paint::stroke(pixmap, face, colours.border, 1.0f, raster::LineCap::Butt, transform);

    const float d = 0.3f * rect.h;
    // The lamp is a square with a side of 30% of the height, vertically centred, with its right
    // side 0.8 of a side in from the edge. A radius of half the side makes it round. With height
    // 20, it is 6 by 6 at x + w − 10.8.
    const Rect lamp{rect.x + rect.w - 1.8f * d, rect.y + rect.h / 2.0f - 0.5f * d, d, d};
    widget_paint::fill(pixmap, rounded_rect(lamp, 0.5f * d), state.value >= 0.5f ? colours.lamp_on : colours.lamp_off,
                       transform);
}

}  // namespace skeinframe
