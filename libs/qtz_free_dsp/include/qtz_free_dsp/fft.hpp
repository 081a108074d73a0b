#pragma once
// The real FFT: n real samples (n a power of two, at least 4) become, in place, the n/2 + 1
// complex bins of their spectrum in a packed layout of n floats, and back.
//
// Packed layout: [0] the real DC bin X[0], [1] the real Nyquist bin X[n/2], [2k], [2k + 1] the
// real and imaginary parts of X[k] for k = 1 .. n/2 - 1, with X[k] = sum_j x[j] e^(-2 pi i jk/n)
// (not normalised). The n reals are treated as n/2 complex numbers, run through a radix-2
// complex transform of size n/2 and split into the real signal's spectrum.
//
// Built once per size, read-only afterwards: one transform may serve several threads at once.
// `forward` and `inverse` allocate nothing, so they may run on the audio thread.

#include <cstddef>
#include <span>
#include <vector>

namespace qtz_free_dsp {

/// Which butterfly kernel runs. `Best` is the 256-bit AVX2 + FMA kernel where the processor has
/// both (read once), else the plain one; `Avx2Fma` falls back to `Plain` where it is missing.
/// The kernels agree up to rounding.
enum class FftKernel { Best, Plain, Avx2Fma };

/// True where this processor runs the AVX2 + FMA kernel.
bool fft_avx2_fma_available() noexcept;

class RealPackedFft {
public:
    /// The transform for size n; n below 4 or not a power of two stops the program.
    static RealPackedFft make(std::size_t n);

    /// n real samples in, the packed spectrum out; a buffer of any other length stops the program.
    void forward(std::span<float> buffer, FftKernel kernel = FftKernel::Best) const noexcept;
    /// A packed spectrum in, n real samples out (the inverse of `forward`, scaled back by 1/n
    /// overall); a buffer of any other length stops the program.
    void inverse(std::span<float> buffer, FftKernel kernel = FftKernel::Best) const noexcept;

    std::size_t n() const noexcept { return n_; }
    /// n/2, the size of the complex core.
    std::size_t half() const noexcept { return half_; }
    /// log2(n/2), the number of butterfly stages.
    std::size_t stages() const noexcept { return stages_; }
    /// Entry i is i with its log2(n/2) low bits reversed.
    std::span<const std::size_t> bitrev() const noexcept { return bitrev_; }
    /// The butterfly factors (cos, sin of -2 pi h / 2^s) of every stage s, one stage after the other.
    std::span<const float> twiddles() const noexcept { return twiddles_; }
    /// Where stage s starts in `twiddles`, in floats: 0 for s = 0, 2^s - 2 otherwise.
    std::span<const std::size_t> offsets() const noexcept { return offsets_; }
    /// The split step's factors W^k = e^(-2 pi i k / n) for k = 0 .. n/2 - 1, as (cos, sin) pairs.
    std::span<const float> post() const noexcept { return post_; }

private:
    RealPackedFft() = default;

    std::vector<std::size_t> bitrev_;
    std::vector<float> twiddles_;
    std::vector<std::size_t> offsets_;
    std::vector<float> post_;
    std::size_t n_ = 0;
    std::size_t half_ = 0;
    std::size_t stages_ = 0;
};

}  // namespace qtz_free_dsp
