/*
 * Computes a real FFT of power-of-two length n as a complex FFT of n/2 points on the interleaved
 * buffer, followed by a split pass. `make` precomputes the bit-reversal order, the per-stage
 * twiddles and the split factors once. `forward` and `inverse` bundle pointers to these tables
 * into `FftTables` and transform the buffer in place. The vector kernel runs only when `Plain` is
 * not asked for and the processor reported AVX2 and FMA at load.
 */
#include "qtz_free_dsp/fft.hpp"

#include <bit>
#include <cmath>
#include <numbers>
#include <string>

#include "fft_kernels.hpp"
#include "skeinframe_base/fatal.hpp"

namespace qtz_free_dsp {

namespace {

// Read once, when the library loads: no guarded first use on the audio thread.
const bool AVX2_FMA = detail::fft_cpu_has_avx2_fma();

bool use_vector(FftKernel kernel) noexcept { return kernel != FftKernel::Plain && AVX2_FMA; }

}  // namespace

bool fft_avx2_fma_available() noexcept { return AVX2_FMA; }

RealPackedFft RealPackedFft::make(std::size_t n) {
    if (n < 4 || !std::has_single_bit(n)) {
        skeinframe::fatal("n must be a power of 2 and >= 4, got " + std::to_string(n));
    }
    RealPackedFft f;
    f.n_ = n;
    f.half_ = n / 2;
    f.stages_ = static_cast<std::size_t>(std::countr_zero(f.half_));

    f.bitrev_.resize(f.half_);
    for (std::size_t i = 0; i < f.half_; ++i) {
        std::size_t r = 0;
        // For half_ 4 (stages_ 2), this reverses the two low bits, giving the order 0, 2, 1, 3.
        for (std::size_t b = 0; b < f.stages_; ++b) r |= ((i >> b) & 1u) << (f.stages_ - 1 - b);
        f.bitrev_[i] = r;
    }

    f.offsets_.assign(f.stages_ + 1, 0);
    f.twiddles_.reserve(2 * f.half_ - 2);
    for (std::size_t s = 1; s <= f.stages_; ++s) {
        // Stage s holds 2^(s−1) complex factors, which is 2^s floats, so it starts after 2^s − 2
        // floats. For n 8, the offsets are 0, 0 and 2, with six floats in all, matching the
        // reserve.
        f.offsets_[s] = (std::size_t{1} << s) - 2;
        const std::size_t span = std::size_t{1} << s;
        for (std::size_t h = 0; h < span / 2; ++h) {
            const double angle = -2.0 * std::numbers::pi * static_cast<double>(h) / static_cast<double>(span);
            f.twiddles_.push_back(static_cast<float>(std::cos(angle)));
            f.twiddles_.push_back(static_cast<float>(std::sin(angle)));
        }
    }

    f.post_.resize(n);
    for (std::size_t k = 0; k < f.half_; ++k) {
        // Split factors exp(−2πik/n) for k < half_, stored as (cos, sin) pairs at 2k and 2k + 1.
        const double angle = -2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
        f.post_[2 * k] = static_cast<float>(std::cos(angle));
        f.post_[2 * k + 1] = static_cast<float>(std::sin(angle));
    }
    return f;
}

void RealPackedFft::forward(std::span<float> buffer, FftKernel kernel) const noexcept {
    if (buffer.size() != n_) skeinframe::fatal("buf length must equal n");
    const detail::FftTables t{bitrev_.data(), twiddles_.data(), offsets_.data(), post_.data(), half_, stages_};
    if (use_vector(kernel)) detail::forward_avx2(t, buffer.data());
    else detail::forward_plain(t, buffer.data());
}

void RealPackedFft::inverse(std::span<float> buffer, FftKernel kernel) const noexcept {
    if (buffer.size() != n_) skeinframe::fatal("freq length must equal n");
    const detail::FftTables t{bitrev_.data(), twiddles_.data(), offsets_.data(), post_.data(), half_, stages_};
    if (use_vector(kernel)) detail::inverse_avx2(t, buffer.data());
    else detail::inverse_plain(t, buffer.data());
}

}  // namespace qtz_free_dsp
