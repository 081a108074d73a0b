/*
 * Turns a ParentWindow into an X window id. An Xcb id is cast without checks, while other kinds
 * reject zero and ids above 32 bits. describe prints the kind and id for error messages.
 */
#include "platform_window/settings.hpp"

#include <charconv>

namespace skeinframe::window {

std::optional<std::uint32_t> ParentWindow::x_id() const {
    if (kind == Kind::Xcb) return static_cast<std::uint32_t>(id);
    if (id == 0 || id > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::uint32_t>(id);
}

std::string ParentWindow::describe() const {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, id).ptr;
    return std::string(kind == Kind::Xcb ? "Xcb(" : "Xlib(") + std::string(digits, end) + ")";
}

}  // namespace skeinframe::window
