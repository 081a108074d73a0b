#pragma once
// The editor shown in a window: one widget per control over the editor state, the compositor,
// the gesture recogniser, the stack of modal panels and the tooltip, and the frame loop that
// pumps the editor state and renders by damage.
//
// The window host makes a view when its window opens, ticks it from its timers, hands it every
// input event, renders it when it paints, asks for the cursor after input and drops it when the
// window closes; the editor state outlives it. Every call receives the editor state, borrowed for
// the length of the call. Main thread only.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform_raster/pixmap.hpp"
#include "skeinframe/cursor.hpp"
#include "skeinframe/editor_state.hpp"
#include "skeinframe/editor_widget.hpp"
#include "skeinframe/lettering.hpp"
#include "skeinframe/panel.hpp"
#include "skeinframe/reply.hpp"
#include "skeinframe/theme.hpp"
#include "skeinframe_base/cell.hpp"
#include "skeinframe_core/compositor.hpp"
#include "skeinframe_core/control_event.hpp"
#include "skeinframe_core/control_kind.hpp"
#include "skeinframe_core/gesture_recognizer.hpp"
#include "skeinframe_core/layout.hpp"
#include "skeinframe_core/raster_source.hpp"
#include "skeinframe_core/raw_event.hpp"
#include "skeinframe_core/rect.hpp"
#include "skeinframe_core/widget_state.hpp"
#include "skeinframe_model/control_id.hpp"
#include "skeinframe_model/request.hpp"

namespace skeinframe {

/// The cursor of a control whose binding has no preference, by its kind.
Cursor default_cursor(ControlKind::Tag kind);

/// The editor view over one editor state.
class EditorView {
public:
    /// The recogniser's longest gap between a click's release and the next press of a repeat.
    static constexpr double DOUBLE_CLICK_MS = 400.0;
    /// The rest on a control before its tooltip shows.
    static constexpr double DWELL_MS = 500.0;
    /// How far a press moves, in logical units, before it drags.
    static constexpr float DRAG_DISTANCE = 3.0f;
    /// How long a preset notice lives from the frame that first saw it.
    static constexpr double NOTICE_MS = 1500.0;

    /// The tooltip on show: its text, its control and the display scale it was laid out for.
    struct ShownTip {
        std::string text;
        ControlId control{};
        float scale = 1.0f;
        friend bool operator==(const ShownTip&, const ShownTip&) = default;
    };
    /// The interaction state last applied to the widgets.
    struct Highlight {
        std::optional<ControlId> hovered;
        std::optional<ControlId> pressed;
        std::optional<ControlId> focused;
        friend constexpr bool operator==(const Highlight&, const Highlight&) = default;
    };

    /// A view over the state with every log event already read: one widget per control (the
    /// control's widget factory first; else by kind a drop-down field over the labels of the
    /// binding's first parameter, the preset name field, a live scope or meter, or the core
    /// widget of the kind), the faceplate from `raster`. A canvas control without a widget
    /// factory stops the program: a fault of the product's definition.
    static EditorView make(EditorState& state, std::unique_ptr<RasterSource> raster);

    EditorView(EditorView&&) noexcept;
    EditorView& operator=(EditorView&&) noexcept;
    ~EditorView();

    /// One frame step at `now` (ms): the recogniser's timers, import and export outcomes, the
    /// top panel's poll, the notice's expiry, the state's pump and telemetry, then `sync`.
    void tick(EditorState& state, double now);
    /// One input event: to the drop import, the top panel or the recogniser and the bindings.
    void handle(EditorState& state, const RawEvent& event);
    /// Draws the pending damage into `target` (the compositor's frame size) and answers the
    /// physical rectangles drawn, valid until the next render.
    std::span<const IRect> render(EditorState& state, raster::Pixmap& target);
    /// The pointer shape for the window host.
    Cursor cursor(const EditorState& state) const;
    /// The top panel's wish for keyboard text; no without a panel.
    bool takes_text() const;
    /// The top panel's area, logical; none without a panel.
    std::optional<Rect> top_panel_rect() const;

    /// Opens a panel above the others; the first one also ends any pointer gesture on a control.
    void open_panel(EditorState& state, std::unique_ptr<Panel> panel);
    /// Cancels what the top panel holds open, then closes it; nothing without one.
    void close_panel(EditorState& state);
    /// Opens the save-as dialog centred on the panel; nothing when the session has no store.
    void open_save_as(EditorState& state);

    /// Changes the display scale (the whole frame is damaged); the tooltip is dropped.
    void set_scale(float scale);
    /// Sets or clears the version badge.
    void set_badge(std::optional<std::string_view> badge);
    /// Abandons the pointer gesture under way and cancels every open panel, the top one first
    /// (the window closes), so that no gesture is left open.
    void cancel(EditorState& state);

    // ---- what the window host and the tests read ----

    const Compositor& compositor() const { return compositor_; }
    /// True when damage waits to be drawn.
    bool has_damage() const { return !compositor_.pending().empty(); }
    std::size_t panel_count() const { return panels_.size(); }
    const std::optional<ShownTip>& tip() const { return tip_; }
    /// The preset notice being timed, and when it expires (ms).
    const std::optional<std::string>& status() const { return status_; }
    double status_until() const { return status_until_; }
    /// The state each control was last drawn with, by control id.
    std::span<const WidgetState> states() const { return states_; }
    const Highlight& highlight() const { return highlight_; }
    const GestureRecognizer& gestures() const { return gestures_; }
    /// The editor widgets with their controls, in control order.
    const std::vector<std::pair<ControlId, Shared<EditorWidget>>>& widgets() const { return widgets_; }

    /// "EditorView { compositor: Compositor { … }, .. }".
    friend std::ostream& operator<<(std::ostream& out, const EditorView& view);

private:
    EditorView(Compositor compositor, std::vector<std::pair<ControlId, Shared<EditorWidget>>> widgets,
               std::size_t controls, std::unique_ptr<RasterSource> raster, const Theme& theme);

    void dispatch(EditorState& state);
    void run_request(EditorState& state, const Request& request);
    void sync(EditorState& state);
    void sync_pages(EditorState& state);
    void sync_tip(EditorState& state, bool changed);
    void push_panel(std::unique_ptr<Panel> panel);
    void apply_reply(EditorState& state, const Shared<Panel>& panel, const Rect& before, Reply reply);
    void show_panels();
    void show_tip(const Layout& layout);
    void damage_logical(const Rect& rect);

    GestureRecognizer gestures_;
    Compositor compositor_;
    std::vector<std::pair<ControlId, Shared<EditorWidget>>> widgets_;
    std::vector<WidgetState> states_;
    ControlEvents events_;
    ControlEvents dispatching_;          // the events `dispatch` works through (kept for its storage)
    std::vector<Shared<Panel>> panels_;  // bottom first
    std::optional<ShownTip> tip_;
    std::optional<std::string> status_;
    double status_until_ = 0.0;
    std::unique_ptr<RasterSource> raster_;
    Lettering lettering_;
    Theme theme_;
    double now_ = 0.0;
    Highlight highlight_;
    std::optional<ControlId> tip_target_;  // the control the pointer dwelt on
    std::optional<ControlId> tip_drag_;    // the control being dragged
    bool tip_dirty_ = false;               // an input event dropped tip_target_
    bool synced_ = false;                  // sync ran after the view's own last change
    bool seeded_ = false;                  // the first tick mixed the clock into the random state
};

}  // namespace skeinframe
