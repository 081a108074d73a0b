#pragma once
// The drawing interface of one panel control.

#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe_core/rect.hpp"
#include "skeinframe_core/widget_state.hpp"

namespace skeinframe {

/// Draws one control from its state; the compositor owns one per control.
class Widget {
public:
    virtual ~Widget() = default;

    /// Draws the control in its logical rectangle; `transform` maps logical units to the pixmap.
    virtual void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
                      const WidgetState& state) = 0;
    /// True when the widget shows the dimmed state itself (the compositor then does not fade it).
    virtual bool draws_dimmed() const { return false; }
};

}  // namespace skeinframe
