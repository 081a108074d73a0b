#pragma once
// The built-in button and radio button: a rounded lamp, lit when on.

#include "platform_raster/colour.hpp"
#include "skeinframe_core/palette.hpp"
#include "skeinframe_core/widget.hpp"

namespace skeinframe {

struct LampColours {
    raster::Colour off = palette::LAMP_OFF;
    raster::Colour off_hover = raster::Colour::rgba8(88, 88, 96);  ///< off while hovered or pressed
    raster::Colour lit = palette::ACCENT;
};

/// A button lamp drawn with vector shapes.
class Lamp final : public Widget {
public:
    Lamp() = default;
    explicit Lamp(const LampColours& scheme) : colours(scheme) {}

    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) override;

    LampColours colours;
};

}  // namespace skeinframe
