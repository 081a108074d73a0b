#pragma once
// The quantiser's single-precision power x^y: 2^(y log2 x) in double precision from tables and
// polynomials, rounded once to float, so the result is the correctly rounded x^y on all but a
// vanishing share of inputs (those within about 2^-50 of a midpoint between two floats), and
// never a unit in the last place off. The scalar form here and the lane form of crush_lanes.inc
// run the same operations (power_core.inc) and give the same bits.
//
// Domain: x >= 0 (0, subnormals, 1, infinity) or NaN, any y. As the C library's powf: x^1 = x,
// x^0 = 1 (NaN too), 1^y = 1 (NaN too); 0^y is 0 for y > 0 and infinity for y < 0; infinity^y
// is infinity for y > 0 and 0 for y < 0; a NaN x or y gives NaN otherwise; an infinite y gives
// 0, 1 or infinity as |x| is below, at or above 1 (the other way round for -infinity). y = 2
// is x * x, exact before its one rounding. A negative x is taken as powf takes it for a y that
// is not whole: -0 as 0, -infinity as infinity, any other as NaN (for a whole y powf differs).
// Under denormals-are-zero a subnormal x counts as 0; under flush-to-zero a subnormal result
// is 0, in both forms alike.

#include <cstdint>

namespace qtz_free_dsp::detail {

/// The tables and polynomials of both forms.
namespace power_table {
#include "power_tables.inc"
}  // namespace power_table

/// x^y in single precision, as above.
float power(float x, float y) noexcept;

/// Whether y takes the general path (finite, not 0, 1 or 2); the other exponents are settled
/// without it.
inline bool general_exponent(float y) noexcept { return y - y == 0.0f && y != 0.0f && y != 1.0f && y != 2.0f; }

/// x^y for an exponent y that is not general, and for any y where x is not a positive finite
/// number (or counts as 0): what both forms answer outside the general path.
float power_special(float x, float y) noexcept;

}  // namespace qtz_free_dsp::detail
