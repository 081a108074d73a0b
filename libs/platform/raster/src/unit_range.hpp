#pragma once
// Colour components and opacities limited to 0..1 (private to the library).

namespace skeinframe::raster::detail {

/// v limited to 0..1; NaN counts as 0.
inline float unit(float v) {
    if (!(v > 0.0f)) return 0.0f;  // NaN and negatives
    return v < 1.0f ? v : 1.0f;
}

}  // namespace skeinframe::raster::detail
