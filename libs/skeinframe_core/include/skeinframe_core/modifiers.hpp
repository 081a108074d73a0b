#pragma once
// The modifier keys held during an input event.

namespace skeinframe {

/// Which modifier keys are held. `shortcut` is the platform's command modifier (set together with
/// `ctrl` on this platform).
struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    bool shortcut = false;
    friend constexpr bool operator==(const Modifiers&, const Modifiers&) = default;
};

}  // namespace skeinframe
