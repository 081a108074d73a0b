/*
 * Checks RealPackedFft, a real-input transform packed into n floats: DC at [0], Nyquist at [1],
 * and bin k as real and imaginary at [2k], [2k+1]. Forward results are compared with a
 * double-precision direct DFT under a bound that grows with log2 n. Other tests cover inverse
 * after forward, energy, pure tones, agreement between kernels, table layout, and fatal size and
 * length errors. Each comparison runs every kernel from kernels(), so the vector kernel is checked
 * only on processors that have it.
 */
#include "qtz_free_dsp/fft.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using qtz_free_dsp::FftKernel;
using qtz_free_dsp::RealPackedFft;

namespace {

constexpr double EPS = 5.9604644775390625e-8;  // 2^-24, the float rounding unit
// Sizes double from 4 up to 2^20, so each power of two in that range is tried.
constexpr std::size_t LARGEST = std::size_t{1} << 20;

// The kernels to check: the plain one everywhere, the vector one where this processor has it.
std::vector<FftKernel> kernels() {
    std::vector<FftKernel> k{FftKernel::Plain};
    if (qtz_free_dsp::fft_avx2_fma_available()) k.push_back(FftKernel::Avx2Fma);
    return k;
}

// Labels each failure with its kernel and size.
std::string name(FftKernel k, std::size_t n) {
    return std::string(k == FftKernel::Plain ? "plain" : "avx2+fma") + " n=" + std::to_string(n);
}

// Uniform noise in -1 .. 1 from a fixed seed, so failures repeat from run to run.
std::vector<float> noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (float& v : x) v = u(rng);
    return x;
}

// Bin k of the packed layout as a complex number (DC and Nyquist are real).
std::complex<double> bin(const std::vector<float>& packed, std::size_t k) {
    // For n = 8, half is 4: bin 2 is read from [4], [5], and bin 4 is the real Nyquist value at
    // [1].
    const std::size_t half = packed.size() / 2;
    if (k == 0) return {packed[0], 0.0};
    if (k == half) return {packed[1], 0.0};
    return {packed[2 * k], packed[2 * k + 1]};
}

// The direct DFT of one bin in double precision, from a table of e^(-2 pi i m / n) (n a power of two).
std::complex<double> direct(const std::vector<float>& x, const std::vector<std::complex<double>>& roots,
                            std::size_t k) {
    const std::size_t n = x.size();
    double re = 0.0, im = 0.0;
    // m tracks j·k mod n without a multiplication, masking because n is a power of two. For n = 8
    // and k = 3, m runs 0, 3, 6, 1, 4 …
    for (std::size_t j = 0, m = 0; j < n; ++j, m = (m + k) & (n - 1)) {
        re += static_cast<double>(x[j]) * roots[m].real();
        im += static_cast<double>(x[j]) * roots[m].imag();
    }
    return {re, im};
}

double norm2(const std::vector<float>& x) {
    double s = 0.0;
    for (float v : x) s += static_cast<double>(v) * v;
    return std::sqrt(s);
}

}  // namespace

// Every bin against a direct DFT up to 4096 points; beyond, the edges and a spread of bins.
// The bound grows as log2 n: |error| <= 2 eps log2(n) |x|.
TEST(RealPackedFft, ForwardMatchesADirectDftAtEverySize) {
    for (std::size_t n = 4; n <= LARGEST; n *= 2) {
        const RealPackedFft fft = RealPackedFft::make(n);
        const std::vector<float> x = noise(n, static_cast<unsigned>(n));
        std::vector<std::complex<double>> roots(n);
        for (std::size_t m = 0; m < n; ++m)
            roots[m] = std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(m) / static_cast<double>(n));
        std::vector<std::size_t> bins;
        const std::size_t half = n / 2;
        // Above 4096 points, bins are spread with a step of half/61. For n = 8192 that is a step
        // of 67, giving 62 bins from 0 to 4087. The edges 1, half/2, half-1 and half are added
        // explicitly.
        const std::size_t step = n <= 4096 ? 1 : half / 61;
        for (std::size_t k = 0; k <= half; k += step) bins.push_back(k);
        for (std::size_t k : {std::size_t{1}, half / 2, half - 1, half}) bins.push_back(k);
        std::vector<std::complex<double>> expected;
        for (std::size_t k : bins) expected.push_back(direct(x, roots, k));
        // The bound scales with the signal norm; for n = 1024 it is 2·2^-24·10·‖x‖.
        const double bound = 2.0 * EPS * std::log2(static_cast<double>(n)) * norm2(x);
        for (FftKernel kernel : kernels()) {
            std::vector<float> b = x;
            fft.forward(b, kernel);
            double worst = 0.0;
            for (std::size_t i = 0; i < bins.size(); ++i)
                worst = std::max(worst, std::abs(bin(b, bins[i]) - expected[i]));
            EXPECT_LE(worst, bound) << name(kernel, n);
        }
    }
}

