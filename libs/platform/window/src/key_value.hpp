#pragma once
// Key values as the UI Events standard spells them, from X keysyms and modifier masks.

#include <cstdint>
#include <string>

#include "platform_window/modifier_state.hpp"

namespace skeinframe::window {

/// The UI Events key value of a keysym: a name ("Enter", "ArrowLeft", "Shift", "F5" …) for the
/// keys that have one, else the character it types (from the keysym itself, so Control held
/// with ‹a› still gives "a"), else "Unidentified".
std::string key_value(std::uint32_t keysym);

/// The modifier and lock keys of an X event's state mask (Shift, Lock, Control, Mod1 as Alt,
/// Mod2 as Num Lock, Mod4 as Meta).
ModifierState modifiers_of(std::uint16_t mask);

}  // namespace skeinframe::window
