/*
 * Runs the editor inside a shell window. make builds the presenter, frame timer and preset
 * service, then gives them with the view and shared editor state to one Inner. Shell events are
 * translated and passed to the view. Timer ticks apply deferred work and menu undo or redo,
 * advance the view and ask for redraws, and draw renders changed rects into the frame and presents
 * them. Inner and the editor state are only borrowed with try_borrow_mut: when one is already
 * held, a draw, damage or resize is remembered for the next timer tick, and other work is skipped.
 */
#include "skeinframe_host_native/editor_window.hpp"

#include <chrono>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "skeinframe_base/fatal.hpp"
#include "skeinframe_host_native/clock.hpp"
#include "skeinframe_host_native/cursor_map.hpp"
#include "skeinframe_host_native/menu.hpp"
#include "skeinframe_host_native/preset_io.hpp"
#include "skeinframe_host_native/zoom.hpp"

namespace skeinframe {

namespace {

// 16 ms, roughly 60 ticks a second.
constexpr std::chrono::nanoseconds FRAME_INTERVAL{16'000'000};

raster::Pixmap frame_of(PixelSize size, const char* fault) {
    // Each side is at least 1 pixel, so an empty compositor still gets a frame; a pixmap that
    // can't be made is fatal, with `fault` as the message.
    std::optional<raster::Pixmap> frame = raster::Pixmap::make(std::max(size.w, 1u), std::max(size.h, 1u));
    if (!frame) fatal(fault);
    return std::move(*frame);
}

// The zoom step a digit key chooses: "1" to "5", by the key's first character.
std::optional<float> digit_zoom(std::string_view key) {
    if (key.empty() || key.front() < '1' || key.front() > '5') return std::nullopt;
    // E.g. key "3" gives index 2, step 1.25.
    return zoom::ZOOM_STEPS[static_cast<std::size_t>(key.front() - '1')];
}

// What a view leaves behind in the editor state when it goes: an open gesture is ended and the
// view's reader of the event log detached; a preset service of the window's is taken out.
void let_go(EditorView& view, const Shared<EditorState>& state, const Shared<PresetIo>* io) {
    const auto editor = state.try_borrow_mut();
    // With the state borrowed elsewhere, nothing is released.
    if (!editor) return;
    EditorState& s = **editor;
    view.cancel(s);
    s.detach_view();
    // Only this window's own preset service is removed, so one that another window installed
    // stays. make's early failures pass null because no service has been installed yet.
    if (io && s.session().io && s.session().io->same(*io)) s.session().io.reset();
}

}  // namespace

bool TickGate::pass(double now) noexcept {
    // last_ moves only on a tick that passes, so calls closer together than the gap are dropped,
    // not postponed.
    if (last_ && now - *last_ < MIN_TICK_GAP_MS) return false;
    last_ = now;
    return true;
}

Inner::Inner(EditorView view_, Shared<EditorState> state_, present::Presenter presenter_, window::Timer timer_,
             const EditorSettings& settings, double scale, Shared<PresetIo> io_)
    : view(std::move(view_)),
      frame(frame_of({1, 1}, "1x1")),
      state(std::move(state_)),
      presenter(std::move(presenter_)),
      timer(std::move(timer_)),
      translator(settings.zoom, scale),
      base_width(settings.base_width),
      base_height(settings.base_height),
      zoom(settings.zoom),
      digit_zoom_keys(settings.digit_zoom_keys),
      keys_only_for_text(settings.keys_only_for_text),
      io(std::move(io_)) {}

Inner::~Inner() { let_go(view, state, &io); }

Result<void> Inner::apply_scale(double scale) {
    // Order matters: the view scale (zoom × display scale, e.g. 1.25 × 2 = 2.5) sets the
    // compositor's frame size, which the new frame and the presenter then follow. The new frame is
    // blank, hence the whole repaint.
    translator.set_scales(zoom, scale);
    view.set_scale(static_cast<float>(static_cast<double>(zoom) * scale));
    frame = frame_of(view.compositor().frame_size(), "non-empty editor");
    if (auto resized = presenter.resize(frame.width(), frame.height(), scale); !resized) return resized;
    repaint = Repaint::RepaintWhole;
    return ok();
}

Result<void> Inner::draw() {
    std::vector<IRect> rects;
    // With the state busy, no rects are drawn, but the frame is still presented.
    if (const auto editor = state.try_borrow_mut()) {
        const std::span<const IRect> drawn = view.render(**editor, frame);
        rects.assign(drawn.begin(), drawn.end());
    }
    const auto shown =
        presenter.present(frame, rects, repaint == Repaint::RepaintWhole, repaint == Repaint::PresentWhole);
    if (!shown) return fail(shown.error());
    // Cleared only after a successful present, so a failed one is retried with the same request.
    repaint = Repaint::Nothing;
    ++presents;
    return ok();
}

void Inner::tick() {
    const double now = clock_ms();
    if (!ticks.pass(now)) return;
    if (const auto editor = state.try_borrow_mut()) view.tick(**editor, now);
}

void redraw_if_needed(const Inner& inner, window::WindowContext& context) {
    if (inner.needs_redraw()) context.request_redraw();
}

Result<std::unique_ptr<EditorWindow>> EditorWindow::make(std::shared_ptr<window::WindowContext> context,
                                                         Shared<EditorState> state, EditorView view,
                                                         const EditorSettings& settings) {
    // Before the Inner exists, a failure has to release the view itself.
    auto presenter = present::Presenter::make(context->connection(), context->window_id());
    if (!presenter) {
        let_go(view, state, nullptr);
        return fail(std::move(presenter).error());
    }
    auto timer = context->register_timer(FRAME_INTERVAL);
    if (!timer) {
        let_go(view, state, nullptr);
        return fail(std::move(timer).error());
    }
    Shared<PresetIo> io = Shared<PresetIo>::adopt(std::make_unique<NativePresetIo>(context->window_id()));
    if (const auto editor = state.try_borrow_mut()) (*editor)->set_preset_io(io);
    // The host's scale wins over the system's; 1.0 when neither is known.
    const double scale = context->host_scale().value_or(context->system_scale().value_or(1.0));
    auto inner = Shared<Inner>::make(std::move(view), std::move(state), std::move(*presenter), std::move(*timer),
                                     settings, scale, std::move(io));
    {
        auto in = inner.borrow_mut();
        // A first scaling and draw, so the window has content before the shell shows it.
        if (auto scaled = in->apply_scale(scale); !scaled) return fail(std::move(scaled).error());
        if (auto drawn = in->draw(); !drawn) return fail(std::move(drawn).error());
    }
    return std::unique_ptr<EditorWindow>(new EditorWindow(std::move(context), std::move(inner)));
}

Result<void> EditorWindow::draw() {
    const auto in = inner_.try_borrow_mut();
    // Called while Inner is borrowed, e.g. from inside another handler: the next timer tick does a
    // whole repaint instead.
    if (!in) {
        pending_draw_ = true;
        return ok();
    }
    return (*in)->draw();
}

void EditorWindow::damage() {
    const auto in = inner_.try_borrow_mut();
    if (!in) {
        pending_damage_ = true;
        return;
    }
    // Only raises Nothing to PresentWhole; a pending RepaintWhole is kept.
    if ((*in)->repaint == Repaint::Nothing) (*in)->repaint = Repaint::PresentWhole;
}

Result<void> EditorWindow::resized(window::LogicalSize size, double scale) {
    const auto in = inner_.try_borrow_mut();
    if (!in) {
        // A later resize replaces an earlier pending one; only the newest scale is applied.
        pending_resize_ = PendingResize{size.width, size.height, scale};
        return ok();
    }
    if (auto applied = (*in)->apply_scale(scale); !applied) return applied;
    redraw_if_needed(**in, *context_);
    return ok();
}

void EditorWindow::on_timer() {
    const auto held = inner_.try_borrow_mut();
    if (!held) return;
    Inner& in = **held;
    if (const std::optional<PendingResize> resize = std::exchange(pending_resize_, std::nullopt)) {
        // A failed scale change is dropped here, as this handler can't return an error.
        if (in.apply_scale(resize->scale)) redraw_if_needed(in, *context_);
    }
    if (std::exchange(pending_draw_, false)) in.repaint = Repaint::RepaintWhole;
    if (std::exchange(pending_damage_, false) && in.repaint == Repaint::Nothing) in.repaint = Repaint::PresentWhole;
    // Anything other than Redo undoes; a request that arrives while the state is busy is dropped.
    for (const menu::MenuRequest request : menu::take()) {
        const auto editor = in.state.try_borrow_mut();
        if (!editor) continue;
        if (request == menu::MenuRequest::Redo) {
            (*editor)->redo();
        } else {
            (*editor)->undo();
        }
    }
    in.tick();
    redraw_if_needed(in, *context_);
}

window::EventStatus EditorWindow::on_event(const window::Event& event) {
    const auto held = inner_.try_borrow_mut();
    if (!held) return window::EventStatus::Ignored;
    Inner& in = **held;

    const auto* pressed = std::get_if<window::KeyPressed>(&event);
    if (pressed || std::holds_alternative<window::KeyReleased>(event)) {
        // Digit zoom works only when no panel is open, so a panel can use the digits itself.
        if (in.digit_zoom_keys && pressed && in.view.panel_count() == 0) {
            if (const std::optional<float> z = digit_zoom(pressed->key)) {
                if (*z != in.zoom) {
                    in.zoom = *z;
                    // The new scale arrives through `resized`.
                    (void)context_->resize(
                        {static_cast<double>(in.base_width) * in.zoom, static_cast<double>(in.base_height) * in.zoom});
                }
                // The key is captured even when it picks the current zoom.
                return window::EventStatus::Captured;
            }
        }
        // Those keys go back to the host while no text field takes them.
        if (in.keys_only_for_text && !in.view.takes_text()) return window::EventStatus::Ignored;
    }

    if (const std::optional<RawKind> kind = in.translator.translate(event)) {
        const RawEvent raw{*kind, clock_ms()};
        if (const auto editor = in.state.try_borrow_mut()) {
            in.view.handle(**editor, raw);
            const auto code = static_cast<std::uint8_t>(in.view.cursor(**editor));
            // The shell is told only when the shape changes, not on every event.
            if (code != in.cursor) {
                in.cursor = code;
                (void)context_->set_pointer_shape(cursor_shape(code));
            }
        }
    }
    redraw_if_needed(in, *context_);

    // Accepting while the drag enters and moves lets a drop of files reach the translator.
    if (std::holds_alternative<window::DragEntered>(event) || std::holds_alternative<window::DragMoved>(event)) {
        return window::EventStatus::AcceptDrop;
    }
    return window::EventStatus::Captured;
}

}  // namespace skeinframe
