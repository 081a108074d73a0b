/*
 * Tests the spectral peak finders and PeakDetector on packed real spectra. Helpers build either a
 * Hann-windowed spectrum of a sum of sines through RealPackedFft, or a spectrum with chosen real
 * bins set. spectrum::peaks and peaks_between are checked for frequency, amplitude, ordering and
 * empty or ill-formed input. The detector tests feed frames from an Stft or hand-built Frame
 * values, because detect works from consecutive frames: the first frame after make or restart only
 * primes it, and frames that overlap enough let it take the frequency from the phase advance.
 * Oversized windows and short frames must abort.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <vector>

#include "qtz_free_dsp/fft.hpp"
#include "qtz_free_dsp/peak_detector.hpp"
#include "qtz_free_dsp/spectrum.hpp"
#include "qtz_free_dsp/stft.hpp"

using qtz_free_dsp::DetectedPeak;
using qtz_free_dsp::Frame;
using qtz_free_dsp::PeakDetector;
using qtz_free_dsp::RealPackedFft;
using qtz_free_dsp::Stft;
using qtz_free_dsp::spectrum::Peak;

namespace {

constexpr float RATE = 48000.0f;

// A sine given by frequency, amplitude and phase in radians at time zero.
struct Sine {
    double frequency;  // Hz
    double amplitude;
    double phase = 0.0;
};

double sum_at(const std::vector<Sine>& sines, double t) {
    double v = 0.0;
    for (const Sine& s : sines) v += s.amplitude * std::sin(2.0 * std::numbers::pi * s.frequency * t + s.phase);
    return v;
}

// The packed spectrum of n samples of a sum of sines from sample `start`, under a periodic Hann window.
std::vector<float> windowed_spectrum(const std::vector<Sine>& sines, std::size_t n, std::size_t start = 0) {
    // The window divides by n, not n - 1: it is periodic, so a sine exactly on a bin falls on that
    // bin and its two neighbours only.
    std::vector<float> x(n);
    for (std::size_t j = 0; j < n; ++j) {
        const double hann =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(n));
        x[j] = static_cast<float>(hann * sum_at(sines, static_cast<double>(start + j) / RATE));
    }
    // forward replaces x with the packed spectrum: bin k's real part at 2k and its imaginary part
    // at 2k + 1, as lines and the magnitude lambda in this file read it.
    RealPackedFft::make(n).forward(x);
    return x;
}

// A spectrum that is zero but for real bins of the given magnitudes.
std::vector<float> lines(std::size_t n, const std::vector<std::pair<std::size_t, float>>& bins) {
    std::vector<float> s(n, 0.0f);
    // Only the real slot of each listed bin is set; all other bins stay zero.
    for (const auto& [k, magnitude] : bins) s[2 * k] = magnitude;
    return s;
}

// Bin spacing in Hz, e.g. 46.875 for n = 1024.
double bin_width(std::size_t n) { return RATE / static_cast<double>(n); }

}  // namespace

TEST(SpectrumPeaks, AHannSineOnABinIsOnePeakAtItsAmplitude) {
    const std::size_t n = 1024;
    // Ten bins is 468.75 Hz: a sine exactly on bin 10.
    const std::vector<float> s = windowed_spectrum({{10 * bin_width(n), 0.5}}, n);
    std::vector<Peak> out(4);
    ASSERT_EQ(qtz_free_dsp::spectrum::peaks(s, out, RATE, 0.0f), 1u);
    EXPECT_NEAR(out[0].frequency, 10 * bin_width(n), 1e-3);
    EXPECT_NEAR(out[0].amplitude, 0.5, 1e-5);
}

TEST(SpectrumPeaks, ASumOfSinesGivesEachSineLoudestFirst) {
    const std::size_t n = 4096;
    // 10 dB above the mean power keeps the four sines and none of their side lobes.
    const std::vector<Sine> sines{{440.0, 0.2, 0.3}, {1234.5, 0.6, 1.0}, {3003.3, 0.1, 2.0}, {9876.0, 0.35, 0.1}};
    const std::vector<float> s = windowed_spectrum(sines, n);
    std::vector<Peak> out(8);
    ASSERT_EQ(qtz_free_dsp::spectrum::peaks(s, out, RATE, 10.0f), 4u);
    // Amplitudes 0.6, 0.35, 0.2 and 0.1 put the sines in the order 1, 3, 0, 2.
    const std::size_t loudest_first[] = {1, 3, 0, 2};
    for (std::size_t i = 0; i < 4; ++i) {
        const Sine& want = sines[loudest_first[i]];
        EXPECT_NEAR(out[i].frequency, want.frequency, 0.1 * bin_width(n)) << i;
        EXPECT_NEAR(out[i].amplitude, want.amplitude, 0.04 * want.amplitude)
            << i;  // the parabola is worst half a bin off
    }

    // A band keeps only the peaks inside it: 1000 Hz up to 3003.3 Hz's bin (exclusive).
    ASSERT_EQ(qtz_free_dsp::spectrum::peaks_between(s, out, RATE, 1000.0f,
                                                    3003.3f - 2.0f * static_cast<float>(bin_width(n)), 10.0f),
              1u);
    EXPECT_NEAR(out[0].frequency, 1234.5, 0.1 * bin_width(n));
}

TEST(SpectrumPeaks, AFullListKeepsTheLoudestAndEqualPeaksInOrderOfFrequency) {
    const std::size_t n = 256;
    // A Hann-windowed sine of amplitude A on a bin has magnitude A n / 4, half the window's sum of
    // n / 2, so 64 reads as 1 for n = 256.
    const float scale = static_cast<float>(n) / 4.0f;  // a magnitude of scale reads as amplitude 1
    struct Case {
        std::string what;
        std::vector<float> amplitudes;  // at bins 10, 20, 30
        std::vector<Peak> expected;
    };
    const double b = bin_width(n);
    // out holds two peaks, so of three lines the quietest is dropped, and equal amplitudes keep
    // the two lowest frequencies.
    const Case cases[] = {
        {"1, 3, 2", {1, 3, 2}, {{static_cast<float>(20 * b), 3}, {static_cast<float>(30 * b), 2}}},
        {"equal", {2, 2, 2}, {{static_cast<float>(10 * b), 2}, {static_cast<float>(20 * b), 2}}},
        {"rising", {1, 2, 3}, {{static_cast<float>(30 * b), 3}, {static_cast<float>(20 * b), 2}}},
        {"falling", {3, 2, 1}, {{static_cast<float>(10 * b), 3}, {static_cast<float>(20 * b), 2}}},
    };
    for (const Case& c : cases) {
        const std::vector<float> s =
            lines(n, {{10, c.amplitudes[0] * scale}, {20, c.amplitudes[1] * scale}, {30, c.amplitudes[2] * scale}});
        std::vector<Peak> out(2);
        ASSERT_EQ(qtz_free_dsp::spectrum::peaks(s, out, RATE, 0.0f), 2u) << c.what;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(out[i].frequency, c.expected[i].frequency) << c.what << " " << i;
            EXPECT_FLOAT_EQ(out[i].amplitude, c.expected[i].amplitude) << c.what << " " << i;
        }
    }
}

TEST(SpectrumPeaks, AFlatTopCountsOnceAtItsLeftEnd) {
    // Equal bins 40 and 41 give one peak, placed above bin 40 and no further than half way to bin
    // 41.
    const std::vector<float> s = lines(256, {{40, 100.0f}, {41, 100.0f}});
    std::vector<Peak> out(4);
    ASSERT_EQ(qtz_free_dsp::spectrum::peaks(s, out, RATE, 0.0f), 1u);
    EXPECT_GT(out[0].frequency, 40 * bin_width(256));
    EXPECT_LE(out[0].frequency, 40.5 * bin_width(256));
}

TEST(SpectrumPeaks, EmptyBandsAndListsFindNothing) {
    const std::vector<float> s = windowed_spectrum({{1000.0, 0.5}}, 1024);
    std::vector<Peak> out(4);
    std::vector<Peak> none;
    // A low edge above the high edge, an empty output list, a spectrum of only bin 0 and NaN edges
    // each give 0.
    EXPECT_EQ(qtz_free_dsp::spectrum::peaks_between(s, out, RATE, 2000.0f, 500.0f, 0.0f), 0u);
    EXPECT_EQ(qtz_free_dsp::spectrum::peaks(s, none, RATE, 0.0f), 0u);
    EXPECT_EQ(qtz_free_dsp::spectrum::peaks(std::span(s).first(2), out, RATE, 0.0f), 0u);
    EXPECT_EQ(qtz_free_dsp::spectrum::peaks_between(s, out, RATE, NAN, NAN, 0.0f), 0u);
    // A negative or NaN low edge starts at bin 1.
    EXPECT_EQ(qtz_free_dsp::spectrum::peaks_between(s, out, RATE, -5.0f, RATE, 0.0f), 1u);
    EXPECT_EQ(qtz_free_dsp::spectrum::peaks_between(s, out, RATE, NAN, RATE, 0.0f), 1u);
}

namespace {

// Runs a sum of sines through an analysis and a detector; answers the last frame's peaks.
std::vector<DetectedPeak> detect_sines(const std::vector<Sine>& sines, std::size_t window, std::size_t hop,
                                       std::size_t frames) {
    Stft stft = Stft::make(window, 8, window, hop);
    PeakDetector detector = PeakDetector::make(window);
    std::vector<float> x(hop);
    // window / hop hops fill the first window, and the loop runs frames hops more, e.g. 4 + 6 = 10
    // hops for 2048 and 512.
    for (std::size_t f = 0; f < frames + window / hop; ++f) {
        for (std::size_t j = 0; j < hop; ++j)
            x[j] = static_cast<float>(sum_at(sines, static_cast<double>(f * hop + j) / RATE));
        // detect runs on each frame that analyse reports once the first full window is in (f + 1 ≥
        // 4 here); *latest() is the newest frame.
        if (stft.analyse(x) != 0 && f + 1 >= window / hop) detector.detect(*stft.latest(), RATE);
    }
    return {detector.peaks().begin(), detector.peaks().end()};
}

}  // namespace

TEST(PeakDetector, FindsEverySineOfASumWithItsFrequencyFromThePhaseAdvance) {
    const std::vector<Sine> sines{{440.0, 0.2}, {1234.5, 0.6}, {3003.3, 0.05}, {9876.0, 0.35}};
    // A 2048-point window at hop 512, with six frames detected.
    const std::vector<DetectedPeak> found = detect_sines(sines, 2048, 512, 6);
    ASSERT_EQ(found.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // The peaks come back in the sines' order of frequency, each within 1% of a bin, about
        // 0.23 Hz.
        EXPECT_NEAR(found[i].frequency, sines[i].frequency, 0.01 * bin_width(2048)) << i;
        EXPECT_NEAR(found[i].amplitude, sines[i].amplitude, 0.02 * sines[i].amplitude) << i;
        EXPECT_LE(found[i].confidence, 1.0f) << i;
    }
    // The loud sines stand 12 dB or more above the mean power; the faint one only about 5 dB.
    EXPECT_GT(found[0].confidence, 0.9f);
    EXPECT_GT(found[1].confidence, 0.9f);
    EXPECT_GT(found[3].confidence, 0.9f);
    EXPECT_GT(found[2].confidence, 0.2f);
    EXPECT_LT(found[2].confidence, 0.6f);
}

TEST(PeakDetector, TheFirstFrameAfterARestartOnlyPrimesIt) {
    const std::size_t n = 1024;
    const std::vector<float> s = windowed_spectrum({{1500.0, 0.5}}, n);
    PeakDetector d = PeakDetector::make(n);
    for (int round = 0; round < 2; ++round) {
        // The first frame after make only primes the detector; its power average takes 0.8 of this
        // frame.
        d.detect(Frame{s, n, 0, 0}, RATE);
        EXPECT_TRUE(d.peaks().empty()) << round;
        // 0.8 of the frame's power after one frame.
        EXPECT_FLOAT_EQ(d.smoothed_power()[1], 0.8f * qtz_free_dsp::spectrum::power(s, 1));
        // 1500 Hz over 256 samples is exactly 8 cycles, so the same spectrum is consistent with a
        // frame 256 samples later.
        d.detect(Frame{s, n, 1, 256}, RATE);
        ASSERT_EQ(d.peaks().size(), 1u) << round;
        EXPECT_NEAR(d.peaks()[0].frequency, 1500.0, 0.05 * bin_width(n));
        // restart clears the peaks, and the second round shows that the next frame again only
        // primes.
        d.restart();
        EXPECT_TRUE(d.peaks().empty());
    }
}

// Frames 256 apart overlap by three quarters of 1024: the frequency comes from the phase. 300
// apart they do not, and it comes from the ratio of the neighbouring magnitudes.
TEST(PeakDetector, FramesOverlappingLessThanThreeQuartersUseTheMagnitudesAlone) {
    const std::size_t n = 1024;
    const Sine sine{1000.7, 0.5};
    // k is the nearest bin: 1000.7 / 46.875 ≈ 21.35, so bin 21.
    const double k = std::floor(sine.frequency / bin_width(n) + 0.5);
    for (std::size_t hop : {256u, 300u}) {
        const std::vector<float> first = windowed_spectrum({sine}, n, 0);
        // The second spectrum starts hop samples later, the same difference its Frame's last field
        // carries.
        const std::vector<float> second = windowed_spectrum({sine}, n, hop);
        PeakDetector d = PeakDetector::make(n);
        d.detect(Frame{first, n, 0, 1000}, RATE);
        d.detect(Frame{second, n, 1, 1000 + hop}, RATE);
        ASSERT_EQ(d.peaks().size(), 1u) << hop;
        const auto mag = [&](double bin) {
            const auto b = static_cast<std::size_t>(bin);
            return std::hypot(static_cast<double>(second[2 * b]), static_cast<double>(second[2 * b + 1]));
        };
        // r is the larger neighbour over the peak bin; (2r - 1) / (r + 1) is the Hann window's
        // offset from the bin toward that neighbour, e.g. r = 0.5 gives 0 and r = 1 gives half a
        // bin.
        const double r = std::max(mag(k - 1), mag(k + 1)) / mag(k);
        const double offset = (2.0 * r - 1.0) / (r + 1.0) * (mag(k - 1) < mag(k + 1) ? 1.0 : -1.0);
        // At hop 256 the frequency must be nearly exact; at 300 it must match the magnitude
        // formula to 0.001 bin.
        if (hop == 256) {
            EXPECT_NEAR(d.peaks()[0].frequency, sine.frequency, 0.002 * bin_width(n));
        } else {
            EXPECT_NEAR(d.peaks()[0].frequency, (k + offset) * bin_width(n), 1e-3 * bin_width(n));
        }
        EXPECT_NEAR(d.peaks()[0].amplitude, 0.5, 0.01);
    }
}

TEST(PeakDetector, NoiseLikePeaksFailTheShapeCheck) {
    // A lone line with silent neighbours is no Hann-windowed sinusoid.
    const std::size_t n = 256;
    // Bins 30 and 60 stand alone with zero neighbours.
    const std::vector<float> s = lines(n, {{30, 1000.0f}, {60, 500.0f}});
    PeakDetector d = PeakDetector::make(n);
    d.detect(Frame{s, n, 0, 0}, RATE);
    // A second frame, so the detector is past priming.
    d.detect(Frame{s, n, 1, 64}, RATE);
    EXPECT_TRUE(d.peaks().empty());
}

TEST(PeakDetectorDeath, WindowsBeyondTheBuffersAndShortFramesStopTheProgram) {
    PeakDetector d = PeakDetector::make(1024);
    // make(1024) sized the buffers for a 1024 window.
    EXPECT_DEATH(d.set_window(2048), "window 2048 is over the detector's\n");
    // Half of 1025 fits, but the previous frame would not.
    EXPECT_DEATH(d.set_window(1025), "window 1025 is over the detector's\n");
    // A smaller window is accepted.
    d.set_window(512);
    const std::vector<float> s(256, 0.0f);
    // A 256-float frame cannot hold the spectrum of a 512 window.
    EXPECT_DEATH(d.detect(Frame{s, 256, 0, 0}, RATE),
                 "a frame of 256 floats is shorter than the detector's window 512\n");
}
