#pragma once
// The running position of a knob or selector drag (private to the library).

#include "skeinframe_base/numeric.hpp"

namespace skeinframe {

/// A drag's new position limited to 0..1; a move that makes no number keeps the old position.
inline float drag_position(float moved, float old) {
    return moved != moved ? old : num::max_nan(num::min_nan(moved, 1.0f), 0.0f);
}

}  // namespace skeinframe
