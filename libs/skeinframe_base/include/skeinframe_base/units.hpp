#pragma once
// Unit conversions between what a front panel shows and what a signal path uses, each written
// once in single precision: every caller gets the same bits.

#include <cmath>

#include "skeinframe_base/numeric.hpp"

namespace skeinframe::units {

/// The linear gain of a level in decibels: 10^(db / 20).
inline float db_to_gain(float db) noexcept { return std::pow(10.0f, db / 20.0f); }
/// The level in decibels of a linear gain: 20 log10(gain); 0 gives -inf.
inline float gain_to_db(float gain) noexcept { return 20.0f * std::log10(gain); }

/// A percentage as a fraction: percent × 0.01 (which rounds differently from percent / 100).
constexpr float percent_to_fraction(float percent) noexcept { return percent * 0.01f; }

/// Milliseconds as seconds: ms × 0.001 (which rounds differently from ms / 1000).
constexpr float ms_to_seconds(float ms) noexcept { return ms * 0.001f; }

/// 10^exponent.
inline float power_of_ten(float exponent) noexcept { return std::pow(10.0f, exponent); }

/// power_of_ten's inverse over positive values: log10 of x, with x at least 0.000001 (a NaN x
/// as 0.000001).
inline float log10_floored(float x) noexcept { return std::log10(num::max_nan(x, 0.000001f)); }

}  // namespace skeinframe::units
