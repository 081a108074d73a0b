#pragma once
// The keyboard of one window's connection: the XKB keymap through xkbcommon, kept up to date
// when the layout changes.

#include <cstdint>
#include <optional>
#include <string>

#include <xcb/xcb.h>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace skeinframe::window {

class Keyboard {
public:
    Keyboard() = default;
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;
    ~Keyboard();

    /// Sets up XKB on the connection: the core keyboard's keymap, layout-change events, and
    /// auto-repeat without fake releases. False when the server has no usable XKB; key events
    /// are then not reported.
    bool attach(xcb_connection_t* connection);
    bool is_xkb_event(const xcb_generic_event_t& event) const;
    /// A keymap change reloads the keymap.
    void on_xkb_event(const xcb_generic_event_t& event);
    /// The UI Events key value of a key event's keycode under its state mask; none without XKB.
    std::optional<std::string> key_value(std::uint8_t keycode, std::uint16_t state);

private:
    bool load_keymap();
    void release();

    xcb_connection_t* connection_ = nullptr;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    std::int32_t device_ = -1;
    std::uint8_t first_event_ = 0;
};

}  // namespace skeinframe::window
