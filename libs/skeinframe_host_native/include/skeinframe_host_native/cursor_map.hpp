#pragma once
// The pointer shape for each of the editor's cursor codes.

#include <cstdint>

#include "platform_window/pointer_shape.hpp"

namespace skeinframe {

/// The window shell's shape for an editor cursor code: 0 arrow, 1 pointing hand, 2 grabbing
/// hand, 3 vertical resize, 4 horizontal resize, 5 text; any other code the arrow.
window::PointerShape cursor_shape(std::uint32_t code) noexcept;

}  // namespace skeinframe
