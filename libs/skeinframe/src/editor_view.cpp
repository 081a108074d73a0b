/*
 * EditorView turns an EditorState into a drawn, interactive editor. `make` builds one compositor
 * widget per layout control, `handle` takes raw input, `tick` runs once per frame and `render`
 * paints. Pointer and key input passes through the gesture recognizer into the `events_` queue;
 * `dispatch` hands queued events to the controller, then runs the requests the model raised, such
 * as menus, panels and preset actions. `sync` turns state changes into compositor damage and keeps
 * the tooltip current. Open panels form a stack mirrored by compositor overlays, and while any
 * panel is open, input goes to the top panel instead of to the gestures.
 */
#include "skeinframe/editor_view.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>

#include "in_quotes.hpp"
#include "skeinframe/browser.hpp"
#include "skeinframe/browser_dialogs.hpp"
#include "skeinframe/dropdown.hpp"
#include "skeinframe/live_meter.hpp"
#include "skeinframe/live_scope.hpp"
#include "skeinframe/preset_field.hpp"
#include "skeinframe/preset_io.hpp"
#include "skeinframe/preset_library.hpp"
#include "skeinframe/tip.hpp"
#include "skeinframe_base/fatal.hpp"
#include "skeinframe_base/numeric.hpp"
#include "skeinframe_core/binding.hpp"
#include "skeinframe_core/skin_raster.hpp"
#include "skeinframe_core/svg_id.hpp"
#include "skeinframe_core/widget_choice.hpp"

