/*
 * Maps the editor's numeric cursor codes to the window shell's pointer shapes.
 */
#include "skeinframe_host_native/cursor_map.hpp"

#include <array>

namespace skeinframe {

namespace {

// Indexed by cursor code.
constexpr std::array<window::PointerShape, 6> SHAPES{
    window::PointerShape::Default,          window::PointerShape::PointingHand,   window::PointerShape::Grabbing,
    window::PointerShape::ResizeNorthSouth, window::PointerShape::ResizeEastWest, window::PointerShape::Text,
};

}  // namespace

window::PointerShape cursor_shape(std::uint32_t code) noexcept {
    // A code of 6 or more falls back to the default arrow instead of reading past the table.
    return code < SHAPES.size() ? SHAPES[code] : window::PointerShape::Default;
}

}  // namespace skeinframe
