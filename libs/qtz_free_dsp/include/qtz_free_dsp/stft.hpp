#pragma once
// Short-time Fourier analysis: every `hop` input samples, the packed spectrum (layout of
// fft.hpp) of the newest `window` samples under a periodic Hann window, kept in a ring of
// frames. Window sizes run from 128 up to a largest size fixed when the analysis is made; the
// window and hop may change at any time within the limits fixed then, which starts afresh.
//
// Owned by one thread. Everything is allocated by `make`; `configure`, `restart`, `analyse` and
// `latest` allocate nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "qtz_free_dsp/fft.hpp"

namespace qtz_free_dsp {

/// One analysis frame, as `Stft::latest` gives it and the peak detector takes it.
struct Frame {
    std::span<const float> data;  ///< the packed spectrum of the frame's window, `len` floats
    std::size_t len = 0;          ///< the window size
    std::uint64_t index = 0;      ///< frame number since the last (re)start, from 0
    std::uint64_t position = 0;   ///< samples taken since the last (re)start when the frame completed
};

class Stft {
public:
    /// The smallest window size.
    static constexpr std::size_t SMALLEST = 128;

    /// An analysis for windows up to `largest` (a power of two, at least 128; else the program
    /// stops) with at most `max_overlap` frames per window, set to `window` and `hop`.
    static Stft make(std::size_t largest, std::size_t max_overlap, std::size_t window, std::size_t hop);

    /// Sets the window size and the hop, then restarts. A window that is not a power of two
    /// from 128 to `largest`, or a hop that is 0, does not divide the window or divides it more
    /// than max_overlap times, stops the program.
    void configure(std::size_t window, std::size_t hop) noexcept;
    /// Forgets every frame and every sample taken; window and hop stay.
    void restart() noexcept;

    /// Takes input samples. Every `hop` samples a frame completes: the newest `window` samples
    /// (zeros before the first since the restart) times the Hann window, transformed. Answers
    /// how many frames completed.
    std::size_t analyse(std::span<const float> samples) noexcept;

    /// The newest frame; none until one has completed since the last (re)start.
    std::optional<Frame> latest() const noexcept;

    std::size_t largest() const noexcept { return largest_; }
    /// max_overlap + 1 (at most largest + 1): the ring's room in frames of the largest window.
    std::size_t slots() const noexcept { return slots_; }
    std::size_t window() const noexcept { return window_; }
    std::size_t hop() const noexcept { return hop_; }
    /// Samples taken since the last frame completed (0 after a (re)start).
    std::size_t pos() const noexcept { return pos_; }
    /// Frames completed since the last (re)start.
    std::size_t done() const noexcept { return done_; }
    /// One transform per window size, smallest first.
    std::span<const RealPackedFft> ffts() const noexcept { return ffts_; }
    /// The Hann windows of every size, smallest first; size w starts at w - 128.
    std::span<const float> windows() const noexcept { return windows_; }
    /// The frame ring: slot s holds `window` floats from s * `window`.
    std::span<const float> frames() const noexcept { return frames_; }

    /// "Stft { window: .., hop: .., pos: .., done: .., .. }".
    std::string debug_text() const;

private:
    Stft() = default;
    void complete_frame() noexcept;

    std::vector<RealPackedFft> ffts_;
    std::vector<float> windows_;
    std::vector<float> frames_;
    std::vector<float> input_;  // the newest `largest` samples, a ring written at `at_`
    std::size_t largest_ = 0;
    std::size_t max_overlap_ = 0;
    std::size_t slots_ = 0;
    std::size_t window_ = 0;
    std::size_t hop_ = 0;
    std::size_t pos_ = 0;
    std::size_t done_ = 0;
    std::size_t at_ = 0;
};

}  // namespace qtz_free_dsp