namespace skeinframe {

namespace {

// By ControlKind::Tag: knob, fader, selector, toggle, button, dropdown, preset, action, scope,
// meter, canvas, radio, tab.
constexpr std::array<Cursor, 13> KIND_CURSORS = {
    Cursor::ResizeVertical, Cursor::ResizeVertical, Cursor::ResizeVertical, Cursor::PointingHand, Cursor::PointingHand,
    Cursor::PointingHand,   Cursor::PointingHand,   Cursor::PointingHand,   Cursor::Arrow,        Cursor::Arrow,
    Cursor::Arrow,          Cursor::PointingHand,   Cursor::PointingHand,
};

// Looks up a control by id and stops the program through `fatal` when the id's number is past the
// layout's controls, so a caller can also use it only as a bounds check.
const Control& control_at(const Layout& layout, ControlId id) {
    if (control_number(id) >= layout.controls.size()) {
        fatal("control " + std::to_string(control_number(id)) + " is beyond the layout's " +
              std::to_string(layout.controls.size()) + " controls");
    }
    return layout.controls[control_number(id)];
}

}  // namespace

// The tag indexes the table directly, so every tag value must be below the table's 13 entries.
Cursor default_cursor(ControlKind::Tag kind) { return KIND_CURSORS[kind]; }

// `states_` gets one slot per control, indexed by control number, which `render` fills before each
// compositor pass.
EditorView::EditorView(Compositor compositor, std::vector<std::pair<ControlId, Shared<EditorWidget>>> widgets,
                       std::size_t controls, std::unique_ptr<RasterSource> raster, const Theme& theme)
    : gestures_(DOUBLE_CLICK_MS, DWELL_MS, DRAG_DISTANCE),
      compositor_(std::move(compositor)),
      widgets_(std::move(widgets)),
      states_(controls),
      raster_(std::move(raster)),
      lettering_(Lettering::shared()),
      theme_(theme) {}

EditorView::EditorView(EditorView&&) noexcept = default;
EditorView& EditorView::operator=(EditorView&&) noexcept = default;
EditorView::~EditorView() = default;

// Builds one widget per control, in layout order. A widget factory registered for the control wins
// over its kind. A canvas with no factory is fatal, because nothing else can paint it.
EditorView EditorView::make(EditorState& state, std::unique_ptr<RasterSource> raster) {
    if (!raster) fatal("the editor view needs a faceplate source");
    // What was logged before the view existed is in the widgets' first states already.
    state.attach_view();
    state.compact_log();

    const Layout& layout = state.layout();
    std::vector<std::pair<ControlId, Shared<EditorWidget>>> editor_widgets;
    std::vector<std::unique_ptr<Widget>> widgets;
    widgets.reserve(layout.controls.size());
    {
        SkinCache skins;  // controls with one skin share its pictures; dropped after this pass
        for (const Control& control : layout.controls) {
            std::unique_ptr<EditorWidget> own;
            if (const WidgetFactory* factory = state.widget_factory(control.id)) {
                own = (*factory)(state);
            } else if (control.kind.tag == ControlKind::Dropdown) {
                const std::span<const ParamIndex> listed = state.controller().binding(control.id).params();
                std::span<const std::string_view> labels;
                if (!listed.empty()) labels = state.params()[index_of(listed.front())].value_labels();
                widgets.push_back(std::make_unique<DropDownField>(labels));
                continue;
            } else if (control.kind.tag == ControlKind::Preset) {
                own = std::make_unique<PresetField>();
            } else if (control.kind.tag == ControlKind::Scope) {
                own = std::make_unique<LiveScope>(state.live().scope);
            } else if (control.kind.tag == ControlKind::Meter) {
                own = std::make_unique<LiveMeter>(control.id, state.live().style);
            } else if (control.kind.tag == ControlKind::Canvas) {
                fatal("control \"" + svg_id(control) +
                      "\" has nothing to paint it: give it a widget with EditorState::set_widget");
            } else {
                // Kinds not handled above are drawn from their skin through `widget_for`.
                widgets.push_back(widget_for(control, skins));
                continue;
            }
            // The shared cell has two holders: `widgets_` keeps it so `sync` can call `update` and
            // damage the control, and the Drawn wrapper is what the compositor paints.
            Shared<EditorWidget> cell = Shared<EditorWidget>::adopt(std::move(own));
            editor_widgets.emplace_back(control.id, cell);
            widgets.push_back(std::make_unique<widget::Drawn>(std::move(cell)));
        }
    }

    EditorView view(Compositor::with_widgets(layout, std::move(widgets)), std::move(editor_widgets),
                    layout.controls.size(), std::move(raster), state.theme());
    // Brings the compositor and the gesture hit testing in line with the state's shown pages
    // before the first frame.
    view.sync_pages(state);
    return view;
}

// ---- the frame loop ----

void EditorView::tick(EditorState& state, double now) {
    // On the first tick only, the bit pattern of the frame time is mixed into the session's random
    // state, so each view starts from a different seed.
    if (!seeded_) {
        state.session().rng_state ^= std::bit_cast<std::uint64_t>(now);
        seeded_ = true;
    }
    now_ = now;
    // Lets the recognizer queue events that depend on time alone, with no input event. `dispatch`
    // then hands them on.
    gestures_.tick(events_, now);
    dispatch(state);

    // `session().io` is re-read on each pass. The loop ends when there is no preset I/O or it has
    // no more events, and each outcome becomes a flashed notice.
    while (const std::optional<Shared<PresetIo>> io = state.session().io) {
        std::optional<IoEvent> event = io->borrow_mut()->take_event();
        if (!event) break;
        switch (event->kind) {
            case IoEvent::Kind::Imported: state.import_and_flash(event->text); break;
            case IoEvent::Kind::Exported:
                state.flash_preset("Exported " + in_quotes(event->text) + left_out_note(event->left_out));
                break;
            case IoEvent::Kind::Failed: state.flash_preset(std::move(event->text)); break;
        }
    }

    // Only the top panel is polled. Its rect is taken before the poll so `apply_reply` can damage
    // both the old and the new area if the panel moved or resized.
    if (!panels_.empty()) {
        const Shared<Panel> top = panels_.back();
        const Rect before = top.borrow()->rect();
        Reply reply = top.borrow_mut()->poll(state);
        apply_reply(state, top, before, std::move(reply));
    }

    // The notice expires only while it still holds the text being timed: a notice set in this
    // very frame (by an import outcome or a panel's poll above) gets its full time from `sync`.
    if (status_ && now_ >= status_until_) {
        if (state.session().notice == status_) state.session().notice.reset();
        status_.reset();
    }

    // Engine output and telemetry are read last, so the `sync` below sees this frame's values.
    state.pump();
    state.read_telemetry(now);
    sync(state);
}

// Clearing `synced_` makes the next `render` sync first, even when this event ends up changing
// nothing.
void EditorView::handle(EditorState& state, const RawEvent& event) {
    synced_ = false;
    now_ = event.time;
    // The pointer position stored here is what `cursor` hit-tests against the top panel.
    if (const auto* down = std::get_if<raw::Down>(&event.kind)) {
        state.set_pointer(down->position);
    } else if (const auto* up = std::get_if<raw::Up>(&event.kind)) {
        state.set_pointer(up->position);
    } else if (const auto* move = std::get_if<raw::Move>(&event.kind)) {
        state.set_pointer(move->position);
    } else if (std::holds_alternative<raw::Leave>(event.kind)) {
        state.set_pointer(std::nullopt);
    }

    // A drop that the import accepts ends here. A refused drop goes on like any other event and is
    // dropped by the routing below when a panel is open.
    if (const auto* drop = std::get_if<raw::Drop>(&event.kind); drop && state.import_drop(drop->payload)) {
        sync(state);
        return;
    }

    // While a panel is open, gestures see no input. A press outside the panel or a pressed Escape
    // closes it, a wheel outside it is ignored, and releases and moves always reach it so that a
    // drag inside can finish outside.
    if (!panels_.empty()) {
        const Shared<Panel> top = panels_.back();
        const Rect before = top.borrow()->rect();
        enum class Route { Panel, Close, Drop };
        const Route route = std::visit(
            [&](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, raw::Down>) {
                    return before.contains(e.position) ? Route::Panel : Route::Close;
                } else if constexpr (std::is_same_v<E, raw::Up> || std::is_same_v<E, raw::Move>) {
                    return Route::Panel;
                } else if constexpr (std::is_same_v<E, raw::Wheel>) {
                    return before.contains(e.position) ? Route::Panel : Route::Drop;
                } else if constexpr (std::is_same_v<E, raw::Key>) {
                    return e.pressed && e.key == Key::Escape ? Route::Close : Route::Panel;
                } else {
                    return Route::Drop;  // leave, cancel, and a drop the import did not take
                }
            },
            event.kind);
        if (route == Route::Close) {
            close_panel(state);
        } else if (route == Route::Panel) {
            Reply reply = top.borrow_mut()->input(event, state);
            apply_reply(state, top, before, std::move(reply));
        }
        sync(state);
        return;
    }

