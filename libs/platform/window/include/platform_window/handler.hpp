#pragma once
// The interface a window's owner implements; the shell calls it on the thread that opened the
// window, from `Window::pump` (and once from the open, for the builder).

#include <cstdint>

#include "platform_window/event.hpp"
#include "platform_window/settings.hpp"
#include "skeinframe_base/result.hpp"

namespace skeinframe::window {

/// The handler's answer to one event. `AcceptDrop` accepts a drag over the window as a copy;
/// for every other event it counts as captured.
enum class EventStatus : std::uint8_t { Captured, Ignored, AcceptDrop };

/// A window's handler. Errors returned by `draw` and `resized` are written to standard error
/// by the shell (once per distinct text); the window stays open.
class WindowHandler {
public:
    virtual ~WindowHandler() = default;

    /// Draw and present the window's contents; asked for by `WindowContext::request_redraw`
    /// and after an expose.
    virtual Result<void> draw() = 0;
    /// The window's contents were lost (an expose); a redraw follows on the same pump.
    virtual void damage() = 0;
    /// Called once on every pump, after the events and timers.
    virtual void poll() {}
    /// The window's size changed: its new logical size and the display scale.
    virtual Result<void> resized(LogicalSize size, double scale) = 0;
    /// One input, focus, drag or close event.
    virtual EventStatus on_event(const Event& event) = 0;
    /// A timer registered with `WindowContext::register_timer` is due.
    virtual void on_timer() = 0;
};

}  // namespace skeinframe::window
