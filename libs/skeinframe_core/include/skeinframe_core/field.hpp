#pragma once
// The built-in drop-down and preset field: an outlined box with a chevron, without text.

#include "platform_raster/colour.hpp"
#include "skeinframe_core/palette.hpp"
#include "skeinframe_core/widget.hpp"

namespace skeinframe {

struct FieldColours {
    raster::Colour box = palette::FACE;
    raster::Colour box_hover = raster::Colour::rgba8(36, 36, 40);  ///< box while hovered or pressed
    raster::Colour border = palette::BORDER;
    raster::Colour chevron = raster::Colour::rgba8(237, 237, 237);
};

/// A field box; the editor's own fields draw the text over it.
class Field final : public Widget {
public:
    Field() = default;
    explicit Field(const FieldColours& scheme) : colours(scheme) {}

    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) override;

    FieldColours colours;
};

}  // namespace skeinframe
