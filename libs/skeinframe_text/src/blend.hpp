#pragma once
// The byte arithmetic of text colour and coverage (private to this library).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform_raster/colour.hpp"
#include "skeinframe_base/numeric.hpp"

namespace skeinframe::text_blend {

/// The premultiplied bytes of a text colour. An opaque colour keeps r, g and b as given; any
/// other has each of them become clamp(c × a, 0, 1), a non-finite product giving 0. Each
/// component v then becomes trunc(clamp(v × 255 + 0.5, 0, 255)), NaN giving 0.
inline raster::Rgba8 source_bytes(raster::Colour c) {
    if (c.a != 1.0f) {
        const auto premultiplied = [a = c.a](float v) {
            const float p = v * a;
            return std::isfinite(p) ? std::clamp(p, 0.0f, 1.0f) : 0.0f;
        };
        c.r = premultiplied(c.r);
        c.g = premultiplied(c.g);
        c.b = premultiplied(c.b);
    }
    const auto byte = [](float v) { return num::saturate<std::uint8_t>(v * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

/// The destination pixel `d` with source `s` laid over it at coverage m, in integer steps that
/// round to nearest; no channel ends above alpha.
constexpr raster::Rgba8 over(std::uint8_t m, raster::Rgba8 s, raster::Rgba8 d) {
    const unsigned a = (m * unsigned(s.a) + 127) / 255;
    const unsigned inv = 255 - a;
    const unsigned alpha = std::min(255u, a + (d.a * inv + 127) / 255);
    const auto channel = [&](std::uint8_t cs, std::uint8_t cd) {
        const unsigned c = std::min(255u, (m * unsigned(cs) + 127) / 255 + (cd * inv + 127) / 255);
        return std::uint8_t(std::min(c, alpha));
    };
    return {channel(s.r, d.r), channel(s.g, d.g), channel(s.b, d.b), std::uint8_t(alpha)};
}

}  // namespace skeinframe::text_blend
