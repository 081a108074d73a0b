#pragma once
// The editor opened as a child of the host's X11 window, and the plug-in shell's handle on it.
//
// `window::open_embedded` hands the editor state to the window's builder through this thread's
// HANDOFF slot, so the window shell must call the builder on the opening thread (ours does);
// a builder that finds its slot empty fails the open. Everything runs on that thread, the host's
// main thread.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string_view>

#include "platform_window/context.hpp"
#include "platform_window/settings.hpp"
#include "platform_window/window.hpp"
#include "skeinframe/editor_state.hpp"
#include "skeinframe_base/cell.hpp"
#include "skeinframe_base/result.hpp"
#include "skeinframe_core/raster_source.hpp"
#include "skeinframe_host_native/editor_settings.hpp"

namespace skeinframe {

struct Inner;

/// The open window's context and a weak reference to its state, handed from the builder to
/// `open_embedded` through TICKER.
struct Ticker {
    std::shared_ptr<window::WindowContext> context;
    Weak<Inner> inner;
};

/// The ticker the last builder of this thread made.
inline thread_local std::optional<Ticker> TICKER;

/// The builder's failure when it runs on another thread than the opening one.
inline constexpr std::string_view BUILDER_ELSEWHERE =
    "skeinframe: the window builder ran on another thread; embedded editors are not supported on this platform yet";
/// The builder's failure when this thread's hand-off is not an editor's.
inline constexpr std::string_view HANDOFF_MISMATCH = "skeinframe: window handoff type mismatch";

/// The plug-in shell's handle on an open editor window. Dropping it closes the window. Every
/// operation reaches the window's state through the ticker and does nothing when that state is
/// gone or busy. Move-only; main thread.
class EmbeddedWindow {
public:
    EmbeddedWindow(window::Window window, std::optional<Ticker> ticker);
    EmbeddedWindow(EmbeddedWindow&&) noexcept;
    EmbeddedWindow& operator=(EmbeddedWindow&&) noexcept;
    ~EmbeddedWindow();

    /// Hide or show the window; the shell's errors are dropped.
    void hide();
    void show();
    /// The host timer's tick: one frame step of the view (at most one per 8 ms, whichever timer
    /// comes first), then the window shell's pump: the window's events, its own timer and the
    /// draw asked for.
    void tick();
    /// Closes the window, as dropping the handle does.
    void close();
    /// A new zoom step: the window is resized to the base size times it; the view takes the new
    /// scale when the window shell reports the resize. The same zoom does nothing.
    void set_zoom(float zoom);
    /// The version badge; dropped when the window's state cannot be reached.
    void set_badge(std::optional<std::string_view> text);

    bool is_open() const { return window_ && window_->is_open(); }
    /// The X window, 0 once closed.
    std::uint32_t window_id() const;
    /// The window's zoom and its view's display scale, none when the state cannot be reached.
    std::optional<float> zoom() const;
    std::optional<float> view_scale() const;
    /// The window's state, for diagnostics and tests; empty once closed.
    Weak<Inner> inner() const { return ticker_ ? ticker_->inner : Weak<Inner>(); }

    /// "EmbeddedWindow".
    friend std::ostream& operator<<(std::ostream& out, const EmbeddedWindow& window);

private:
    std::optional<window::Window> window_;
    std::optional<Ticker> ticker_;
};

namespace window {

/// How a window gets opened: the window shell's `open`, or a stand-in in tests.
using Opener = std::function<Result<Window>(WindowSettings, Builder)>;

/// The builder `open_embedded` gives the window shell: it takes the editor state and the
/// faceplate source from HANDOFF of the thread it runs on and makes the editor window's handler.
Builder editor_builder(EditorSettings settings);

/// Opens the editor as a child of `parent`: a window of base size × zoom that the user does not
/// resize, showing a new view of `state` with the faceplate from `raster`. Fails with the window
/// shell's or the builder's error.
Result<EmbeddedWindow> open_embedded(ParentWindow parent, const EditorSettings& settings, Shared<EditorState> state,
                                     std::unique_ptr<RasterSource> raster, const Opener& opener = open);

}  // namespace window

}  // namespace skeinframe
