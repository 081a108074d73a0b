#pragma once
// Crushing a run of samples through one Prepared, several lanes at a time, with the operations
// of Prepared::crush in the same order: each result is bit for bit what Prepared::crush gives.

#include <cstddef>

#include "qtz_free_dsp/crush.hpp"

namespace qtz_free_dsp::detail {

/// The most samples one call takes.
inline constexpr std::size_t CRUSH_RUN_MAX = 64;

/// y[i] = p.crush(x[i], gain[i]) for i < n (n at most CRUSH_RUN_MAX; y may be x).
void crush_run(const crush::Prepared& p, const float* x, const float* gain, float* y, std::size_t n) noexcept;
/// y[i] = p.crush(x[i], gain) for i < n (n at most CRUSH_RUN_MAX; y may be x).
void crush_run(const crush::Prepared& p, const float* x, float gain, float* y, std::size_t n) noexcept;

}  // namespace qtz_free_dsp::detail
