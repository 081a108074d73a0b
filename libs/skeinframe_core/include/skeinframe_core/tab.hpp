#pragma once
// The built-in page tab: a rounded face, lighter when its page is shown, with a lamp.

#include "platform_raster/colour.hpp"
#include "skeinframe_core/palette.hpp"
#include "skeinframe_core/widget.hpp"

namespace skeinframe {

struct TabColours {
    raster::Colour face = palette::FACE;
    raster::Colour face_selected = palette::RAISED;  ///< face while its page is shown
    raster::Colour border = palette::BORDER;
    raster::Colour lamp_off = palette::LAMP_OFF;
    raster::Colour lamp_on = palette::ACCENT;
};

/// A tab drawn with vector shapes.
class Tab final : public Widget {
public:
    Tab() = default;
    explicit Tab(const TabColours& scheme) : colours(scheme) {}

    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) override;

    TabColours colours;
};

}  // namespace skeinframe
