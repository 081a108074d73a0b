#include "cursors.hpp"

#include <xcb/xcb_cursor.h>

namespace skeinframe::window {

namespace {

// Per shape, in the order of `PointerShape`: theme names first (freedesktop cursor names),
// then the core cursor font's; empty entries end a list.
constexpr std::array<std::array<const char*, 3>, 6> NAMES{{
    {"default", "left_ptr", nullptr},
    {"pointer", "hand2", nullptr},
    {"grabbing", "closedhand", "fleur"},
    {"ns-resize", "sb_v_double_arrow", nullptr},
    {"ew-resize", "sb_h_double_arrow", nullptr},
    {"text", "xterm", nullptr},
}};

}  // namespace

Cursors::Cursors(xcb_connection_t* connection, xcb_screen_t* screen) : connection_(connection) {
    if (xcb_cursor_context_new(connection, screen, &context_) < 0) context_ = nullptr;
}

void Cursors::release() {
    for (xcb_cursor_t& c : loaded_) {
        if (c != XCB_NONE) xcb_free_cursor(connection_, c);
        c = XCB_NONE;
    }
    if (context_) xcb_cursor_context_free(context_);
    context_ = nullptr;
}

xcb_cursor_t Cursors::get(PointerShape shape) {
    const auto index = static_cast<std::size_t>(shape);
    if (index >= loaded_.size() || !context_) return XCB_NONE;
    if (loaded_[index] == XCB_NONE) {
        for (const char* name : NAMES[index]) {
            if (!name) break;
            loaded_[index] = xcb_cursor_load_cursor(context_, name);
            if (loaded_[index] != XCB_NONE) break;
        }
    }
    return loaded_[index];
}

}  // namespace skeinframe::window
