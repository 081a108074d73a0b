#pragma once
// A toggle, button or radio button drawn from a skin's pictures.

#include <utility>

#include "skeinframe_base/cell.hpp"
#include "skeinframe_core/skin_raster.hpp"
#include "skeinframe_core/widget.hpp"

namespace skeinframe {

/// A pictured switch: one frame per state. One or two frames: off and on (on from value 0.5);
/// more: one per position from value 0 upwards.
class SpriteSwitch final : public Widget {
public:
    explicit SpriteSwitch(Shared<SkinRaster> skin) : raster(std::move(skin)) {}

    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) override;

    Shared<SkinRaster> raster;
};

}  // namespace skeinframe
