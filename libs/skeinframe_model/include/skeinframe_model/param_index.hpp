#pragma once
// The position of a parameter in its product's table of specs.

#include <cstdint>

namespace skeinframe {

/// Index of a parameter in the product's `PARAMS` (not the host-facing id).
using ParamIndex = std::uint32_t;

}  // namespace skeinframe