    // Any event except a release or a key drops the dwell target, so the tooltip hides on movement
    // and needs a fresh dwell to come back.
    if (!std::holds_alternative<raw::Up>(event.kind) && !std::holds_alternative<raw::Key>(event.kind) && tip_target_) {
        tip_target_.reset();
        tip_dirty_ = true;
    }
    gestures_.handle(state.layout(), event, events_);
    dispatch(state);
}

// A sync is needed when the tooltip is dirty, when any queued event is more than a hover move, or,
// as checked after dispatch, when the log grew or requests arrived. `mark` records the log's end
// before dispatch so growth can be detected.
void EditorView::dispatch(EditorState& state) {
    bool needs_sync = tip_dirty_ || std::ranges::any_of(events_, [](const auto& queued) {
                          return !std::holds_alternative<control::HoverMove>(queued.second);
                      });
    const EventLog& log = state.model().log();
    const std::uint64_t mark = log.end();

    // Bindings never reach the view, so nothing queues events while these are worked through.
    std::swap(events_, dispatching_);
    for (const auto& [control, event] : dispatching_) {
        // Press and hover-leave clear the dwell target, dwell sets it, and drag start and end
        // track `tip_drag_`, which `sync_tip` prefers over the dwell target.
        if (std::holds_alternative<control::Press>(event) || std::holds_alternative<control::HoverLeave>(event)) {
            tip_target_.reset();
        } else if (std::holds_alternative<control::Dwell>(event)) {
            tip_target_ = control;
        } else if (std::holds_alternative<control::DragStart>(event)) {
            tip_drag_ = control;
        } else if (std::holds_alternative<control::DragEnd>(event)) {
            tip_drag_.reset();
        }
        state.controller().handle_control(state.model(), control, event);
        state.flush_engine();
    }
    // Cleared before the requests run, because a request that opens the first panel calls
    // `dispatch` again, and that call swaps the two vectors.
    dispatching_.clear();

    const std::vector<Request> requests = state.model().take_requests();
    needs_sync = needs_sync || log.end() != mark || !requests.empty();
    for (const Request& request : requests) run_request(state, request);
    if (needs_sync) sync(state);
}

