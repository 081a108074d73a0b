#pragma once
// What a window's handler (and its owner) may do with the window while it is open.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform_window/pointer_shape.hpp"
#include "platform_window/settings.hpp"
#include "platform_window/timer.hpp"
#include "skeinframe_base/result.hpp"

struct xcb_connection_t;

namespace skeinframe::window {

class Shell;

/// The context of one window, shared by the shell, the builder's handler and whoever else keeps
/// it. Once the window is closed every operation fails with "the window is closed" (or does
/// nothing). Main thread only.
class WindowContext {
public:
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    bool is_open() const { return shell_ != nullptr; }

    /// The shell calls the handler's `draw` at the end of its next pump.
    void request_redraw();
    /// Resizes the window to a logical size (at the current scale); `resized` follows when the
    /// X server has done it.
    Result<void> resize(LogicalSize size);
    Result<void> set_pointer_shape(PointerShape shape);
    Result<void> hide();
    Result<void> show();

    /// The scale the host suggested when opening, if any.
    std::optional<double> host_scale() const;
    /// The display's scale from the Xft.dpi resource (dpi / 96), if it is set.
    std::optional<double> system_scale() const;
    /// The scale in use: the host's, else the system's, else 1.
    double scale() const;
    /// The window's current logical size.
    LogicalSize size() const;

    /// A repeating timer that calls the handler's `on_timer` from the pump once it is due
    /// (at most once per pump); the interval must be positive.
    Result<Timer> register_timer(std::chrono::nanoseconds interval);

    /// The window's own X connection, for the frame buffer and the file dialogs; it stays
    /// usable (though the window is gone) for as long as someone holds it. Null once closed.
    std::shared_ptr<xcb_connection_t> connection() const;
    /// The X window id, 0 once closed.
    std::uint32_t window_id() const;
    /// The connection's file descriptor, readable when events wait; -1 once closed.
    int file_descriptor() const;

private:
    friend class Shell;
    explicit WindowContext(Shell* shell) : shell_(shell) {}
    Shell* shell_;  // null once the window is closed
};

}  // namespace skeinframe::window
