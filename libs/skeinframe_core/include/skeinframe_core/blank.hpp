#pragma once
// The widget of a free drawing area: draws nothing.

#include "skeinframe_core/widget.hpp"

namespace skeinframe {

/// Draws nothing; the faceplate shows through.
class Blank final : public Widget {
public:
    void draw(raster::Pixmap&, const Rect&, const raster::Transform&, const WidgetState&) override {}
};

}  // namespace skeinframe
