#pragma once
// An editor state and its view owned together, for a host that drives the editor directly
// (this product's plug-in shell does not: its window host drives the view over the instance's
// state).

#include <memory>
#include <optional>
#include <span>

#include "platform_raster/pixmap.hpp"
#include "skeinframe/cursor.hpp"
#include "skeinframe/editor_state.hpp"
#include "skeinframe/editor_view.hpp"
#include "skeinframe/panel.hpp"
#include "skeinframe_core/raster_source.hpp"
#include "skeinframe_core/raw_event.hpp"
#include "skeinframe_core/rect.hpp"

namespace skeinframe {

/// The view's operations over the state it owns. Main thread only.
class Editor {
public:
    /// Takes the state and builds the view over it.
    static Editor make(EditorState state, std::unique_ptr<RasterSource> raster);

    void open_panel(std::unique_ptr<Panel> panel) { view_.open_panel(state_, std::move(panel)); }
    void close_panel() { view_.close_panel(); }
    bool takes_text() const { return view_.takes_text(); }
    std::optional<Rect> top_panel_rect() const { return view_.top_panel_rect(); }
    void tick(double now) { view_.tick(state_, now); }
    std::span<const IRect> render(raster::Pixmap& target) { return view_.render(state_, target); }
    void handle(const RawEvent& event) { view_.handle(state_, event); }
    Cursor cursor() const { return view_.cursor(state_); }
    void set_scale(float scale) { view_.set_scale(scale); }
    bool undo() { return state_.undo(); }
    bool redo() { return state_.redo(); }

    EditorState& state() { return state_; }
    const EditorState& state() const { return state_; }
    const EditorView& view() const { return view_; }

private:
    Editor(EditorState state, std::unique_ptr<RasterSource> raster);

    EditorState state_;
    EditorView view_;
};

}  // namespace skeinframe
