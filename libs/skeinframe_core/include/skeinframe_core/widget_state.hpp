#pragma once
// What a control's widget is drawn with.

#include <cstdint>

namespace skeinframe {

/// The drawing state of one control. The binding fills value, origin, steps and dimmed; the
/// editor view fills the pointer and page flags. All zero: a control without parameter.
struct WidgetState {
    float value = 0;          ///< the control's position 0..1
    float origin = 0;         ///< where the value arc starts (0, or 0.5 for a parameter centred on zero)
    std::uint16_t steps = 0;  ///< 0 continuous, 2 a toggle, n a control with n positions
    bool hovered = false;     ///< the pointer rests over the control
    bool pressed = false;     ///< the control holds the pointer (pressed or dragged)
    bool focused = false;     ///< the control has the key focus
    bool selected = false;    ///< for a tab: its page is shown
    bool dimmed = false;      ///< the control is inactive and is drawn faded

    friend constexpr bool operator==(const WidgetState&, const WidgetState&) = default;
};

}  // namespace skeinframe
