#pragma once
// Selections written as one comparison each, so that the per-sample code and its lane-wise
// form pick the same operand in every case (NaN, and +0 against -0, where std::fmax leaves the
// choice open).

namespace qtz_free_dsp::detail {

/// v when v > lo, else lo (so lo for a NaN v).
inline float at_least(float v, float lo) noexcept { return v > lo ? v : lo; }
/// v when v < hi, else hi (so hi for a NaN v).
inline float at_most(float v, float hi) noexcept { return v < hi ? v : hi; }
/// v limited to lo..hi; lo for a NaN v.
inline float limit(float v, float lo, float hi) noexcept { return at_most(at_least(v, lo), hi); }

}  // namespace qtz_free_dsp::detail
