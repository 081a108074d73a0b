#pragma once
// The built-in page tab: a rounded face, lighter when its page is shown, with a lamp.

#include "platform_raster/colour.hpp"
#include "skeinframe_core/widget.hpp"

namespace skeinframe {

/// The tab's colours.
struct TabColours {
    raster::Colour face = raster::Colour::rgba8(24, 24, 27);
    raster::Colour face_selected = raster::Colour::rgba8(58, 58, 64);  ///< face while its page is shown
    raster::Colour border = raster::Colour::rgba8(220, 220, 220, 90);
    raster::Colour lamp_off = raster::Colour::rgba8(70, 70, 76);
    raster::Colour lamp_on = raster::Colour::rgba8(255, 154, 46);
};

/// A tab drawn with vector shapes.
class Tab final : public Widget {
public:
    Tab() = default;
    explicit Tab(const TabColours& colours) : colours(colours) {}

    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) override;

    TabColours colours;
};

}  // namespace skeinframe
