/*
 * Opens the editor as a child of a host's window and lets the host drive it. open_embedded puts
 * the state and faceplate source into HANDOFF; the opener then runs editor_builder's closure,
 * which takes them, builds the view and EditorWindow, and leaves a Ticker in TICKER. open_embedded
 * collects that Ticker, whose weak reference to Inner lets EmbeddedWindow's calls reach the editor
 * while the window lives. Each call that needs Inner quietly does nothing when it is gone or busy.
 */
#include "skeinframe_host_native/embedded_window.hpp"

#include <ostream>
#include <string>
#include <utility>

#include "skeinframe_host_native/editor_window.hpp"
#include "skeinframe_host_native/handoff.hpp"

namespace skeinframe {

namespace {

// What open_embedded hands the builder: the state and the faceplate source.
struct EditorHandoff {
    Shared<EditorState> state;
    std::unique_ptr<RasterSource> raster;
};

// The window's state when it can be reached now.
template <class F>
void with_inner(const std::optional<Ticker>& ticker, F&& f) {
    if (!ticker) return;
    // None once the window's Inner has been destroyed.
    const std::optional<Shared<Inner>> inner = ticker->inner.upgrade();
    if (!inner) return;
    if (const auto in = inner->try_borrow_mut()) f(**in);
}

}  // namespace

EmbeddedWindow::EmbeddedWindow(window::Window window, std::optional<Ticker> ticker)
    : window_(std::move(window)), ticker_(std::move(ticker)) {}

EmbeddedWindow::EmbeddedWindow(EmbeddedWindow&&) noexcept = default;

EmbeddedWindow& EmbeddedWindow::operator=(EmbeddedWindow&& other) noexcept {
    if (this != &other) {
        // The window being replaced is closed before this one takes over.
        close();
        window_ = std::move(other.window_);
        ticker_ = std::move(other.ticker_);
    }
    return *this;
}

EmbeddedWindow::~EmbeddedWindow() { close(); }

void EmbeddedWindow::hide() {
    if (ticker_ && is_open()) (void)ticker_->context->hide();
}

void EmbeddedWindow::show() {
    if (ticker_ && is_open()) (void)ticker_->context->show();
}

void EmbeddedWindow::tick() {
    with_inner(ticker_, [&](Inner& in) {
        in.tick();
        redraw_if_needed(in, *ticker_->context);
    });
    if (window_) window_->pump();
}

void EmbeddedWindow::close() {
    // The ticker is dropped before the window.
    ticker_.reset();
    window_.reset();
}

void EmbeddedWindow::set_zoom(float zoom) {
    if (!is_open()) return;
    std::optional<window::LogicalSize> size;
    with_inner(ticker_, [&](Inner& in) {
        // The same zoom leaves `size` empty, so no resize is asked for.
        if (zoom == in.zoom) return;
        in.zoom = zoom;
        size =
            window::LogicalSize{static_cast<double>(in.base_width) * zoom, static_cast<double>(in.base_height) * zoom};
    });
    if (!size) return;
    (void)ticker_->context->resize(*size);
    ticker_->context->request_redraw();
}

void EmbeddedWindow::set_badge(std::optional<std::string_view> text) {
    with_inner(ticker_, [&](Inner& in) {
        in.view.set_badge(text);
        // A redraw is asked for only when the badge change left something to draw.
        if (in.view.has_damage()) ticker_->context->request_redraw();
    });
}

std::uint32_t EmbeddedWindow::window_id() const {
    const auto context = window_ ? window_->context() : nullptr;
    // 0 when there is no window or context.
    return context ? context->window_id() : 0;
}

std::optional<float> EmbeddedWindow::zoom() const {
    std::optional<float> z;
    with_inner(ticker_, [&](Inner& in) { z = in.zoom; });
    return z;
}

std::optional<float> EmbeddedWindow::view_scale() const {
    std::optional<float> s;
    with_inner(ticker_, [&](Inner& in) { s = in.view.compositor().scale(); });
    return s;
}

std::ostream& operator<<(std::ostream& out, const EmbeddedWindow&) { return out << "EmbeddedWindow"; }

namespace window {

Builder editor_builder(EditorSettings settings) {
    return [settings = std::move(settings)](
               const std::shared_ptr<WindowContext>& context) -> Result<std::unique_ptr<WindowHandler>> {
        // An empty handoff means this builder was not started by open_embedded.
        if (HANDOFF.empty()) return fail(std::string(BUILDER_ELSEWHERE));
        std::optional<EditorHandoff> handoff = HANDOFF.take<EditorHandoff>();
        // The handoff holds something other than an EditorHandoff.
        if (!handoff) return fail(std::string(HANDOFF_MISMATCH));
        std::optional<EditorView> view;
        {
            const auto editor = handoff->state.try_borrow_mut();
            if (!editor) return fail("skeinframe: the editor state is busy");
            view.emplace(EditorView::make(**editor, std::move(handoff->raster)));
        }
        auto handler = EditorWindow::make(context, handoff->state, std::move(*view), settings);
        if (!handler) return fail(std::move(handler).error());
        // Only a weak reference is kept, so the ticker never keeps Inner alive past its window.
        TICKER = Ticker{context, (*handler)->inner().downgrade()};
        return std::unique_ptr<WindowHandler>(std::move(*handler));
    };
}

Result<EmbeddedWindow> open_embedded(ParentWindow parent, const EditorSettings& settings, Shared<EditorState> state,
                                     std::unique_ptr<RasterSource> raster, const Opener& opener) {
    // The handoff must be in place before the opener runs the builder.
    HANDOFF.put(EditorHandoff{std::move(state), std::move(raster)});
    WindowSettings window;
    window.title = settings.title;
    // E.g. a 400 × 300 panel at zoom 1.5 opens 600 × 450.
    window.size = {static_cast<double>(settings.base_width) * static_cast<double>(settings.zoom),
                   static_cast<double>(settings.base_height) * static_cast<double>(settings.zoom)};
    window.parent = parent;
    // Size changes come only through set_zoom.
    window.resizable = false;
    window.scale = settings.host_scale;
    Result<Window> opened = opener(std::move(window), editor_builder(settings));
    // Cleared whatever the outcome, so a builder that never ran leaves no state behind for the
    // next opening.
    HANDOFF.clear();
    std::optional<Ticker> ticker = std::exchange(TICKER, std::nullopt);
    if (!opened) return fail(std::move(opened).error());
    return EmbeddedWindow(std::move(*opened), std::move(ticker));
}

}  // namespace window

}  // namespace skeinframe
