/*
 * Window owns one Shell and forwards pump and context to it. After close, or after being moved
 * from, its shell is null: pump then does nothing and context returns null.
 */
#include "platform_window/window.hpp"

#include "shell.hpp"

namespace skeinframe::window {

Window::Window(std::unique_ptr<Shell> shell) : shell_(std::move(shell)) {}
Window::Window(Window&&) noexcept = default;

Window& Window::operator=(Window&& other) noexcept {
    if (this != &other) {
        // The window's own shell is destroyed before it takes the other's.
        close();
        shell_ = std::move(other.shell_);
    }
    return *this;
}

Window::~Window() { close(); }

void Window::pump() {
    if (shell_) shell_->pump();
}

void Window::close() { shell_.reset(); }

std::shared_ptr<WindowContext> Window::context() const { return shell_ ? shell_->context() : nullptr; }

// Creates, builds and maps in that order and stops at the first failure, returning its error. The
// handler therefore exists before the window is shown.
Result<Window> open(WindowSettings settings, Builder builder) {
    auto shell = Shell::create(settings);
    if (!shell) return fail(std::move(shell).error());
    if (auto built = (*shell)->build(builder); !built) return fail(std::move(built).error());
    if (auto mapped = (*shell)->map(); !mapped) return fail(std::move(mapped).error());
    return Window(std::move(*shell));
}

}  // namespace skeinframe::window
