#pragma once
// Follows the frequency of one partial of a signal. A resonator (filters.hpp) tuned near the
// partial isolates it; the rising zero crossings of its band output, located between samples
// by the cubic through four samples, give the partial's period; the frequency estimate follows
// the measured periods through a one-pole smoothing of 50 ms, and the resonator is retuned to
// the estimate (ahead of it by the smoothing's lag while the partial glides).
//
// Owned by one thread; nothing is allocated, so `track` may run on the audio thread.

#include <cstdint>

#include "qtz_free_dsp/filters.hpp"

namespace qtz_free_dsp {

namespace tracker {

/// Where the signal through four consecutive samples y_m1, y0, y1, y2 crosses zero between y0
/// and y1, as a fraction 0..1 of the step from y0 to y1: the straight line's crossing refined
/// by up to three Newton steps on the cubic through the four. 0 when y0 equals y1.
double cubic_root(double y_m1, double y0, double y1, double y2) noexcept;

}  // namespace tracker

class PartialTracker {
public:
    /// A tracker at a sample rate, not started, its resonator at 1000 Hz (at most 0.45 of the
    /// rate) with k = 1. A rate too low for any resonator stops the program.
    static PartialTracker make(double sample_rate) noexcept;

    /// Starts following a partial at a frequency: target and estimate become that frequency,
    /// the resonator is retuned there with k = damping and silenced, the tracking state cleared.
    void start(double frequency, double damping) noexcept;
    /// Moves the target and the resonator to a frequency, keeping the resonator's states and
    /// the estimate; the periods measured before no longer count.
    void snap(double frequency) noexcept;

    /// Takes one input sample; answers the frequency estimate. Before `start` the estimate stays.
    double track(double x) noexcept;

    double sample_rate() const noexcept { return sample_rate_; }
    const Resonator& resonator() const noexcept { return resonator_; }
    double target() const noexcept { return target_; }
    double estimate() const noexcept { return estimate_; }
    /// The one-pole coefficient per sample: 1 - e^(-1 / (0.05 x rate)).
    double smoothing() const noexcept { return smoothing_; }
    bool active() const noexcept { return active_; }
    /// How far the measured frequencies stray from the estimate, relative and smoothed: near 0
    /// for a steady partial.
    double deviation() const noexcept { return deviation_; }

private:
    PartialTracker() = default;

    // Cleared by start:
    double last_crossing_ = 0.0;  // time of the last rising crossing counted, samples since start
    double cycle_peak_ = 0.0;     // the largest |band output| since the last crossing
    double sample_rate_ = 0.0;
    Resonator resonator_;
    // Kept by start (they describe the signal, or are read only once refilled after a start):
    double y1_ = 0.0;  // the last three band outputs, newest first; read from the 4th sample after start
    double y2_ = 0.0;
    double y3_ = 0.0;
    double input_power_ = 0.0;   // input power, smoothed
    double output_power_ = 0.0;  // band output power, smoothed
    double target_ = 1000.0;
    // Cleared by start:
    double input_peak_ = 0.0;  // the largest |input| since the last crossing
    double measured_ = 0.0;    // the frequency of the last period accepted, Hz (0: none yet)
    double deviation_ = 0.0;
    double estimate_ = 1000.0;
    double slope_ = 0.0;  // the estimate's smoothed change per sample, Hz
    double smoothing_ = 0.0;
    std::uint64_t clock_ = 0;      // band outputs since start
    std::uint32_t crossings_ = 0;  // crossings counted since start or snap
    bool active_ = false;
};

}  // namespace qtz_free_dsp
