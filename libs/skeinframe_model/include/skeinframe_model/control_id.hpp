#pragma once
// The position of a control in its panel's layout.

#include <cstdint>

namespace skeinframe {

/// Index of a control in the layout's control list (and of its binding in the controller).
using ControlId = std::uint16_t;

}  // namespace skeinframe
