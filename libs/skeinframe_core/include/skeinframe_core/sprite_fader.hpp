#pragma once
// A fader or selector drawn from a skin's pictures.

#include "skeinframe_base/cell.hpp"
#include "skeinframe_core/selector.hpp"
#include "skeinframe_core/skin_raster.hpp"
#include "skeinframe_core/widget.hpp"

namespace skeinframe {

/// A pictured fader or selector. Layers by count: one, the cap over the built-in track; two,
/// track and cap; three, track, value fill and cap; four, track, value fill, cap and dimmed cap.
class SpriteFader final : public Widget {
public:
    /// Over the shared frames of a skin; `is_selector` draws a one-layer skin's track with marks.
    SpriteFader(Shared<SkinRaster> skin, bool is_selector);

    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) override;
    /// True for a fader (not a selector) whose skin has four layers: it shows the dimmed cap itself.
    bool draws_dimmed() const override;

    Shared<SkinRaster> raster;
    SelectorColours colours;  ///< the built-in track of a one-layer skin
    bool selector = false;
};

}  // namespace skeinframe
