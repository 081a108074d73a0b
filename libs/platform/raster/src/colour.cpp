/*
 * Turns a float colour into the premultiplied bytes that pixmaps hold: alpha and each colour
 * channel are first put in range by unit.
 */
#include "platform_raster/colour.hpp"

#include <cmath>

#include "unit_range.hpp"

namespace skeinframe::raster {

namespace {
using detail::unit;
// Adding 0.5 before trunc rounds half up: 0.5 × 255 = 127.5 becomes 128.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::trunc(unit(v) * 255.0f + 0.5f)); }
}  // namespace

Rgba8 premultiply(Colour c) {
    const float a = unit(c.a);
    return {byte(unit(c.r) * a), byte(unit(c.g) * a), byte(unit(c.b) * a), byte(a)};
}

}  // namespace skeinframe::raster