// Runs one model request. Presets, Panel and ShowPage check the control id first through
// `control_at`. A factory or browser that yields no panel opens nothing.
void EditorView::run_request(EditorState& state, const Request& request) {
    const Layout& layout = state.layout();
    std::visit(
        [&](const auto& r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, Request::Menu>) {
                open_panel(state,
                           std::make_unique<List>(dropdown::menu(state, r.control, r.param, compositor_.scale())));
            } else if constexpr (std::is_same_v<R, Request::Presets>) {
                (void)control_at(layout, r.control);
                if (std::unique_ptr<Panel> browser = presets::browser_for(state)) open_panel(state, std::move(browser));
            } else if constexpr (std::is_same_v<R, Request::Panel>) {
                (void)control_at(layout, r.control);
                if (const PanelFactory* factory = state.panel_factory(r.control)) {
                    if (std::unique_ptr<Panel> panel = (*factory)(state)) open_panel(state, std::move(panel));
                }
            } else if constexpr (std::is_same_v<R, Request::ShowPage>) {
                const Control& control = control_at(layout, r.control);
                // A page request from a control that is not a tab, or from a tab whose group has
                // no page group, is ignored.
                if (control.kind.tag != ControlKind::Tab) return;
                if (const std::optional<std::uint16_t> group = layout.page_group(control.kind.group)) {
                    state.show_page(*group, control.kind.number);
                }
            } else if constexpr (std::is_same_v<R, Request::PresetStep>) {
                if (Result<void> stepped = state.step_preset(r.forward); !stepped) {
                    state.flash_preset(stepped.error().message);
                }
            } else if constexpr (std::is_same_v<R, Request::PresetSave>) {
                // When `save_preset_in_place` gives no result at all, the save-as dialog opens
                // instead. Otherwise the outcome is flashed.
                if (std::optional<Result<void>> saved = state.save_preset_in_place()) {
                    if (*saved) {
                        state.flash_preset("Saved " + in_quotes(state.session().name.value_or("")));
                    } else {
                        state.flash_preset(saved->error().message);
                    }
                } else {
                    open_save_as(state);
                }
            } else if constexpr (std::is_same_v<R, Request::PresetSaveAs>) {
                open_save_as(state);
            } else if constexpr (std::is_same_v<R, Request::PresetInit>) {
                state.init_preset();
            } else if constexpr (std::is_same_v<R, Request::PresetRandomise>) {
                state.randomise_preset();
            } else if constexpr (std::is_same_v<R, Request::MatchLevel>) {
                (void)state.match_level(r.meter, r.param, r.target_db);
            }
        },
        request.what);
}

