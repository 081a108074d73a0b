#pragma once
// A page tab drawn from a skin's pictures.

#include <utility>

#include "skeinframe_base/cell.hpp"
#include "skeinframe_core/skin_raster.hpp"
#include "skeinframe_core/widget.hpp"

namespace skeinframe {

/// A pictured tab. Fewer than four frames: unselected, selected. Four or more: unselected and
/// selected, each unlit then lit (lit from value 0.5).
class SpriteTab final : public Widget {
public:
    explicit SpriteTab(Shared<SkinRaster> skin) : raster(std::move(skin)) {}

    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) override;

    Shared<SkinRaster> raster;
};

}  // namespace skeinframe
