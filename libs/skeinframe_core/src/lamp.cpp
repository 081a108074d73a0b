/*
 * Fills a rounded lamp inset from the rect, lit when the value is at least 0.5 and otherwise in an
 * off or hover colour.
 */
#include "skeinframe_core/lamp.hpp"

#include <algorithm>

#include "skeinframe_core/rounded_rect.hpp"
#include "widget_paint.hpp"

namespace skeinframe {

void Lamp::draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
                const WidgetState& state) {
    // The inset is 12% of the shorter side on each edge.
    const float b = std::min(rect.w, rect.h) * 0.12f;
    const Rect lamp{rect.x + b, rect.y + b, rect.w - 2.0f * b, rect.h - 2.0f * b};
    // A lit lamp ignores hover and press; only the off state shows them.
    const raster::Colour colour = state.value >= 0.5f              ? colours.lit
                                  : state.hovered || state.pressed ? colours.off_hover
                                                                   : colours.off;
    widget_paint::fill(pixmap, rounded_rect(lamp, 0.2f * std::min(lamp.w, lamp.h)), colour, transform);
}

}  // namespace skeinframe
