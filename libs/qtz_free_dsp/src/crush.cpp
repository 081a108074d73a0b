/*
 * Quantises a sample onto a grid of levels. `Prepared::make` and the setters clamp the settings
 * and derive the inverse gamma, the two whole bit depths around a fractional depth with their
 * blend fraction, and a step shape. `crush` scales the magnitude by gain, warps it by 1/gamma,
 * snaps it to the blended grid, warps it back by gamma and divides the gain out. Set the fields
 * only through the setters, since `inv_gamma` and the level counts are derived there.
 */
#include "qtz_free_dsp/crush.hpp"

#include <cmath>
#include <cstdint>

#include "power.hpp"
#include "select.hpp"

namespace qtz_free_dsp::crush {

using detail::at_least;
using detail::at_most;
using detail::limit;

Prepared Prepared::make(const CrushSettings& settings) noexcept {
    Prepared p;
    p.set_gamma(settings.gamma);
    p.set_bits(settings.bits);
    p.set_smoothing(settings.smoothing);
    p.symmetric = settings.symmetric;
    return p;
}

void Prepared::set_gamma(float g) noexcept {
    gamma = limit(g, 0.1f, 10.0f);
    inv_gamma = 1.0f / gamma;
}

void Prepared::set_bits(float bits) noexcept {
    const float b = limit(bits, 1.0f, 16.0f);
    const float lo = std::floor(b);
    const float hi = std::ceil(b);
    // Bits 4.5 gives depths 4 and 5, so levels 15 and 31 with fraction 0.5; whole bits make both
    // counts equal and the fraction 0. The clamp to 16 keeps the shift inside int32.
    levels_floor = static_cast<float>((std::int32_t{1} << static_cast<int>(lo)) - 1);
    levels_ceil = static_cast<float>((std::int32_t{1} << static_cast<int>(hi)) - 1);
    fraction = b - lo;
}

void Prepared::set_smoothing(float smoothing) noexcept { shape = 1.0f - limit(smoothing, 0.0f, 1.0f); }

namespace {

// One grid evaluation: v (0..1) onto `levels` steps, each step shaped by `shape`.
float quantise(float v, float levels, float shape) {
    const float w = v * levels;
    const float a = std::floor(w);
    float b = w - a;
    // d is the smoothstep 3b² − 2b³ of the fraction within a step. A shape up to 0.5 moves b from
    // linear towards d; above 0.5 it moves from d towards a hard step at one half. For b 0.25 and
    // shape 0.25, d is 0.15625 and b becomes 0.203125.
    if (b != 0.0f && shape != 0.0f) {
        const float d = (3.0f - (b + b)) * (b * b);
        if (shape < 0.5f) {
            b = b + (d - b) * (shape + shape);
        } else {
            const float s = b >= 0.5f ? 1.0f : 0.0f;
            b = (s - d) * ((shape - 0.5f) * 2.0f) + d;
        }
    }
    return (a + b) / levels;
}

// The grid at a fractional depth: the two neighbouring whole depths interpolated.
float grid(const Prepared& p, float v) {
    const float q = quantise(v, p.levels_floor, p.shape);
    if (p.fraction == 0.0f) return q;
    return q + p.fraction * (quantise(v, p.levels_ceil, p.shape) - q);
}

}  // namespace

float Prepared::crush(float x, float gain) const noexcept {
    float s;
    if (x > 0.0f) {
        s = 1.0f;
    } else if (x < 0.0f) {
        s = -1.0f;
    } else {
        return 0.0f;  // zero or NaN
    }
    const float g = at_least(gain, 0.000001f);
    const float a = at_most(std::fabs(x) * g, 1.0f);
    const float h = detail::power(a, inv_gamma);
    float m;
    if (symmetric) {
        m = grid(*this, h);
    } else {
        // Maps the signed value from −1..1 onto 0..1 so that one grid covers both polarities; h
        // 0.5 with s −1 gives u 0.25, and (2q − 1) × s maps it back.
        const float u = (s * h + 1.0f) * 0.5f;
        float q = grid(*this, u);
        if (h < 0.05f) {
            // Near silence the grid fades out, so quiet input is not pushed onto the levels beside 0.
            const float t = h / 0.05f;
            q = q * t + (1.0f - t) * u;
        }
        m = ((q + q) - 1.0f) * s;
    }
    // A grid value that crossed to the other polarity is clamped to 0, giving silence instead of a
    // flipped sign.
    return (s / g) * detail::power(at_least(m, 0.0f), gamma);
}

}  // namespace qtz_free_dsp::crush
