/*
 * Computes the scalar single-precision power. power_special settles the exponents 0, 1 and 2, the
 * infinite or NaN exponents, and every x that is not a positive finite number. For any other case,
 * power calls power_split from the included core to turn x into the three values power_core takes.
 * It then runs power_core once and rounds its double result to float. The namespace one defines
 * the lane operations that core expects, each over a single value.
 */
#include "power.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qtz_free_dsp::detail {

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// The one-lane form of power_core.inc.
namespace one {
using FL = float;
using IL = std::int32_t;
using UL = std::uint32_t;
using D = double;
using U = std::uint64_t;
// With one lane, a splat is the value itself, the bit casts reinterpret it, and the lookups read
// one table entry.
inline IL splat_i(std::int32_t v) { return v; }
inline D splat_d(double v) { return v; }
inline IL as_int(FL v) { return std::bit_cast<IL>(v); }
inline FL as_float(IL v) { return std::bit_cast<FL>(v); }
inline U as_bits(D v) { return std::bit_cast<U>(v); }
inline D as_double(U v) { return std::bit_cast<D>(v); }
template <class J>
inline D lookup(const double* table, J index) {
    return table[index];
}
template <class J>
inline void lookup_pair(const double (*table)[2], J index, D& first, D& second) {
    first = table[index][0];
    second = table[index][1];
}
inline D at_least_d(D v, double lo) { return v > lo ? v : lo; }
inline D at_most_d(D v, double hi) { return v < hi ? v : hi; }
#include "power_core.inc"
}  // namespace one

}  // namespace

float power_special(float x, float y) noexcept {
    // The exponents 1 and 2 are checked before x is examined, so they hold for any x; (-3)^2 gives
    // 9.
    if (y == 1.0f) return x;
    if (y == 2.0f) return x * x;
    if (y == 0.0f || x == 1.0f) return 1.0f;
    if (std::isnan(y)) return NOT_A_NUMBER;
    if (std::isinf(y)) {
        const float ax = std::fabs(x);
        if (std::isnan(x)) return NOT_A_NUMBER;
        if (ax == 1.0f) return 1.0f;
        // For example, 0.5 to +infinity is 0, and 0.5 to -infinity is infinity.
        return (ax < 1.0f) == (y > 0.0f) ? 0.0f : INF;
    }
    // A finite general y and an x that is not a positive finite number.
    if (x == 0.0f) return y > 0.0f ? 0.0f : INF;
    if (std::fabs(x) == INF) return y > 0.0f ? INF : 0.0f;
    return NOT_A_NUMBER;  // negative or NaN
}

float power(float x, float y) noexcept {
    // The negated comparison also sends a NaN x to power_special.
    if (!general_exponent(y) || !(x > 0.0f && x < INF)) return power_special(x, y);
    float z;
    std::int32_t k, j;
    one::power_split(x, z, k, j);
    // The core works on arrays of lanes, so each value is passed as a one-element array.
    const double zd[1] = {z}, kd[1] = {static_cast<double>(k)};
    const std::int32_t jd[1] = {j};
    double r[1];
    one::power_core(zd, kd, jd, static_cast<double>(y), r);
    return static_cast<float>(r[0]);
}

}  // namespace qtz_free_dsp::detail
