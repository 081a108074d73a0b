#pragma once
// The real FFT's two kernels: plain arithmetic, and 256-bit vectors with fused multiply-add.
// Both run the same steps on the same tables; the split step and the scaling are bit for bit
// the same in both, the butterflies agree up to rounding (fused products round once).

#include <cstddef>

namespace qtz_free_dsp::detail {

/// The transform's tables, borrowed from a RealPackedFft.
struct FftTables {
    const std::size_t* bitrev;
    const float* twiddles;
    const std::size_t* offsets;
    const float* post;
    std::size_t half;    ///< N, the complex size
    std::size_t stages;  ///< log2 N
};

/// Whether the processor and the operating system run AVX2 and FMA instructions.
bool fft_cpu_has_avx2_fma() noexcept;

void forward_plain(const FftTables& t, float* buffer) noexcept;
void inverse_plain(const FftTables& t, float* buffer) noexcept;
/// Only where fft_cpu_has_avx2_fma() holds.
void forward_avx2(const FftTables& t, float* buffer) noexcept;
void inverse_avx2(const FftTables& t, float* buffer) noexcept;

}  // namespace qtz_free_dsp::detail
