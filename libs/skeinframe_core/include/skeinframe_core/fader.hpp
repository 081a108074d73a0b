#pragma once
// The built-in vertical fader: a slot filled up to a sliding cap.

#include "platform_raster/colour.hpp"
#include "skeinframe_core/palette.hpp"
#include "skeinframe_core/widget.hpp"

namespace skeinframe {

struct FaderColours {
    raster::Colour slot = palette::TRACK;
    raster::Colour fill = palette::ACCENT;
    raster::Colour cap = palette::RAISED;
    raster::Colour cap_hover = raster::Colour::rgba8(74, 74, 82);  ///< cap while hovered or pressed
    raster::Colour cap_line = palette::MARKER;
};

/// A fader drawn with vector shapes.
class Fader final : public Widget {
public:
    Fader() = default;
    explicit Fader(const FaderColours& scheme) : colours(scheme) {}

    /// The track: the slot, filled from the cap's centre at `value` down to its bottom.
    static void draw_slot(const FaderColours& colours, raster::Pixmap& pixmap, const Rect& rect,
                          const raster::Transform& transform, float value);

    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) override;

    FaderColours colours;
};

}  // namespace skeinframe
