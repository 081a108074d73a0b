#pragma once
// A knob drawn from a skin's pictures.

#include "skeinframe_base/cell.hpp"
#include "skeinframe_core/skin_raster.hpp"
#include "skeinframe_core/widget.hpp"

namespace skeinframe {

/// A pictured knob. With a positive `step`: layer 0 is a pointer that turns smoothly over body
/// frames 1..n−1 that repeat every `step` degrees. Otherwise two layers are a fixed body and a
/// turning pointer, and three or more a filmstrip from value 0 to value 1.
class SpriteKnob final : public Widget {
public:
    /// Over the shared frames of a skin, with the skin's sweep and step.
    explicit SpriteKnob(Shared<SkinRaster> skin);

    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) override;

    Shared<SkinRaster> raster;
    float sweep = 0;  ///< degrees the pointer turns over the whole range
    float step = 0;   ///< degrees of the body frames' period; 0: no body frames
};

}  // namespace skeinframe