TEST(RealPackedFft, InverseUndoesForwardWithinRounding) {
    for (std::size_t n = 4; n <= LARGEST; n *= 2) {
        const RealPackedFft fft = RealPackedFft::make(n);
        const std::vector<float> x = noise(n, static_cast<unsigned>(3 * n));
        // The bound is absolute per sample, for example about 1.2e-6 at n = 1024. It needs no
        // division by n here, because inverse after forward is expected to return x itself.
        const double bound = 2.0 * EPS * std::log2(static_cast<double>(n));
        for (FftKernel kernel : kernels()) {
            std::vector<float> b = x;
            fft.forward(b, kernel);
            fft.inverse(b, kernel);
            double worst = 0.0;
            for (std::size_t j = 0; j < n; ++j) worst = std::max(worst, static_cast<double>(std::fabs(b[j] - x[j])));
            EXPECT_LE(worst, bound) << name(kernel, n);
        }
    }
}

// The energy of the signal equals that of its spectrum over n; the bins 1 .. n/2 - 1 count twice
// (their mirror images are not stored).
TEST(RealPackedFft, KeepsTheEnergyOfTheSignal) {
    // n grows by four, so only even powers of two are tried, up to 2^20.
    for (std::size_t n = 4; n <= LARGEST; n *= 4) {
        const RealPackedFft fft = RealPackedFft::make(n);
        const std::vector<float> x = noise(n, 11);
        const double energy = norm2(x) * norm2(x);
        for (FftKernel kernel : kernels()) {
            std::vector<float> b = x;
            fft.forward(b, kernel);
            double spectrum = static_cast<double>(b[0]) * b[0] + static_cast<double>(b[1]) * b[1];
            for (std::size_t k = 1; k < n / 2; ++k) spectrum += 2.0 * std::norm(bin(b, k));
            // The forward transform is unscaled, so the spectrum energy is n times the signal
            // energy. For eight samples of 0.75, the signal energy is 8 × 0.5625 = 4.5, and DC is
            // 6, with 6² / 8 = 4.5.
            spectrum /= static_cast<double>(n);
            EXPECT_NEAR(spectrum, energy, 4.0 * EPS * std::log2(static_cast<double>(n)) * energy) << name(kernel, n);
        }
    }
}

TEST(RealPackedFft, PureSignalsLandInTheirBins) {
    struct Case {
        std::string what;
        std::size_t n;
        std::vector<float> signal;
        std::vector<float> packed;
    };
    std::vector<Case> cases;
    // A constant lands entirely in DC as n times its value: 8 × 0.75 = 6.
    cases.push_back({"constant 0.75", 8, std::vector<float>(8, 0.75f), {6.0f, 0, 0, 0, 0, 0, 0, 0}});
    for (std::size_t n : {4u, 8u, 64u}) {
        Case c{"alternating", n, std::vector<float>(n), std::vector<float>(n, 0.0f)};
        for (std::size_t j = 0; j < n; ++j) c.signal[j] = j % 2 ? -1.0f : 1.0f;
        // Alternating ±1 puts all its energy at Nyquist, with value n, stored in [1].
        c.packed[1] = static_cast<float>(n);
        cases.push_back(c);
    }
    for (std::size_t k : {1u, 5u, 31u}) {
        const std::size_t n = 64;
        Case cosine{"cosine of " + std::to_string(k) + " cycles", n, std::vector<float>(n),
                    std::vector<float>(n, 0.0f)};
        Case sine{"sine of " + std::to_string(k) + " cycles", n, std::vector<float>(n), std::vector<float>(n, 0.0f)};
        for (std::size_t j = 0; j < n; ++j) {
            const double phase = 2.0 * std::numbers::pi * static_cast<double>(j * k) / static_cast<double>(n);
            cosine.signal[j] = static_cast<float>(std::cos(phase));
            sine.signal[j] = static_cast<float>(std::sin(phase));
        }
        // A cosine of k cycles gives a real bin k of n/2. A sine gives an imaginary part of -n/2,
        // from the e^(-i) sign of the forward transform.
        cosine.packed[2 * k] = n / 2.0f;
        sine.packed[2 * k + 1] = -(n / 2.0f);
        cases.push_back(cosine);
        cases.push_back(sine);
    }
    for (const Case& c : cases) {
        const RealPackedFft fft = RealPackedFft::make(c.n);
        for (FftKernel kernel : kernels()) {
            std::vector<float> b = c.signal;
            fft.forward(b, kernel);
            for (std::size_t i = 0; i < c.n; ++i) {
                // The tolerance grows with n because the exact values grow with n.
                EXPECT_NEAR(b[i], c.packed[i], 1e-5 * static_cast<double>(c.n))
                    << c.what << ", " << name(kernel, c.n) << ", float " << i;
            }
        }
    }
}

