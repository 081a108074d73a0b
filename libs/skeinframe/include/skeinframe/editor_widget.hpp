#pragma once
// Widgets the editor view feeds from the editor state every frame (the waveform screen, live
// meters and scope, the preset field), and the widget through which the compositor draws one.

#include <utility>

#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe_base/cell.hpp"
#include "skeinframe_core/rect.hpp"
#include "skeinframe_core/widget.hpp"
#include "skeinframe_core/widget_state.hpp"

namespace skeinframe {

class EditorState;

/// One control's widget that takes what it shows from the editor state. The view's widget list
/// and the compositor share it through one borrow-checked cell: `update` runs under an exclusive
/// borrow, `draw` under a shared one. Editor thread only.
class EditorWidget {
public:
    virtual ~EditorWidget() = default;

    /// Takes what the widget shows from the state; true when that changed since the last call
    /// (the view then repaints the control).
    virtual bool update(EditorState& state) = 0;
    /// Paints the control in its logical rectangle; `transform` maps logical units to the pixmap;
    /// `state` is the control's widget state of this frame (a widget may ignore it).
    virtual void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
                      const WidgetState& state) const = 0;
};

namespace widget {

/// The compositor's widget for one editor widget; it fades when dimmed like any core widget.
class Drawn final : public Widget {
public:
    explicit Drawn(Shared<EditorWidget> cell) : widget(std::move(cell)) {}

    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) override {
        widget.borrow()->draw(pixmap, rect, transform, state);
    }

    Shared<EditorWidget> widget;  ///< the same cell as the view's widget list holds
};

}  // namespace widget

}  // namespace skeinframe
