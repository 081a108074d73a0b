/*
 * Finds spectral peaks in successive frames of a packed real spectrum taken with a Hann window.
 * For each bin, detect keeps a magnitude, a power smoothed across frames, and the previous frame
 * whole for phase. A peak must be a five-bin local maximum. It must also be louder than a fixed
 * floor and stand a threshold above the previous frame's mean smoothed power. Its shape must match
 * the Hann kernel. The offset from the neighbours' ratio places it, and the phase advance refines
 * it when frames overlap closely. restart, also run by set_window, clears this history.
 */
#include "qtz_free_dsp/peak_detector.hpp"

#include <algorithm>
#include <cmath>

#include "qtz_free_dsp/spectrum.hpp"
#include "skeinframe_base/units.hpp"
#include "stop_text.hpp"

namespace qtz_free_dsp {

namespace {

constexpr float PI = 3.1415927f;

// The Hann window's kernel: the magnitude of a Hann-windowed sinusoid x bins off its centre,
// relative to the centre.
float hann_kernel(float x) noexcept {
    // Both points are removable singularities of the formula: the limit at 0 is 1 and at ±1 is
    // 0.5.
    if (std::fabs(x) < 0.000001f) return 1.0f;
    if (std::fabs(std::fabs(x) - 1.0f) < 0.0001f) return 0.5f;
    return std::sin(PI * x) / (PI * x) / (1.0f - x * x);
}

}  // namespace

PeakDetector PeakDetector::make(std::size_t largest) {
    PeakDetector d;
    // Strict maxima leave at most one peak in every other bin, so largest / 4 slots are allotted.
    d.magnitudes_.assign(largest / 2, 0.0f);
    d.smoothed_.assign(largest / 2, 0.0f);
    d.previous_.assign(largest, 0.0f);
    d.peaks_.assign(largest / 4, DetectedPeak{});
    d.window_ = largest;
    return d;
}

void PeakDetector::set_window(std::size_t window) noexcept {
    // The previous frame is kept whole, so the window must fit the largest, not only its half.
    if (window / 2 > magnitudes_.size() || window > previous_.size()) {
        (detail::StopText{} << "window " << window << " is over the detector's").stop();
    }
    window_ = window;
    // History built at another window size would not line up with the new bins.
    restart();
}

void PeakDetector::restart() noexcept {
    std::fill(magnitudes_.begin(), magnitudes_.end(), 0.0f);
    std::fill(smoothed_.begin(), smoothed_.end(), 0.0f);
    std::fill(previous_.begin(), previous_.end(), 0.0f);
    has_previous_ = false;
    mean_ = 0.0f;
    count_ = 0;
}

void PeakDetector::detect(const Frame& frame, float sample_rate) noexcept {
    const std::span<const float> s = frame.data;
    if (s.size() < window_) {
        (detail::StopText{} << "a frame of " << s.size() << " floats is shorter than the detector's window " << window_)
            .stop();
    }
    // The bins run from DC up to half - 1, so the Nyquist bin is never used.
    const std::size_t bins = window_ / 2;

    float sum = 0.0f;
    for (std::size_t k = 0; k < bins; ++k) {
        const float p = spectrum::power(s.first(window_), k);
        magnitudes_[k] = std::sqrt(p);
        // The smoothed power moves 0.8 of the way to this frame's power.
        smoothed_[k] += 0.8f * (p - smoothed_[k]);
        if (k >= 1) sum += smoothed_[k];
    }

    count_ = 0;
    const std::uint64_t p = frame.position;
    // Positions that go back (a restarted analysis) are never coherent.
    const bool coherent = has_previous_ && p > previous_position_ && (p - previous_position_) <= window_ / 4;
    const std::uint64_t hop = p - previous_position_;
    has_previous_ = true;
    previous_position_ = p;

    const float old_mean = mean_;
    // Windows below 4 have no bins between DC and Nyquist to average.
    mean_ = bins > 1 ? sum / static_cast<float>(bins - 1) : 0.0f;

    // The first frame after a restart has no mean yet and yields no peaks.
    if (old_mean > 0.0f && bins > 4) {
        const float b = sample_rate / static_cast<float>(window_);
        // A Hann-windowed sinusoid of amplitude A peaks at A * window / 4; at window 1024, quiet
        // is 0.256 and floor 0.0655.
        const float quiet = 0.001f * static_cast<float>(window_) / 4.0f;
        const float floor = quiet * quiet;  // the power of a sinusoid of amplitude 0.001
        const std::vector<float>& m = magnitudes_;
        // The range keeps k - 2 and k + 2 inside the bins.
        for (std::size_t k = 2; k + 3 <= bins; ++k) {
            // Strict on the left and loose on the right, so of two equal top bins only the lower
            // one counts.
            if (!(m[k] > 0.0f && m[k] > m[k - 1] && m[k] >= m[k + 1] && m[k] > m[k - 2] && m[k] >= m[k + 2])) continue;

            const float strongest = std::max({smoothed_[k - 1], smoothed_[k], smoothed_[k + 1]});
            if (floor > strongest) continue;
            const float snr = 10.0f * std::log10(strongest / old_mean);
            if (snr < threshold_db_) continue;

            const float r = std::max(m[k - 1], m[k + 1]) / m[k];
            // A ratio of 0.5 gives an offset of 0 and a ratio of 1 gives 0.5; ratios below 0.5 are
            // clamped to 0.
            const float offset = (2.0f * r - 1.0f) / (r + 1.0f);
            const float delta = std::clamp(offset, 0.0f, 0.5f);

            // The expected ratio of the far neighbour to the centre; at delta 0 it is 0.5.
            const float expected = hann_kernel(1.0f + delta) / hann_kernel(delta);
            const float observed = std::max(std::min(m[k - 1], m[k + 1]) / m[k], 1e-12f);
            const float mismatch_db = skeinframe::units::gain_to_db(observed / expected);
            // The shape weight stays 1 while the mismatch is within 1.5 dB and falls to 0 at 3 dB.
            const float shape = std::clamp(2.0f - std::fabs(mismatch_db) / 1.5f, 0.0f, 1.0f);
            if (shape <= 0.0f) continue;

            // Once the slots are full, later peaks, which lie higher in frequency, are not kept.
            if (count_ == peaks_.size()) break;

            const float signed_offset = m[k - 1] < m[k + 1] ? offset : -offset;
            const float kf = static_cast<float>(k);
            float at = kf + signed_offset;
            const float re = s[2 * k], im = s[2 * k + 1];
            const float pre = previous_[2 * k], pim = previous_[2 * k + 1];
            // The phase is used only when the previous bin's magnitude exceeds a quarter of the
            // current one.
            if (coherent && pre * pre + pim * pim > m[k] * m[k] / 16.0f) {
                // The phase advance over the hop, less that of bin k itself, wrapped to [-pi, pi).
                const float advance = std::atan2(im * pre - re * pim, re * pre + im * pim);
                const float h = static_cast<float>(hop);
                const float deviation = advance - 2.0f * PI * kf * h / static_cast<float>(window_);
                const float wrapped = deviation - 2.0f * PI * std::floor((deviation + PI) / (2.0f * PI));
                // For example, a window of 1024, a hop of 256 and a wrapped value of pi/4 move the
                // peak by 0.5 bin.
                at = kf + static_cast<float>(window_) * wrapped / (2.0f * PI * h);
            }
            peaks_[count_++] =
                DetectedPeak{at * b, 4.0f * m[k] / static_cast<float>(window_) / hann_kernel(signed_offset),
                             shape * std::min(1.0f, (snr - threshold_db_) / 12.0f)};
        }
    }

    // The whole window is kept so the next frame can compare phases.
    std::copy_n(s.begin(), window_, previous_.begin());
}

}  // namespace qtz_free_dsp