// Applies everything pending to the compositor: notice timing, theme, logged parameter changes,
// pages, highlight changes, widget and panel updates, and finally the tooltip. A new notice text
// restarts its timer at `now_ + NOTICE_MS`, and the same text keeps its running timer.
void EditorView::sync(EditorState& state) {
    const std::optional<std::string>& notice = state.session().notice;
    if (!notice) {
        status_.reset();
    } else if (status_ != notice) {
        status_ = *notice;
        status_until_ = now_ + NOTICE_MS;
    }

    tip_dirty_ = false;

    // A theme change rebuilds every panel overlay, which carry the theme, and damages the whole
    // view.
    if (state.theme() != theme_) {
        theme_ = state.theme();
        show_panels();
        compositor_.damage_all();
    }

    bool changed = false;
    // Each logged parameter change damages every control bound to that parameter and marks the
    // tooltip text as possibly stale.
    for (const LogEvent event : state.read_view()) {
        changed = true;
        for (const ControlId control : state.controls_of(event.param)) compositor_.damage_control(control);
    }
    state.compact_log();

    if (state.pages_changed()) {
        state.clear_pages_changed();
        sync_pages(state);
    }

    const Highlight now{gestures_.hover(), gestures_.pressed_control(), gestures_.key_focus()};
    // A highlight that moved damages both its old and its new control. For example, hover going
    // from control 2 to control 5 repaints both; no change repaints nothing.
    const auto repaint = [&](std::optional<ControlId> before, std::optional<ControlId> after) {
        if (before == after) return;
        if (before) compositor_.damage_control(*before);
        if (after) compositor_.damage_control(*after);
    };
    repaint(highlight_.hovered, now.hovered);
    repaint(highlight_.pressed, now.pressed);
    repaint(highlight_.focused, now.focused);
    highlight_ = now;

    for (const auto& [control, widget] : widgets_) {
        // A widget whose `update` reports a change is repainted. If it is the control under the
        // tooltip, the tooltip text is refreshed too.
        if (!widget.borrow_mut()->update(state)) continue;
        compositor_.damage_control(control);
        if (tip_ && tip_->control == control) changed = true;
    }

    for (const Shared<Panel>& panel : panels_) {
        const Redraw redraw = panel.borrow_mut()->update(state);
        if (const auto* rects = std::get_if<Redraw::Rects>(&redraw.what)) {
            for (const Rect& r : rects->rects) damage_logical(r);
        } else if (std::holds_alternative<Redraw::Whole>(redraw.what)) {
            damage_logical(panel.borrow()->rect());
        }
    }

    sync_tip(state, changed);
    synced_ = true;
}

// The tooltip shows only with no panel open. It goes to the dragged control if there is one,
// otherwise to the dwell target while the pointer still hovers it. It is rebuilt only when the
// control or scale differs, or when `changed` is set and `describe` returns different text. A
// `describe` result of none hides it.
void EditorView::sync_tip(EditorState& state, bool changed) {
    const auto remove = [&] {
        if (!tip_) return;
        tip_.reset();
        show_tip(state.layout());
    };
    if (!panels_.empty()) return remove();

    std::optional<ControlId> candidate = tip_drag_;
    if (!candidate && tip_target_ && tip_target_ == gestures_.hover()) candidate = tip_target_;
    if (!candidate) return remove();

    const float scale = compositor_.scale();
    const bool same_place = tip_ && tip_->control == *candidate && tip_->scale == scale;
    if (same_place && !changed) return;
    std::optional<std::string> text = state.describe(*candidate);
    if (!text) return remove();
    if (same_place && tip_->text == *text) return;
    tip_ = ShownTip{std::move(*text), *candidate, scale};
    show_tip(state.layout());
}

// Page groups are addressed as u16, so more than 65535 groups is fatal. Only groups whose wanted
// page differs from the shown one change, and their tabs are damaged so their selected look
// repaints.
void EditorView::sync_pages(EditorState& state) {
    const Layout& layout = state.layout();
    if (layout.page_groups.size() > 0xFFFFu) fatal("page groups fit u16");
    const std::span<const std::uint16_t> wanted = state.shown_pages();
    for (std::size_t i = 0; i < layout.page_groups.size(); ++i) {
        const auto group = static_cast<std::uint16_t>(i);
        if (wanted[i] == compositor_.shown()[i]) continue;
        compositor_.show_page(group, wanted[i]);
        for (const Control* tab : layout.tabs(group)) compositor_.damage_control(tab->id);
    }
    // Gesture hit testing follows the shown pages, so controls on hidden pages stop reacting.
    gestures_.set_shown_pages(layout, compositor_.shown());
}

