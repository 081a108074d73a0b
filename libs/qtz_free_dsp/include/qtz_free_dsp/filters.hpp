#pragma once
// Filter sections, all of them the trapezoidal (topology-preserving) state-variable filter:
// prewarped gain g = tan(pi f / sample rate), damping k, coefficients a1 = 1 / ((k + g) g + 1),
// a2 = g a1, a3 = g a2, and two state values. Per sample, with v3 = x - s2:
//   v1 = a1 s1 + a2 v3 (band), v2 = s2 + a2 s1 + a3 v3 (low), high = x - k v1 - v2,
//   then s1 = 2 v1 - s1, s2 = 2 v2 - s2.
//
// Single-precision cutoffs are limited to 1 .. 0.49 x the sample rate, double-precision ones
// to 1 .. 0.45 x; a sample rate whose upper limit is below 1 (or NaN) stops the program. A NaN
// cutoff takes the lower limit. Building and retuning allocate nothing and keep the states, so
// a filter may be swept while it runs on the audio thread. Each filter is owned by one thread.

#include <cstddef>

namespace qtz_free_dsp {

/// The three outputs of a section for one sample.
struct SvfOut {
    float low = 0.0f;
    float band = 0.0f;  ///< peaks at 1 / k at the cutoff
    float high = 0.0f;
};

/// One single-precision section.
struct Section {
    float k = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float s1 = 0.0f;
    float s2 = 0.0f;

    /// Sets k and the coefficients for a cutoff (limited) at a sample rate, keeping the states.
    void tune(float cutoff, float damping, float sample_rate) noexcept;
    SvfOut process(float x) noexcept;
};

/// One section with a free cutoff and damping k = 1 / q.
struct Svf {
    Section section;

    static Svf make(float cutoff, float q, float sample_rate) noexcept;
    /// Retunes, keeping the states.
    void set(float cutoff, float q, float sample_rate) noexcept;
    SvfOut process(float x) noexcept { return section.process(x); }
};

/// The two bands of a crossover for one sample.
struct CrossoverOut {
    float low = 0.0f;
    float high = 0.0f;
};

/// A fourth-order (Linkwitz-Riley) band split from three Butterworth sections (k = sqrt 2) of
/// one cutoff: the first splits the input into its low and high outputs, the second low-passes
/// the low one, the third high-passes the high one. The two bands sum to an all-pass.
struct Crossover {
    Section sections[3];
    float sample_rate = 0.0f;

    static Crossover make(float frequency, float sample_rate) noexcept;
    /// Retunes all three sections at the stored sample rate, keeping the states.
    void set_frequency(float frequency) noexcept;
    CrossoverOut process(float x) noexcept;
};

/// The three bands of a three-band split for one sample.
struct ThreeBandOut {
    float low = 0.0f;
    float mid = 0.0f;
    float high = 0.0f;
};

/// A three-band split: the low crossover splits off the low band, the high crossover splits
/// the rest into mid and high, and the low band passes an all-pass section at the high
/// frequency (k = sqrt 2) so that the three bands sum to an all-pass. The high split lies at
/// least an octave above the low one.
struct ThreeBand {
    Section allpass;
    Crossover low_split;
    Crossover high_split;
    float sample_rate = 0.0f;

    static ThreeBand make(float low, float high, float sample_rate) noexcept;
    /// low' = low limited; high' = max(high, 2 low') limited; the states stay.
    void set_frequencies(float low, float high) noexcept;
    ThreeBandOut process(float x) noexcept;
};

/// One double-precision section used as a resonator: its band output rings at `frequency`
/// with a damping k that `holding_damping` helps adjust so that it holds an amplitude.
struct Resonator {
    double sample_rate = 0.0;
    double s1 = 0.0;
    double s2 = 0.0;
    double frequency = 0.0;
    double g = 0.0;
    double k = 1.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double a3 = 0.0;

    /// A resonator at a frequency (limited), k = 1, states 0.
    static Resonator make(double sample_rate, double frequency) noexcept;
    /// Retunes with the current k, keeping the states.
    void set_frequency(double frequency) noexcept;
    /// Retunes with a new k, keeping the states.
    void set(double frequency, double damping) noexcept;
    /// Both states to 0.
    void clear() noexcept;
    /// The band output for one sample (amplitude A / k for a sinusoid of amplitude A at `frequency`).
    double process(double x) noexcept;

    /// The squared amplitude the band output holds now: (s1^2 + s2^2) / (g^2 + 1).
    double energy() const noexcept;

    /// How to change k so that the band output holds `amplitude`: rate (energy / amplitude^2 - 1)
    /// limited to -rate .. limit, with rate = min(0.5 / (cycles w), max_rate) and w = 2 pi f /
    /// sample rate, f the higher of `frequency` and the given one. Positive means more damping.
    /// A limit below -rate stops the program.
    double holding_damping(std::size_t cycles, double amplitude, double max_rate, double frequency,
                           double limit) const noexcept;
};

}  // namespace qtz_free_dsp
