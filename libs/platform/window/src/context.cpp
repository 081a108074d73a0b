/*
 * Forwards each operation of a window's context to its shell while the window is open. Once
 * `shell_` is null, the Result-returning calls fail with the text of `closed()` and
 * `request_redraw` does nothing. The queries then answer with empty defaults: no scales, scale 1,
 * size zero, a null connection, id 0 and descriptor -1.
 */
#include "platform_window/context.hpp"

#include "shell.hpp"

namespace skeinframe::window {

namespace {

// The one error text that every operation of a closed window returns.
Failure closed() { return fail("the window is closed"); }

}  // namespace

void WindowContext::request_redraw() {
    if (shell_) shell_->request_redraw();
}

Result<void> WindowContext::resize(LogicalSize size) { return shell_ ? shell_->resize(size) : closed(); }

Result<void> WindowContext::set_pointer_shape(PointerShape shape) {
    return shell_ ? shell_->set_pointer_shape(shape) : closed();
}

Result<void> WindowContext::hide() { return shell_ ? shell_->set_mapped(false) : closed(); }

Result<void> WindowContext::show() { return shell_ ? shell_->set_mapped(true) : closed(); }

std::optional<double> WindowContext::host_scale() const { return shell_ ? shell_->host_scale() : std::nullopt; }

std::optional<double> WindowContext::system_scale() const { return shell_ ? shell_->system_scale() : std::nullopt; }

double WindowContext::scale() const { return shell_ ? shell_->scale() : 1.0; }

LogicalSize WindowContext::size() const { return shell_ ? shell_->size() : LogicalSize{}; }

Result<Timer> WindowContext::register_timer(std::chrono::nanoseconds interval) {
    if (!shell_) return closed();
    return shell_->register_timer(interval);
}

std::shared_ptr<xcb_connection_t> WindowContext::connection() const { return shell_ ? shell_->connection() : nullptr; }

std::uint32_t WindowContext::window_id() const { return shell_ ? shell_->window() : 0; }

// Asks xcb for the descriptor of the shell's own connection; the returned shared_ptr temporary
// keeps the connection alive for the call.
int WindowContext::file_descriptor() const { return shell_ ? xcb_get_file_descriptor(shell_->connection().get()) : -1; }

}  // namespace skeinframe::window