std::span<const IRect> EditorView::render(EditorState& state, raster::Pixmap& target) {
    const std::uint64_t cursor = state.view_cursor();
    // The view is behind when its log cursor is attached and the log has entries past it.
    const bool unread = cursor != EventLog::DETACHED && state.model().log().end() > cursor;
    if (!synced_ || unread || state.pages_changed() || state.theme() != theme_ || state.session().notice != status_) {
        sync(state);
    }
    compositor_.prepare();

    const Layout& layout = state.layout();
    const std::span<const std::uint16_t> shown = state.shown_pages();
    // Only controls the compositor will draw this pass get fresh states; the rest keep their last
    // ones in `states_`.
    for (const Control& control : layout.controls) {
        if (!compositor_.will_draw(control.id)) continue;
        WidgetState s = state.controller().binding(control.id).display(state.model());
        s.hovered = highlight_.hovered == control.id;
        s.pressed = highlight_.pressed == control.id;
        s.focused = highlight_.focused == control.id;
        // A tab shows as selected when its group exists, is in range of the shown pages, and shows
        // the page numbered as the tab.
        if (control.kind.tag == ControlKind::Tab) {
            const std::optional<std::uint16_t> group = layout.page_group(control.kind.group);
            s.selected = group && *group < shown.size() && shown[*group] == control.kind.number;
        }
        states_[control_number(control.id)] = s;
    }
    // The compositor renders with the state's theme as the active one. The returned rects are what
    // it repainted.
    return theme::with(state.theme(), [&] { return compositor_.render(target, *raster_, states_); });
}

// With a panel open, the cursor belongs to the top panel while the pointer is over it, and is an
// arrow elsewhere. Otherwise it follows the control: when idle, the hovered one; when held, the
// pressed control or else the hovered one; in any other press state, only the press's own control,
// so a drag keeps its control's cursor even off it.
Cursor EditorView::cursor(const EditorState& state) const {
    if (!panels_.empty()) {
        const Ref<Panel> top = panels_.back().borrow();
        const std::optional<Point> pointer = state.pointer();
        if (pointer && top->rect().contains(*pointer)) return top->cursor(pointer->x, pointer->y);
        return Cursor::Arrow;
    }
    const std::optional<ControlId> control = std::visit(
        [&](const auto& press) -> std::optional<ControlId> {
            using P = std::decay_t<decltype(press)>;
            if constexpr (std::is_same_v<P, GestureRecognizer::Idle>) {
                return gestures_.hover();
            } else if constexpr (std::is_same_v<P, GestureRecognizer::Held>) {
                return press.control ? press.control : gestures_.hover();
            } else {
                return press.control;
            }
        },
        gestures_.press_state());
    if (!control) return Cursor::Arrow;
    const std::uint8_t code = state.controller().binding(*control).cursor();
    // A code beyond the known shapes counts as no preference, as 6 does.
    if (code >= NO_CURSOR_PREFERENCE) return default_cursor(control_at(state.layout(), *control).kind.tag);
    return static_cast<Cursor>(code);
}

bool EditorView::takes_text() const { return !panels_.empty() && panels_.back().borrow()->takes_text(); }

std::optional<Rect> EditorView::top_panel_rect() const {
    if (panels_.empty()) return std::nullopt;
    return panels_.back().borrow()->rect();
}

// ---- the panel stack ----

void EditorView::push_panel(std::unique_ptr<Panel> panel) {
    synced_ = false;
    Shared<Panel> cell = Shared<Panel>::adopt(std::move(panel));
    compositor_.push_overlay(std::make_unique<panel::Drawn>(cell, theme_));
    panels_.push_back(std::move(cell));
    tip_.reset();
}

void EditorView::open_panel(EditorState& state, std::unique_ptr<Panel> panel) {
    // Opening the first panel cancels any gesture and feeds a synthetic leave, then dispatches the
    // resulting events. This way the controller sees the press and hover end before input goes to
    // the panel.
    if (panels_.empty()) {
        gestures_.cancel(events_);
        gestures_.handle(state.layout(), RawEvent{raw::Leave{}, now_}, events_);
        dispatch(state);
        tip_target_.reset();
        tip_drag_.reset();
    }
    push_panel(std::move(panel));
    show_tip(state.layout());
}

