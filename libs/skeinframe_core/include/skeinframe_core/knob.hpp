#pragma once
// The built-in rotary knob: a 270-degree track with a value arc, a round body and a pointer.

#include <optional>

#include "platform_raster/colour.hpp"
#include "platform_raster/path.hpp"
#include "skeinframe_core/palette.hpp"
#include "skeinframe_core/widget.hpp"

namespace skeinframe {

struct KnobColours {
    raster::Colour track = palette::TRACK;
    raster::Colour value = palette::ACCENT;
    raster::Colour body = raster::Colour::rgba8(38, 38, 42);
    raster::Colour body_hover = raster::Colour::rgba8(52, 52, 58);  ///< body while hovered or pressed
    raster::Colour pointer = palette::MARKER;
};

/// A knob drawn with vector shapes; the value arc runs from the state's origin to its value.
class Knob final : public Widget {
public:
    Knob() = default;
    explicit Knob(const KnobColours& scheme) : colours(scheme) {}

    /// An open polyline along the circle of radius r about (cx, cy) from angle a0 to a1 (degrees
    /// clockwise from straight up), about one segment per 3 pixels at `scale` (2 to 512 segments).
    static std::optional<raster::Path> arc(float cx, float cy, float r, float a0, float a1, float scale);

    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) override;

    KnobColours colours;
};

}  // namespace skeinframe
