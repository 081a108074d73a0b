#pragma once
// The pointer shapes the editor asks the window host for.

#include <cstdint>

namespace skeinframe {

/// A pointer shape by its code; the window host maps each to a shape of its platform.
enum class Cursor : std::uint8_t {
    Arrow = 0,
    PointingHand = 1,
    GrabbingHand = 2,
    ResizeVertical = 3,
    ResizeHorizontal = 4,
    Text = 5,
};

}  // namespace skeinframe
