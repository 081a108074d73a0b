#pragma once
// The pointer shapes the window shell can show over its window.

#include <cstdint>

namespace skeinframe::window {

/// A pointer shape: the default arrow, the pointing hand, the grabbing hand, the vertical and
/// horizontal resize arrows, and the text I-beam.
enum class PointerShape : std::uint8_t { Default, PointingHand, Grabbing, ResizeNorthSouth, ResizeEastWest, Text };

}  // namespace skeinframe::window
