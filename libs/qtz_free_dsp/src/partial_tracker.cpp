#include "qtz_free_dsp/partial_tracker.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "skeinframe_base/numeric.hpp"

namespace qtz_free_dsp {

namespace tracker {

double cubic_root(double y_m1, double y0, double y1, double y2) noexcept {
    // No crossing to locate between equal samples (and no line to start from).
    if (y1 == y0) return 0.0;
    const double c1 = y1 - y_m1 / 3.0 - y0 / 2.0 - y2 / 6.0;
    const double c2 = (y_m1 + y1) / 2.0 - y0;
    const double c3 = (y0 - y1) / 2.0 + (y2 - y_m1) / 6.0;
    double t = -y0 / (y1 - y0);
    for (int step = 0; step < 3; ++step) {
        const double slope = c1 + 2.0 * c2 * t + 3.0 * c3 * t * t;
        if (std::fabs(slope) < 1e-30) break;
        const double p = y0 + c1 * t + c2 * t * t + c3 * t * t * t;
        t = std::clamp(t - p / slope, 0.0, 1.0);
    }
    // The first guess is not limited, and may be the answer when the cubic is flat there.
    return t > 0.0 ? std::min(t, 1.0) : 0.0;
}

}  // namespace tracker

namespace {

// Measured frequencies further than this factor from the target are taken for another partial.
constexpr double RANGE = 4.0;
// Below this smoothed input power (-120 dB) the input is taken for silence: the estimate holds.
constexpr double SILENCE = 1e-12;

}  // namespace

PartialTracker PartialTracker::make(double sample_rate) noexcept {
    PartialTracker t;
    t.sample_rate_ = sample_rate;
    t.resonator_ = Resonator::make(sample_rate, 1000.0);
    t.smoothing_ = 1.0 - std::exp(-1.0 / (0.05 * sample_rate));
    return t;
}

void PartialTracker::start(double frequency, double damping) noexcept {
    active_ = true;
    target_ = frequency;
    estimate_ = frequency;
    resonator_.set(skeinframe::num::clamp_checked(frequency, 1.0, 0.45 * sample_rate_), damping);
    resonator_.clear();
    last_crossing_ = 0.0;
    cycle_peak_ = 0.0;
    input_peak_ = 0.0;
    measured_ = 0.0;
    deviation_ = 0.0;
    slope_ = 0.0;
    clock_ = 0;
    crossings_ = 0;
}

void PartialTracker::snap(double frequency) noexcept {
    target_ = frequency;
    resonator_.set_frequency(frequency);
    crossings_ = 0;
}

double PartialTracker::track(double x) noexcept {
    input_power_ += smoothing_ * (x * x - input_power_);
    if (!active_) return estimate_;
    const double y = resonator_.process(x);
    output_power_ += smoothing_ * (y * y - output_power_);
    cycle_peak_ = std::max(cycle_peak_, std::fabs(y));
    input_peak_ = std::max(input_peak_, std::fabs(x));
    ++clock_;

    // y3_, y2_, y1_, y are four consecutive outputs: a rising crossing between y2_ and y1_.
    if (clock_ >= 4 && y2_ <= 0.0 && y1_ > 0.0) {
        // A cycle counts when it swung past the output's RMS level (not a ripple near zero) and
        // the input drove it: a resonator left ringing on its own swings at its damped
        // frequency, not the partial's, while its input stays below k times its swing.
        const bool driven = input_peak_ >= 0.5 * resonator_.k * cycle_peak_;
        if (input_power_ > SILENCE && cycle_peak_ * cycle_peak_ > output_power_ && driven) {
            const double at = static_cast<double>(clock_ - 3) + tracker::cubic_root(y3_, y2_, y1_, y);
            if (crossings_ > 0) {
                const double period = at - last_crossing_;
                const double f = sample_rate_ / period;
                if (f > target_ / RANGE && f < target_ * RANGE && f <= 0.45 * sample_rate_) {
                    measured_ = f;
                    const double share = std::min(1.0, smoothing_ * period);
                    deviation_ += share * (std::fabs(f - estimate_) / estimate_ - deviation_);
                    // Ahead of the estimate by the smoothing's lag on a glide.
                    resonator_.set_frequency(estimate_ + slope_ / smoothing_);
                }
            }
            last_crossing_ = at;
            if (crossings_ < std::numeric_limits<std::uint32_t>::max()) ++crossings_;
        } else {
            // The next period must not span the cycle left out.
            crossings_ = 0;
        }
        cycle_peak_ = 0.0;
        input_peak_ = 0.0;
    }
    y3_ = y2_;
    y2_ = y1_;
    y1_ = y;

    if (measured_ > 0.0) {
        const double before = estimate_;
        estimate_ += smoothing_ * (measured_ - estimate_);
        slope_ += smoothing_ * ((estimate_ - before) - slope_);
    }
    return estimate_;
}

}  // namespace qtz_free_dsp
