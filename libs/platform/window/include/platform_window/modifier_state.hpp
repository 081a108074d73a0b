#pragma once
// The modifier and lock keys the window shell reports with each input event.

namespace skeinframe::window {

/// Which modifier keys are held and which lock keys are on, as the X server reports them.
struct ModifierState {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool meta = false;  ///< Meta, or Super (the logo key)
    bool caps_lock = false;
    bool num_lock = false;
    friend constexpr bool operator==(const ModifierState&, const ModifierState&) = default;
};

}  // namespace skeinframe::window
