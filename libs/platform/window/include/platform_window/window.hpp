#pragma once
// Opening a child window of the host's X11 window, and its handle.

#include <functional>
#include <memory>

#include "platform_window/context.hpp"
#include "platform_window/handler.hpp"
#include "platform_window/settings.hpp"
#include "skeinframe_base/result.hpp"

namespace skeinframe::window {

/// Makes the handler of a new window from its context; an error fails the open.
using Builder = std::function<Result<std::unique_ptr<WindowHandler>>(const std::shared_ptr<WindowContext>&)>;

/// An open window. Dropping it closes the window: the handler gets `WillClose`, is dropped, and
/// the X window and every X resource of it go. Move-only; main thread.
class Window {
public:
    explicit Window(std::unique_ptr<Shell> shell);
    Window(Window&&) noexcept;
    Window& operator=(Window&&) noexcept;
    ~Window();

    /// Handles every event waiting, fires the due timers, calls `poll`, then `draw` when a
    /// redraw was requested. Never blocks. Does nothing when called on another thread than the
    /// one that opened the window, or from inside one of its own callbacks.
    void pump();
    /// Closes the window now, as dropping it does.
    void close();
    bool is_open() const { return shell_ != nullptr; }
    /// The window's context, the same one the builder got; null once closed.
    std::shared_ptr<WindowContext> context() const;

private:
    std::unique_ptr<Shell> shell_;
};

/// Opens a window as a child of `settings.parent` on a connection of its own to the display of
/// $DISPLAY, calls the builder on this thread with the new window's context, then maps the
/// window. Fails with "Invalid parent window handle: …" for an unusable parent, with the
/// builder's error, or when the display cannot be reached.
Result<Window> open(WindowSettings settings, Builder builder);

}  // namespace skeinframe::window
