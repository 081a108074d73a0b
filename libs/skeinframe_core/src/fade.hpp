#pragma once
// The blend that shows a dimmed control over its background (private to the library).

#include <cstdint>
#include <span>

namespace skeinframe::detail {

/// Each byte (every channel of every pixel) of `drawn` becomes (drawn × 102 + kept × 154 + 128)
/// >> 8, with `kept` the bytes below: about 40 percent of the drawing over its background.
/// `kept` holds at least as many pixels as `drawn` and does not overlap it.
void fade(std::span<std::uint32_t> drawn, const std::uint32_t* kept);

}  // namespace skeinframe::detail
