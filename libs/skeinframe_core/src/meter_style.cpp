/*
 * Maps a dB value to a colour across three gradient stops, and gives unlit segments that colour
 * faded toward the background.
 */
#include "skeinframe_core/meter_style.hpp"

#include "skeinframe_base/numeric.hpp"

namespace skeinframe {

namespace {

// a + (b − a) × t per component; a NaN t gives NaN components, which no colour has.
raster::Colour mix(const raster::Colour& a, const raster::Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

raster::Colour mix_or(const raster::Colour& a, const raster::Colour& b, float t, const raster::Colour& fallback) {
    const raster::Colour m = mix(a, b, t);
    // An invalid mix, for example from a NaN fraction, falls back to the given colour.
    return m.is_valid() ? m : fallback;
}

}  // namespace

raster::Colour MeterStyle::colour_at(float db) const {
    const auto& [s0, s1, s2] = stops;
    // Values at or below the first stop take its colour flat; ones above the last stop take the
    // last colour.
    if (db <= s0.db) return s0.colour;
    if (db <= s1.db)
        return mix_or(s0.colour, s1.colour, num::clamp_keep_nan((db - s0.db) / (s1.db - s0.db), 0, 1), s0.colour);
    if (db <= s2.db)
        return mix_or(s1.colour, s2.colour, num::clamp_keep_nan((db - s1.db) / (s2.db - s1.db), 0, 1), s1.colour);
    return s2.colour;
}

raster::Colour MeterStyle::unlit_at(float db) const {
    // `unlit` 0 gives the background, 1 the full lit colour.
    return mix_or(background, colour_at(db), num::clamp_keep_nan(unlit, 0, 1), background);
}

}  // namespace skeinframe
