#pragma once
// Widgets the editor view feeds from the editor state every frame (the waveform screen, live
// meters and scope, the preset field).

#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe_core/rect.hpp"
#include "skeinframe_core/widget_state.hpp"

namespace skeinframe {

class EditorState;

/// One control's widget that takes what it shows from the editor state. Main thread only.
class EditorWidget {
public:
    virtual ~EditorWidget() = default;

    /// Takes what the widget shows from the state; true when that changed since the last call
    /// (the view then repaints the control).
    virtual bool update(EditorState& state) = 0;
    /// Paints the control in its logical rectangle; `transform` maps logical units to the pixmap;
    /// `state` is the control's widget state of this frame (a widget may ignore it).
    virtual void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
                      const WidgetState& state) = 0;
};

}  // namespace skeinframe
