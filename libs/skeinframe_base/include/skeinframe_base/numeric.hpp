#pragma once
// Numeric conventions used everywhere: NaN-ignoring min/max, saturating float-to-integer
// conversion (NaN gives 0), the two rounding rules, and the clamp whose bounds must be in order.

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace skeinframe::num {

/// The smaller of a and b; a NaN operand is ignored (both NaN gives NaN).
inline float min_nan(float a, float b) noexcept { return std::fmin(a, b); }
/// The larger of a and b; a NaN operand is ignored (both NaN gives NaN).
inline float max_nan(float a, float b) noexcept { return std::fmax(a, b); }
inline double min_nan(double a, double b) noexcept { return std::fmin(a, b); }
inline double max_nan(double a, double b) noexcept { return std::fmax(a, b); }

/// Rounds to the nearest whole number, halves away from zero: std::round, written out so that
/// it needs no library call where the processor has no rounding instruction (it runs for every
/// stepped parameter event on the audio thread).
inline float round_half_away(float v) noexcept {
    if (!(std::fabs(v) < 0x1p23f)) return v;                               // whole already, or NaN or infinite
    const float whole = static_cast<float>(static_cast<std::int32_t>(v));  // toward zero, exact
    const float r = std::fabs(v - whole) >= 0.5f ? whole + (v < 0.0f ? -1.0f : 1.0f) : whole;
    // The sign of v, for a zero result too (-0.3 gives -0); in integer bits, as copysign may go
    // through memory.
    const auto sign = std::bit_cast<std::uint32_t>(v) & 0x80000000u;
    return std::bit_cast<float>((std::bit_cast<std::uint32_t>(r) & 0x7fffffffu) | sign);
}
inline double round_half_away(double v) noexcept {
    if (!(std::fabs(v) < 0x1p52)) return v;
    const double whole = static_cast<double>(static_cast<std::int64_t>(v));
    const double r = std::fabs(v - whole) >= 0.5 ? whole + (v < 0.0 ? -1.0 : 1.0) : whole;
    const auto sign = std::bit_cast<std::uint64_t>(v) & 0x8000000000000000u;
    return std::bit_cast<double>((std::bit_cast<std::uint64_t>(r) & 0x7fffffffffffffffu) | sign);
}
/// Rounds to the nearest whole number, halves to even.
inline float round_half_even(float v) noexcept { return std::nearbyint(v); }
inline double round_half_even(double v) noexcept { return std::nearbyint(v); }

/// Converts a float to an integer type, truncating toward zero; values beyond the range give
/// the nearest bound and NaN gives 0.
template <std::integral I, std::floating_point F>
constexpr I saturate(F v) noexcept {
    if (v != v) return I{0};
    constexpr F lo = static_cast<F>(std::numeric_limits<I>::min());
    // The maximum as a float may round up past the range; compare against the next power of two.
    constexpr F hi_excl = static_cast<F>(std::numeric_limits<I>::max() / 2 + 1) * F(2);
    if (v <= lo) return std::numeric_limits<I>::min();
    if (v >= hi_excl) return std::numeric_limits<I>::max();
    return static_cast<I>(v);
}

/// Rounds half away from zero, then converts with saturation (NaN gives 0).
template <std::integral I, std::floating_point F>
constexpr I round_saturate(F v) noexcept {
    return saturate<I>(round_half_away(v));
}

/// v limited to lo..hi; a NaN v stays NaN.
inline float clamp_keep_nan(float v, float lo, float hi) noexcept {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

/// Stops the program over bounds out of order or NaN: "min > max, or either was NaN. min = {},
/// max = {}", each bound as its shortest decimal text. Builds the text on the stack, so the
/// audio thread may reach it.
[[noreturn]] void range_fault(float min, float max) noexcept;
[[noreturn]] void range_fault(double min, double max) noexcept;

/// v limited to lo..hi (a NaN v stays NaN); bounds out of order or NaN stop the program
/// through range_fault.
template <std::floating_point F>
F clamp_checked(F v, F lo, F hi) noexcept {
    if (!(lo <= hi)) [[unlikely]]
        range_fault(lo, hi);
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace skeinframe::num
