#pragma once
// The built-in vertical selector: a fader with a mark for every position instead of a fill.

#include <cstdint>

#include "platform_raster/colour.hpp"
#include "skeinframe_core/fader.hpp"
#include "skeinframe_core/widget.hpp"

namespace skeinframe {

/// The selector's colours: the fader's five and the position marks.
struct SelectorColours : FaderColours {
    raster::Colour marks = raster::Colour::rgba8(150, 150, 158);
};

/// A selector drawn with vector shapes.
class Selector final : public Widget {
public:
    Selector() = default;
    explicit Selector(const SelectorColours& scheme) : colours(scheme) {}

    /// The track: the unfilled slot and a pair of marks per position (two for fewer than 3 steps).
    static void draw_slot(const SelectorColours& colours, raster::Pixmap& pixmap, const Rect& rect,
                          const raster::Transform& transform, std::uint16_t steps);

    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) override;

    SelectorColours colours;
};

}  // namespace skeinframe
