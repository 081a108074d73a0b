#pragma once
// The pointer shapes of one connection, loaded from the cursor theme or the core cursor font
// on first use.

#include <array>

#include <xcb/xcb.h>

#include "platform_window/pointer_shape.hpp"

struct xcb_cursor_context_t;

namespace skeinframe::window {

class Cursors {
public:
    Cursors(xcb_connection_t* connection, xcb_screen_t* screen);
    Cursors(const Cursors&) = delete;
    Cursors& operator=(const Cursors&) = delete;
    ~Cursors() { release(); }

    /// Frees the loaded cursors.
    void release();

    /// The cursor for a shape, XCB_NONE when neither the theme nor the cursor font has one.
    xcb_cursor_t get(PointerShape shape);

private:
    xcb_connection_t* connection_;
    xcb_cursor_context_t* context_ = nullptr;
    std::array<xcb_cursor_t, 6> loaded_{};
};

}  // namespace skeinframe::window
