#include "keyboard.hpp"

// xcb's XKB header names a member `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include "key_value.hpp"

namespace skeinframe::window {

namespace {

constexpr std::uint16_t MAP_PARTS = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                                    XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS |
                                    XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
                                    XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
constexpr std::uint16_t EVENTS = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;

// The XKB event code sits in the byte after the response type.
struct XkbEventHead {
    std::uint8_t response_type;
    std::uint8_t xkb_type;
};

}  // namespace

Keyboard::~Keyboard() { release(); }

void Keyboard::release() {
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    if (context_) xkb_context_unref(context_);
    state_ = nullptr;
    keymap_ = nullptr;
    context_ = nullptr;
}

bool Keyboard::attach(xcb_connection_t* connection) {
    connection_ = connection;
    std::uint8_t first_event = 0;
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &first_event, nullptr)) {
        return false;
    }
    first_event_ = first_event;
    device_ = xkb_x11_get_core_keyboard_device_id(connection);
    if (device_ < 0) return false;
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context_ || !load_keymap()) {
        release();
        return false;
    }
    xcb_xkb_select_events(connection, static_cast<xcb_xkb_device_spec_t>(device_), EVENTS, 0, EVENTS, MAP_PARTS,
                          MAP_PARTS, nullptr);
    // Held keys repeat as presses alone, without a release before each.
    xcb_discard_reply(connection, xcb_xkb_per_client_flags(connection, static_cast<xcb_xkb_device_spec_t>(device_),
                                                           XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                                           XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0)
                                      .sequence);
    return true;
}

bool Keyboard::load_keymap() {
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context_, connection_, device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return false;
    xkb_state* state = xkb_x11_state_new_from_device(keymap, connection_, device_);
    if (!state) {
        xkb_keymap_unref(keymap);
        return false;
    }
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = state;
    return true;
}

bool Keyboard::is_xkb_event(const xcb_generic_event_t& event) const {
    return context_ && (event.response_type & 0x7F) == first_event_;
}

void Keyboard::on_xkb_event(const xcb_generic_event_t& event) {
    const auto& head = reinterpret_cast<const XkbEventHead&>(event);
    if (head.xkb_type == XCB_XKB_NEW_KEYBOARD_NOTIFY || head.xkb_type == XCB_XKB_MAP_NOTIFY) {
        // On failure the old keymap stays.
        (void)load_keymap();
    }
}

std::optional<std::string> Keyboard::key_value(std::uint8_t keycode, std::uint16_t state) {
    if (!state_) return std::nullopt;
    // The event's own mask tells the modifiers and the group at the time of the key; every
    // modifier counts as held, which gives the same level as a lock would.
    xkb_state_update_mask(state_, state & 0xFF, 0, 0, 0, 0, (state >> 13) & 0x3);
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(state_, keycode);
    if (sym == XKB_KEY_NoSymbol) return std::string("Unidentified");
    return window::key_value(sym);
}

}  // namespace skeinframe::window
