#pragma once
// Stand-in pictures for tests: PNG bytes drawn and encoded with the rasteriser.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform_raster/pixmap.hpp"

namespace skeinframe::testing {

/// A w × h PNG filled with one colour.
inline std::vector<std::uint8_t> stand_in_png(std::uint32_t w, std::uint32_t h, raster::Colour c) {
    raster::Pixmap p = std::move(*raster::Pixmap::make(w, h));
    p.fill(c);
    return std::move(*p.encode_png());
}

inline constexpr raster::Colour RED{1, 0, 0, 1};
inline constexpr raster::Colour GREEN{0, 1, 0, 1};
inline constexpr raster::Colour BLUE{0, 0, 1, 1};

}  // namespace skeinframe::testing
