#pragma once
// The wheel of a knob or fader (private to the library).

#include <cstdint>

#include "skeinframe_core/control_event.hpp"
#include "skeinframe_model/edit.hpp"

namespace skeinframe {

/// The wheel's direction: 1 for a positive delta.y, −1 for a negative one, 0 for none (or NaN).
inline int wheel_sign(const control::Scroll& scroll) {
    const float dy = scroll.delta.y;
    return dy > 0.0f ? 1 : dy < 0.0f ? -1 : 0;
}

/// One wheel event as one gesture: over a Stepped parameter (`steps` 2 or more) one label up for
/// a positive delta.y and down for a negative one, whatever its size; otherwise the normalized
/// value moves by delta.y × `wheel` (× `fine` with shift). A zero (or NaN) delta.y does nothing.
inline void wheel_step(ParamIndex param, std::uint16_t steps, float wheel, float fine, const control::Scroll& scroll,
                       Edit& edit) {
    const int sign = wheel_sign(scroll);
    if (sign == 0) return;
    edit.begin(param);
    if (steps >= 2) {
        edit.set(param, edit.model().value(param) + static_cast<float>(sign));
    } else {
        const float k = scroll.modifiers.shift ? fine : 1.0f;
        edit.set_normalized(param, edit.get_normalized(param) + scroll.delta.y * wheel * k);
    }
    edit.end(param);
}

}  // namespace skeinframe
