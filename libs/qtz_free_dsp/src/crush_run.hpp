#pragma once
// One run of the crush and the dry/wet mix over a stretch of samples, several lanes at a time,
// with the operations of Prepared::crush and of the chain's mix in their order: every result is
// bit for bit what the per-sample formulas give.

#include <cstddef>

#include "qtz_free_dsp/crush.hpp"

namespace qtz_free_dsp::detail {

/// What one run computes, for i < n:
///   y = crush(x[i] - centre[i], g) + centre[i]   (without a centre: y = crush(x[i], g))
///   out[j][i] = out[j][i] × (1 - mix) + y × mix   for each output j (out holds the dry samples)
/// with g = gain[i] (or `gain_value` when there is no gain list) and mix = mix_start + mix_step × (k0 + i).
/// x may be one of the outputs.
struct CrushJob {
    const float* x = nullptr;
    const float* centre = nullptr;
    const float* gain = nullptr;
    float gain_value = 1.0f;
    float mix_start = 1.0f;
    float mix_step = 0.0f;
    std::size_t k0 = 1;                  ///< the control block's sample number (1..32) of the first sample
    float* out[2] = {nullptr, nullptr};  ///< one or two outputs; the second may be null
    std::size_t n = 0;
};

/// The lane forms: four lanes (every x86-64 processor), eight (AVX2) and sixteen (AVX-512 on the
/// processors that run it at full clock). All give the same bits.
enum class Lanes { Four, Eight, Sixteen };

/// Whether this build and processor run a form.
bool lanes_available(Lanes form) noexcept;
/// The widest form this build and processor run: the one crush_mix takes.
Lanes widest_lanes() noexcept;

/// Runs one job through the quantiser p, in the widest form this processor has.
void crush_mix(const crush::Prepared& p, const CrushJob& job) noexcept;
/// The same in a given form; false (and nothing done) where it is not available.
bool crush_mix_in(Lanes form, const crush::Prepared& p, const CrushJob& job) noexcept;

/// out[i] = power(x[i], y) for i < n (power.hpp) in a lane form as the crush runs it; false (and
/// nothing done) where the form is not available.
bool power_in(Lanes form, const float* x, std::size_t n, float y, float* out) noexcept;

}  // namespace qtz_free_dsp::detail
