/*
 * Turns an X keysym into the key value string the UI Events standard uses, and an X core state
 * mask into a ModifierState. key_value tries four sources in order: the NAMED table, the F-key
 * range, the dead-key range, and then the character xkbcommon gives for the keysym, with
 * "Unidentified" as the fallback. modifiers_of tests single bits of the mask. The two functions
 * share no state.
 */
#include "key_value.hpp"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace skeinframe::window {

namespace {

// The search is linear and the first match wins. Several keysyms share one name; the keypad and
// main Enter keys both give "Enter". A keysym listed here never reaches the character path, so Tab
// gives "Tab" rather than a tab character.
constexpr std::array<std::pair<xkb_keysym_t, std::string_view>, 60> NAMED{{
    {XKB_KEY_Return, "Enter"},
    {XKB_KEY_KP_Enter, "Enter"},
    {XKB_KEY_ISO_Enter, "Enter"},
    {XKB_KEY_Escape, "Escape"},
    {XKB_KEY_BackSpace, "Backspace"},
    {XKB_KEY_Delete, "Delete"},
    {XKB_KEY_KP_Delete, "Delete"},
    {XKB_KEY_Tab, "Tab"},
    {XKB_KEY_KP_Tab, "Tab"},
    {XKB_KEY_ISO_Left_Tab, "Tab"},
    {XKB_KEY_Up, "ArrowUp"},
    {XKB_KEY_KP_Up, "ArrowUp"},
    {XKB_KEY_Down, "ArrowDown"},
    {XKB_KEY_KP_Down, "ArrowDown"},
    {XKB_KEY_Left, "ArrowLeft"},
    {XKB_KEY_KP_Left, "ArrowLeft"},
    {XKB_KEY_Right, "ArrowRight"},
    {XKB_KEY_KP_Right, "ArrowRight"},
    {XKB_KEY_Home, "Home"},
    {XKB_KEY_KP_Home, "Home"},
    {XKB_KEY_End, "End"},
    {XKB_KEY_KP_End, "End"},
    {XKB_KEY_Prior, "PageUp"},
    {XKB_KEY_KP_Prior, "PageUp"},
    {XKB_KEY_Next, "PageDown"},
    {XKB_KEY_KP_Next, "PageDown"},
    {XKB_KEY_Insert, "Insert"},
    {XKB_KEY_KP_Insert, "Insert"},
    {XKB_KEY_KP_Begin, "Clear"},
    {XKB_KEY_Clear, "Clear"},
    {XKB_KEY_Shift_L, "Shift"},
    {XKB_KEY_Shift_R, "Shift"},
    {XKB_KEY_Control_L, "Control"},
    {XKB_KEY_Control_R, "Control"},
    {XKB_KEY_Alt_L, "Alt"},
    {XKB_KEY_Alt_R, "Alt"},
    {XKB_KEY_Meta_L, "Meta"},
    {XKB_KEY_Meta_R, "Meta"},
    {XKB_KEY_Super_L, "Meta"},
    {XKB_KEY_Super_R, "Meta"},
    {XKB_KEY_Hyper_L, "Hyper"},
    {XKB_KEY_Hyper_R, "Hyper"},
    {XKB_KEY_ISO_Level3_Shift, "AltGraph"},
    {XKB_KEY_Mode_switch, "AltGraph"},
    {XKB_KEY_Caps_Lock, "CapsLock"},
    {XKB_KEY_Shift_Lock, "CapsLock"},
    {XKB_KEY_Num_Lock, "NumLock"},
    {XKB_KEY_Scroll_Lock, "ScrollLock"},
    {XKB_KEY_Menu, "ContextMenu"},
    {XKB_KEY_Print, "PrintScreen"},
    {XKB_KEY_Pause, "Pause"},
    {XKB_KEY_Break, "Pause"},
    {XKB_KEY_Help, "Help"},
    {XKB_KEY_Undo, "Undo"},
    {XKB_KEY_Redo, "Redo"},
    {XKB_KEY_Find, "Find"},
    {XKB_KEY_Cancel, "Cancel"},
    {XKB_KEY_Execute, "Execute"},
    {XKB_KEY_Select, "Select"},
    {XKB_KEY_Multi_key, "Compose"},
}};

// X core state mask bits.
constexpr std::uint16_t SHIFT = 1 << 0;
constexpr std::uint16_t LOCK = 1 << 1;
constexpr std::uint16_t CONTROL = 1 << 2;
constexpr std::uint16_t MOD1 = 1 << 3;
constexpr std::uint16_t MOD2 = 1 << 4;
// Bits 5 (Mod3) and 7 (Mod5) are not read, so keys bound there show in no ModifierState field.
constexpr std::uint16_t MOD4 = 1 << 6;

}  // namespace

std::string key_value(std::uint32_t keysym) {
    const auto named = std::find_if(NAMED.begin(), NAMED.end(), [&](const auto& e) { return e.first == keysym; });
    if (named != NAMED.end()) return std::string(named->second);
    // The keysym's offset from F1 gives the number: XKB_KEY_F5 - XKB_KEY_F1 + 1 = 5, which gives
    // "F5".
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F35) return "F" + std::to_string(keysym - XKB_KEY_F1 + 1);
    // Every keysym from dead_grave to dead_greek gives "Dead".
    if (keysym >= XKB_KEY_dead_grave && keysym <= XKB_KEY_dead_greek) return "Dead";

    // Eight bytes hold a 4-byte UTF-8 sequence plus the NUL. A result of zero or below means no
    // character and ends in "Unidentified".
    char text[8] = {};
    const int written = xkb_keysym_to_utf8(keysym, text, sizeof text);
    // `written` counts the terminating NUL; control characters (C0, DEL, C1) type nothing.
    if (written > 1) {
        const auto first = static_cast<unsigned char>(text[0]);
        // C1 controls U+0080 to U+009F encode as 0xC2 followed by 0x80 to 0x9F; for example,
        // U+0085 is C2 85.
        const bool c1 = first == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
        // A lead byte below 0x20 is a C0 control, and 0x7F is DEL.
        if (first >= 0x20 && first != 0x7F && !c1) return std::string(text);
    }
    return "Unidentified";
}

ModifierState modifiers_of(std::uint16_t mask) {
    return ModifierState{
        .shift = (mask & SHIFT) != 0,
        .control = (mask & CONTROL) != 0,
        .alt = (mask & MOD1) != 0,
        .meta = (mask & MOD4) != 0,
        .caps_lock = (mask & LOCK) != 0,
        .num_lock = (mask & MOD2) != 0,
    };
}

}  // namespace skeinframe::window
