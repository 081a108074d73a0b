#pragma once
// One open window on a connection of its own: the X window, its handler, and everything the
// pump needs. Owned by `Window`; main thread.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <xcb/xcb.h>

#include "cursors.hpp"
#include "drop_target.hpp"
#include "keyboard.hpp"
#include "platform_window/context.hpp"
#include "platform_window/handler.hpp"
#include "platform_window/settings.hpp"
#include "platform_window/window.hpp"
#include "timer_table.hpp"

namespace skeinframe::window {

class Shell {
public:
    /// Connects, checks the parent and creates the window, not yet mapped.
    static Result<std::unique_ptr<Shell>> create(const WindowSettings& settings);
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;
    ~Shell();

    /// Runs the builder with the window's context and keeps its handler.
    Result<void> build(const Builder& builder);
    Result<void> map();
    void pump();
    const std::shared_ptr<WindowContext>& context() const { return context_; }

    // The context's operations.
    void request_redraw() { redraw_ = true; }
    Result<void> resize(LogicalSize size);
    Result<void> set_pointer_shape(PointerShape shape);
    Result<void> set_mapped(bool mapped);
    std::optional<double> host_scale() const { return host_scale_; }
    std::optional<double> system_scale() const { return system_scale_; }
    double scale() const { return scale_; }
    LogicalSize size() const { return {width_ / scale_, height_ / scale_}; }
    Result<Timer> register_timer(std::chrono::nanoseconds interval);
    const std::shared_ptr<xcb_connection_t>& connection() const { return connection_; }
    xcb_window_t window() const { return window_; }

private:
    Shell(std::shared_ptr<xcb_connection_t> connection, xcb_screen_t* screen, xcb_window_t window,
          const DropAtoms& drop_atoms);
    void dispatch(const xcb_generic_event_t& event);
    EventStatus deliver(const Event& event);
    void report(const Result<void>& outcome);
    void set_size_hints(std::uint32_t width, std::uint32_t height);
    std::uint32_t physical(double logical) const;

    std::shared_ptr<xcb_connection_t> connection_;
    xcb_screen_t* screen_;
    xcb_window_t window_;
    std::thread::id owner_ = std::this_thread::get_id();
    std::shared_ptr<WindowContext> context_;
    std::shared_ptr<TimerTable> timers_ = std::make_shared<TimerTable>();
    std::unique_ptr<WindowHandler> handler_;
    Keyboard keyboard_;
    Cursors cursors_;
    DropTarget drop_target_;

    std::optional<double> host_scale_;
    std::optional<double> system_scale_;
    double scale_ = 1.0;
    std::uint32_t width_ = 1;   // window pixels
    std::uint32_t height_ = 1;  // window pixels
    bool resizable_ = true;
    bool alive_ = true;  // false once the X window was destroyed under us
    bool redraw_ = false;
    bool in_callback_ = false;  // inside a pump or a handler call: no nested pump
    std::string last_report_;
};

}  // namespace skeinframe::window
