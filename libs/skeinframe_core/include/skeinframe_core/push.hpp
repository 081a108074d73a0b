#pragma once
// The built-in action button: invisible until the pointer is over it.

#include "platform_raster/colour.hpp"
#include "skeinframe_core/widget.hpp"

namespace skeinframe {

struct PushColours {
    raster::Colour hovered = raster::Colour::rgba8(255, 255, 255, 22);
    raster::Colour pressed = raster::Colour::rgba8(255, 255, 255, 48);
};

/// A light veil over an action's area while it is hovered or pressed.
class Push final : public Widget {
public:
    Push() = default;
    explicit Push(const PushColours& scheme) : colours(scheme) {}

    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) override;

    PushColours colours;
};

}  // namespace skeinframe
