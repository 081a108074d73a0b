#pragma once
// Colours as the drawing code writes them, and pixels as pixmaps store them.

#include <cstdint>
#include <optional>

namespace skeinframe::raster {

/// A colour: four floats from 0 to 1, not premultiplied.
struct Colour {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    /// The colour written as (r, g, b, a) out of 255.
    static constexpr Colour rgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// The colour when every component lies in 0..1 (NaN refused); none otherwise.
    static constexpr std::optional<Colour> checked(float r, float g, float b, float a) {
        const Colour c{r, g, b, a};
        if (!c.is_valid()) return std::nullopt;
        return c;
    }
    /// True when every component lies in 0..1 (a NaN component is invalid).
    constexpr bool is_valid() const {
        auto in = [](float v) { return v >= 0.0f && v <= 1.0f; };
        return in(r) && in(g) && in(b) && in(a);
    }
    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

/// One pixel as premultiplied bytes, the way pixmaps hold it.
struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend constexpr bool operator==(const Rgba8&, const Rgba8&) = default;
};

/// The premultiplied pixel of a colour: each channel trunc(clamp(c × a) × 255 + 0.5);
/// components outside 0..1 are clamped and NaN counts as 0.
Rgba8 premultiply(Colour c);

}  // namespace skeinframe::raster