// The top panel is told to cancel before it is popped, and its overlay and any tooltip go with it.
void EditorView::close_panel(EditorState& state) {
    if (panels_.empty()) return;
    // Never borrowed here: input and poll have returned before their replies are applied.
    panels_.back().borrow_mut()->cancel(state);
    panels_.pop_back();
    synced_ = false;
    tip_.reset();
    compositor_.pop_overlay();
    compositor_.set_top(nullptr);
}

void EditorView::open_save_as(EditorState& state) {
    const Size panel = state.layout().size;
    // The dialog is the layout size less a 16 margin, capped at 520 by 320, and centred. For a 600
    // by 400 layout that gives 520 by 320 at (40, 40).
    const float w = num::min_nan(panel.w - 16.0f, 520.0f), h = num::min_nan(panel.h - 16.0f, 320.0f);
    const Rect anchor{num::round_half_away((panel.w - w) / 2.0f), num::round_half_away((panel.h - h) / 2.0f), w, h};
    if (std::unique_ptr<Panel> dialog = browser::save_as_dialog(state, anchor, std::nullopt)) {
        open_panel(state, std::move(dialog));
    }
}

// Applies a panel's reply. A handled input damages the rect before and after, since the panel may
// have moved. Open stacks a child above the current panel. Replace closes the current panel first
// and then pushes the new one.
void EditorView::apply_reply(EditorState& state, const Shared<Panel>& panel, const Rect& before, Reply reply) {
    const Layout& layout = state.layout();
    std::visit(
        [&](auto& r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, Reply::Handled>) {
                const Rect after = panel.borrow()->rect();
                damage_logical(before);
                damage_logical(after);
            } else if constexpr (std::is_same_v<R, Reply::Repaint>) {
                for (const Rect& rect : r.rects) damage_logical(rect);
            } else if constexpr (std::is_same_v<R, Reply::Close>) {
                close_panel(state);
            } else if constexpr (std::is_same_v<R, Reply::Open>) {
                damage_logical(before);
                push_panel(std::move(r.panel));
                show_tip(layout);
            } else if constexpr (std::is_same_v<R, Reply::Replace>) {
                close_panel(state);
                push_panel(std::move(r.panel));
                show_tip(layout);
            }
        },
        reply.what);
}

// Rebuilds every overlay so each carries the current `theme_`.
void EditorView::show_panels() {
    std::vector<std::unique_ptr<Overlay>> overlays;
    overlays.reserve(panels_.size());
    for (const Shared<Panel>& panel : panels_) overlays.push_back(std::make_unique<panel::Drawn>(panel, theme_));
    compositor_.set_overlays(std::move(overlays));
}

// With no tooltip, the compositor's top layer is cleared. Otherwise the tooltip is anchored on its
// control's rect, kept within the layout size, and laid out at the scale it was made for.
void EditorView::show_tip(const Layout& layout) {
    if (!tip_) {
        compositor_.set_top(nullptr);
        return;
    }
    const Rect anchor = control_at(layout, tip_->control).rect;
    compositor_.set_top(std::make_unique<Tip>(tip_->text, anchor, layout.size, tip_->scale, lettering_));
}

// Panel rects are logical, so they are scaled to physical pixels before damaging.
void EditorView::damage_logical(const Rect& rect) { compositor_.damage(rect.to_physical(compositor_.scale())); }

// ---- the rest ----

void EditorView::set_scale(float scale) {
    compositor_.set_scale(scale);
    compositor_.set_top(nullptr);
    tip_.reset();
    synced_ = false;
}

void EditorView::set_badge(std::optional<std::string_view> badge) { compositor_.set_badge(badge); }

// Panels are cancelled from top to bottom but stay open. The gesture events produced by cancelling
// are dispatched at once.
void EditorView::cancel(EditorState& state) {
    synced_ = false;
    for (auto panel = panels_.rbegin(); panel != panels_.rend(); ++panel) panel->borrow_mut()->cancel(state);
    gestures_.cancel(events_);
    dispatch(state);
}

std::ostream& operator<<(std::ostream& out, const EditorView& view) {
    return out << "EditorView { compositor: " << view.compositor_ << ", .. }";
}

}  // namespace skeinframe