TEST(RealPackedFft, KernelsAgreeUpToRounding) {
    if (!qtz_free_dsp::fft_avx2_fma_available()) GTEST_SKIP() << "no AVX2 with FMA here";
    for (std::size_t n = 4; n <= 8192; n *= 2) {
        const RealPackedFft fft = RealPackedFft::make(n);
        const std::vector<float> x = noise(n, 5);
        std::vector<float> plain = x, vector = x;
        fft.forward(plain, FftKernel::Plain);
        fft.forward(vector, FftKernel::Avx2Fma);
        // The forward check uses the same norm-scaled bound as the direct DFT test. The inverse
        // uses a fixed absolute bound, four times the inverse test's.
        const double bound = 2.0 * EPS * std::log2(static_cast<double>(n)) * norm2(x);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_NEAR(plain[i], vector[i], bound) << "forward n=" << n << " float " << i;
        fft.inverse(plain, FftKernel::Plain);
        fft.inverse(vector, FftKernel::Avx2Fma);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_NEAR(plain[i], vector[i], 4.0 * EPS * std::log2(static_cast<double>(n)))
                << "inverse n=" << n << " float " << i;
    }
}

TEST(RealPackedFft, TablesHoldTheFactorsOfEveryStage) {
    // 16 points run as an 8-point complex transform in 3 stages. bitrev reverses 3-bit indices, so
    // 1 (001) goes to 4 (100).
    const RealPackedFft fft = RealPackedFft::make(16);
    EXPECT_EQ(fft.n(), 16u);
    EXPECT_EQ(fft.half(), 8u);
    EXPECT_EQ(fft.stages(), 3u);
    EXPECT_EQ(std::vector<std::size_t>(fft.bitrev().begin(), fft.bitrev().end()),
              (std::vector<std::size_t>{0, 4, 2, 6, 1, 5, 3, 7}));
    // Stage s holds 2^(s-1) cos/sin pairs starting at offsets[s]: 2, 4 and 8 floats at 0, 2 and 6,
    // which makes 14 in all.
    EXPECT_EQ(std::vector<std::size_t>(fft.offsets().begin(), fft.offsets().end()),
              (std::vector<std::size_t>{0, 0, 2, 6}));
    ASSERT_EQ(fft.twiddles().size(), 14u);
    ASSERT_EQ(fft.post().size(), 16u);
    // Stage s, position h: cos, sin of -2 pi h / 2^s.
    for (std::size_t s = 1; s <= 3; ++s) {
        for (std::size_t h = 0; h < (std::size_t{1} << (s - 1)); ++h) {
            const double angle =
                -2.0 * std::numbers::pi * static_cast<double>(h) / static_cast<double>(std::size_t{1} << s);
            EXPECT_EQ(fft.twiddles()[fft.offsets()[s] + 2 * h], static_cast<float>(std::cos(angle))) << s << "/" << h;
            EXPECT_EQ(fft.twiddles()[fft.offsets()[s] + 2 * h + 1], static_cast<float>(std::sin(angle)))
                << s << "/" << h;
        }
    }
    // post holds half = 8 cos/sin pairs of -2πk/16, which makes 16 floats.
    for (std::size_t k = 0; k < 8; ++k) {
        const double angle = -2.0 * std::numbers::pi * static_cast<double>(k) / 16.0;
        EXPECT_EQ(fft.post()[2 * k], static_cast<float>(std::cos(angle))) << k;
        EXPECT_EQ(fft.post()[2 * k + 1], static_cast<float>(std::sin(angle))) << k;
    }
}

TEST(RealPackedFftDeath, SizesAndBufferLengthsOutsideTheTransformStopTheProgram) {
    // 6 is not a power of two, while 2 and 0 are below the minimum of 4.
    for (std::size_t n : {6u, 2u, 0u}) {
        EXPECT_DEATH((void)RealPackedFft::make(n), "n must be a power of 2 and >= 4, got " + std::to_string(n) + "\n");
    }
    const RealPackedFft fft = RealPackedFft::make(8);
    std::vector<float> short_buffer(4), long_buffer(16);
    for (FftKernel kernel : kernels()) {
        // For n = 8, a 4-float buffer to forward and a 16-float buffer to inverse each stop the
        // program, for every kernel present.
        EXPECT_DEATH(fft.forward(short_buffer, kernel), "buf length must equal n");
        EXPECT_DEATH(fft.inverse(long_buffer, kernel), "freq length must equal n");
    }
}
