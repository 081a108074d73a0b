#pragma once
// The oscilloscope trace.

#include <optional>
#include <vector>

#include "platform_raster/colour.hpp"
#include "skeinframe_base/cell.hpp"
#include "skeinframe_core/widget.hpp"

namespace skeinframe {

/// A horizontal zero line drawn over a scope's trace.
struct ScopeBaseline {
    raster::Colour colour;
    float width = 1;  ///< logical units
};

/// A trace of the samples its owner (the live feed) writes between frames, as one polyline
/// across the control with the zero line at mid height. Display only; the widget state is not
/// used and the compositor fades it when dimmed.
class Scope final : public Widget {
public:
    /// The samples evenly across the width (the end points half a line width in from the sides,
    /// so the round caps end at them), `range` at the top edge and −range at the bottom (less a
    /// margin of one line width), clamped to that range; a flat line at mid height without
    /// samples. Nothing is drawn outside the control. A negative or NaN range stops the program.
    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) override;

    std::optional<ScopeBaseline> baseline;
    raster::Colour colour = raster::Colour::rgba8(226, 38, 46);
    double refresh = 0;           ///< ms: the live feed takes new audio at most this often (0: every frame)
    float range = 1;              ///< the sample value drawn at the top edge
    float trigger_level = 0.01f;  ///< the dip the live feed's trigger waits for
    float line_width = 1;         ///< logical units
    Shared<std::vector<float>> samples = Shared<std::vector<float>>::make();  ///< shared with the owner
};

}  // namespace skeinframe
