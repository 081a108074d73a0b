#pragma once
// The reference for the power's accuracy: the correctly rounded float of x^y, and what counts as
// misrounded. Shared by the unit tests and bench/power_bench's check over every float of a range.

#include <quadmath.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace power_reference {

/// x^y rounded once to float, for x > 0 and a finite y: powl (64 significant bits, within a few
/// units of 2^-64) rounded to the nearest float. Where that value lies within 2^-60 of the
/// midpoint between two floats, it cannot tell which way x^y rounds: quad precision (powq, 113
/// bits) settles it, an exact midpoint going to the even float. `near` tells such inputs.
inline float correctly_rounded(float x, float y, bool* near = nullptr) {
    if (near) *near = false;
    const long double r = powl(static_cast<long double>(x), static_cast<long double>(y));
    const float f = static_cast<float>(r);
    if (static_cast<long double>(f) == r || !std::isfinite(f) || f == 0.0f) return f;
    const float g = std::nextafter(f, r > f ? std::numeric_limits<float>::infinity() : 0.0f);
    const long double mid = (static_cast<long double>(f) + static_cast<long double>(g)) / 2;  // exact
    if (fabsl(r - mid) > ldexpl(fabsl(r), -60)) return f;
    if (near) *near = true;
    const __float128 q = powq(static_cast<__float128>(x), static_cast<__float128>(y));
    const __float128 m = (static_cast<__float128>(f) + static_cast<__float128>(g)) / 2;
    const float lo = f < g ? f : g, hi = f < g ? g : f;
    if (q == m) return (std::bit_cast<std::uint32_t>(lo) & 1) == 0 ? lo : hi;
    return q > m ? hi : lo;
}

/// How many floats apart two non-negative floats are (infinity counts as the float after the
/// largest); NaNs are apart by the maximum unless both are NaN.
inline std::uint32_t ulps_apart(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : UINT32_MAX;
    const auto ia = std::bit_cast<std::uint32_t>(a), ib = std::bit_cast<std::uint32_t>(b);
    return ia > ib ? ia - ib : ib - ia;
}

}  // namespace power_reference
