#pragma once
// The built-in lever toggle: a round base with a lever pointing up, down or at the viewer.

#include "platform_raster/colour.hpp"
#include "skeinframe_core/palette.hpp"
#include "skeinframe_core/widget.hpp"

namespace skeinframe {

struct BatColours {
    raster::Colour base = palette::TRACK;
    raster::Colour lever = palette::MARKER;
    raster::Colour lever_pressed = palette::ACCENT;
};

/// A two- or three-position lever drawn with vector shapes.
class Bat final : public Widget {
public:
    Bat() = default;
    explicit Bat(const BatColours& scheme) : colours(scheme) {}

    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) override;

    BatColours colours;
};

}  // namespace skeinframe
