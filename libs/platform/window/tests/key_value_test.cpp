/*
 * Checks key_value, which turns a keysym into a UI Events key value, and modifiers_of, which turns
 * an X event state mask into a ModifierState. Printable keysyms give their text as UTF-8, and
 * keypad keys give the same value as their main keys. Named keys give their names, dead keys give
 * Dead, and the rest, NoSymbol included, give Unidentified.
 */
#include "../src/key_value.hpp"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace skeinframe::window {
namespace {

TEST(KeyValue, KeysymsGetTheirUiEventsKeyValues) {
    struct Case {
        std::uint32_t keysym;
        const char* value;
    };
    const Case cases[] = {
        {XKB_KEY_a, "a"},
        {XKB_KEY_A, "A"},
        {XKB_KEY_5, "5"},
        {XKB_KEY_space, " "},
        {XKB_KEY_eacute, "\xC3\xA9"},
        {XKB_KEY_EuroSign, "\xE2\x82\xAC"},
        {XKB_KEY_KP_7, "7"},
        {XKB_KEY_Return, "Enter"},
        {XKB_KEY_KP_Enter, "Enter"},
        {XKB_KEY_Escape, "Escape"},
        {XKB_KEY_BackSpace, "Backspace"},
        {XKB_KEY_Delete, "Delete"},
        {XKB_KEY_Tab, "Tab"},
        {XKB_KEY_ISO_Left_Tab, "Tab"},
        {XKB_KEY_Left, "ArrowLeft"},
        {XKB_KEY_KP_Up, "ArrowUp"},
        {XKB_KEY_Prior, "PageUp"},
        {XKB_KEY_Next, "PageDown"},
        {XKB_KEY_Home, "Home"},
        {XKB_KEY_End, "End"},
        {XKB_KEY_Shift_L, "Shift"},
        {XKB_KEY_Control_R, "Control"},
        {XKB_KEY_Alt_L, "Alt"},
        {XKB_KEY_Super_L, "Meta"},
        {XKB_KEY_ISO_Level3_Shift, "AltGraph"},
        {XKB_KEY_Caps_Lock, "CapsLock"},
        {XKB_KEY_F1, "F1"},
        {XKB_KEY_F12, "F12"},
        {XKB_KEY_dead_acute, "Dead"},
        {XKB_KEY_XF86AudioPlay, "Unidentified"},
        {XKB_KEY_NoSymbol, "Unidentified"},
    };
    // std::hex prints a failing keysym in hexadecimal, the form the keysym header uses.
    for (const Case& c : cases) EXPECT_EQ(key_value(c.keysym), c.value) << "keysym " << std::hex << c.keysym;
}

TEST(KeyValue, StateMaskGivesModifiersAndLocks) {
    EXPECT_EQ(modifiers_of(0), ModifierState{});
    // X mask bits: 1 is Shift and 4 Control, 8 (Mod1) is alt, 64 (Mod4) meta, 2 (Lock) caps lock
    // and 16 (Mod2) num lock.
    EXPECT_EQ(modifiers_of(1 | 4), (ModifierState{.shift = true, .control = true}));
    EXPECT_EQ(modifiers_of(8 | 64), (ModifierState{.alt = true, .meta = true}));
    EXPECT_EQ(modifiers_of(2 | 16), (ModifierState{.caps_lock = true, .num_lock = true}));
    // Button masks and Mod3/Mod5 are no modifiers of ours.
    EXPECT_EQ(modifiers_of(0x100 | 0x400 | 32 | 128), ModifierState{});
}

}  // namespace
}  // namespace skeinframe::window
