#pragma once
// A peak detector fed frame after frame by a short-time Fourier analysis (stft.hpp). It smooths
// the power spectrum over time, keeps only peaks shaped like a Hann-windowed sinusoid, refines
// their frequency from the phase advance between consecutive frames when those overlap by at
// least three quarters, and gives each peak a confidence from 0 to 1.
//
// Owned by one thread. Every list is sized by `make` for the largest window; `set_window`,
// `restart` and `detect` allocate nothing.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "qtz_free_dsp/stft.hpp"

namespace qtz_free_dsp {

/// One peak the detector found.
struct DetectedPeak {
    float frequency = 0.0f;   ///< Hz
    float amplitude = 0.0f;   ///< the estimated sinusoid amplitude, linear
    float confidence = 0.0f;  ///< 0..1: how well the peak's shape and level fit a sinusoid
};

class PeakDetector {
public:
    /// A detector for windows up to `largest` samples, set to that window, with nothing seen.
    static PeakDetector make(std::size_t largest);

    /// Changes the window and forgets the history; a window beyond the largest stops the program.
    void set_window(std::size_t window) noexcept;
    /// Forgets the history, keeping the window.
    void restart() noexcept;
    /// Analyses one frame; a frame with fewer floats than the window stops the program. The
    /// first frame after a (re)start only primes the history.
    void detect(const Frame& frame, float sample_rate) noexcept;

    /// The last frame's peaks, in order of rising bin.
    std::span<const DetectedPeak> peaks() const noexcept { return {peaks_.data(), count_}; }
    /// The power of each bin below window / 2, smoothed over frames.
    std::span<const float> smoothed_power() const noexcept { return {smoothed_.data(), window_ / 2}; }
    /// The mean smoothed power of bins 1 .. window/2 - 1 after the last frame.
    float mean() const noexcept { return mean_; }
    std::size_t window() const noexcept { return window_; }
    /// How far above the mean power a peak must stand, in dB; 0 unless set.
    float threshold_db() const noexcept { return threshold_db_; }
    void set_threshold_db(float db) noexcept { threshold_db_ = db; }

private:
    PeakDetector() = default;

    bool has_previous_ = false;
    std::uint64_t previous_position_ = 0;
    std::vector<float> magnitudes_;    // largest / 2: |X[k]| of the current frame
    std::vector<float> smoothed_;      // largest / 2: |X[k]|^2 smoothed over frames
    std::vector<float> previous_;      // largest: the previous frame's packed spectrum
    std::vector<DetectedPeak> peaks_;  // largest / 4; the first count_ are valid
    std::size_t count_ = 0;
    std::size_t window_ = 0;
    float mean_ = 0.0f;
    float threshold_db_ = 0.0f;
};

}  // namespace qtz_free_dsp
