#include "platform_raster/colour.hpp"

#include <cmath>

namespace skeinframe::raster {

namespace {
float unit(float v) {
    if (!(v > 0.0f)) return 0.0f;  // NaN and negatives
    return v < 1.0f ? v : 1.0f;
}
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::trunc(unit(v) * 255.0f + 0.5f)); }
}  // namespace

Rgba8 premultiply(Colour c) {
    const float a = unit(c.a);
    return {byte(unit(c.r) * a), byte(unit(c.g) * a), byte(unit(c.b) * a), byte(a)};
}

}  // namespace skeinframe::raster
