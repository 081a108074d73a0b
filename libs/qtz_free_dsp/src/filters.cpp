/*
 * Trapezoidal state-variable filter sections and the filters built from them. A Section turns a
 * cutoff and a damping into three coefficients and keeps two integrator states, giving low, band
 * and high outputs per sample. Svf wraps one section with damping 1/q. Crossover runs three
 * sections at one frequency with damping SQRT2: the first splits the input, the second low-passes
 * its low output and the third high-passes its high output. ThreeBand chains two crossovers and
 * passes the low band through an allpass. Resonator is the same filter in double precision, read
 * at its band output.
 */
#include "qtz_free_dsp/filters.hpp"

#include <cmath>
#include <numbers>

#include "skeinframe_base/numeric.hpp"

namespace qtz_free_dsp {

namespace {

// A damping of SQRT2 is a q of 1/SQRT2, the Butterworth setting for each section.
constexpr float SQRT2 = 1.4142135f;

// A cutoff limited to 1 .. share x the sample rate; a NaN cutoff takes the lower limit, so
// that it can't poison the coefficients and through them every later state.
template <class F>
F limited_cutoff(F cutoff, F share, F sample_rate) noexcept {
    // For example, a cutoff of 30000 at 48000 with share 0.49 becomes 23520.
    return skeinframe::num::clamp_checked(std::isnan(cutoff) ? F(1) : cutoff, F(1), share * sample_rate);
}

// The coefficients of one section from its prewarped gain and damping.
template <class F>
void coefficients(F g, F k, F& a1, F& a2, F& a3) noexcept {
    // With g = 1 and k = SQRT2, a1 = 1 / 3.414 = 0.293.
    a1 = F(1) / ((k + g) * g + F(1));
    a2 = g * a1;
    a3 = g * a2;
}

template <class F>
struct LowBand {
    F low, band;
};

// One sample of the trapezoidal state-variable filter.
template <class F>
LowBand<F> step(F& s1, F& s2, F a1, F a2, F a3, F x) noexcept {
    // s1 and s2 are the integrator states; each is updated as 2v - s, the trapezoidal rule.
    const F v3 = x - s2;
    const F v1 = a1 * s1 + a2 * v3;
    const F v2 = s2 + a2 * s1 + a3 * v3;
    s1 = F(2) * v1 - s1;
    s2 = F(2) * v2 - s2;
    return {v2, v1};
}

}  // namespace

void Section::tune(float cutoff, float damping, float sample_rate) noexcept {
    const float f = limited_cutoff(cutoff, 0.49f, sample_rate);
    // The tangent prewarps the cutoff so the digital response meets it exactly; at f = sample_rate
    // / 4, g = 1.
    const float g = std::tan(3.1415927f * f / sample_rate);
    k = damping;
    coefficients(g, k, a1, a2, a3);
}

SvfOut Section::process(float x) noexcept {
    const LowBand<float> o = step(s1, s2, a1, a2, a3, x);
    // The high output is what is left of x after the damped band and the low output.
    return {o.low, o.band, x - k * o.band - o.low};
}

Svf Svf::make(float cutoff, float q, float sample_rate) noexcept {
    Svf svf;
    svf.set(cutoff, q, sample_rate);
    return svf;
}

void Svf::set(float cutoff, float q, float sample_rate) noexcept { section.tune(cutoff, 1.0f / q, sample_rate); }

Crossover Crossover::make(float frequency, float sample_rate) noexcept {
    Crossover c;
    c.sample_rate = sample_rate;
    c.set_frequency(frequency);
    return c;
}

void Crossover::set_frequency(float frequency) noexcept {
    for (Section& s : sections) s.tune(frequency, SQRT2, sample_rate);
}

CrossoverOut Crossover::process(float x) noexcept {
    const SvfOut split = sections[0].process(x);
    return {sections[1].process(split.low).low, sections[2].process(split.high).high};
}

ThreeBand ThreeBand::make(float low, float high, float sample_rate) noexcept {
    ThreeBand t;
    t.sample_rate = sample_rate;
    // The splits' sample rates must be set before set_frequencies, which reads them.
    t.low_split.sample_rate = sample_rate;
    t.high_split.sample_rate = sample_rate;
    t.set_frequencies(low, high);
    return t;
}

void ThreeBand::set_frequencies(float low, float high) noexcept {
    const float lo = limited_cutoff(low, 0.49f, sample_rate);
    // The high split is raised to at least twice the low one, but the limit can still bring it
    // below that near 0.49 of the rate.
    const float hi = limited_cutoff(skeinframe::num::max_nan(high, 2.0f * lo), 0.49f, sample_rate);
    low_split.set_frequency(lo);
    high_split.set_frequency(hi);
    // The allpass is tuned like the high split, so the low band gets the same phase turn as the
    // two upper bands.
    allpass.tune(hi, SQRT2, sample_rate);
}

ThreeBandOut ThreeBand::process(float x) noexcept {
    const CrossoverOut first = low_split.process(x);
    const CrossoverOut rest = high_split.process(first.high);
    const SvfOut a = allpass.process(first.low);
    // low - k band + high equals x - 2k band: an allpass of the low band.
    return {a.low - allpass.k * a.band + a.high, rest.low, rest.high};
}

Resonator Resonator::make(double sample_rate, double frequency) noexcept {
    Resonator r;
    r.sample_rate = sample_rate;
    r.set(frequency, 1.0);
    return r;
}

void Resonator::set_frequency(double f) noexcept { set(f, k); }

void Resonator::set(double f, double damping) noexcept {
    // The double-precision path keeps cutoffs below 0.45 of the rate rather than 0.49.
    frequency = limited_cutoff(f, 0.45, sample_rate);
    g = std::tan(std::numbers::pi * frequency / sample_rate);
    k = damping;
    coefficients(g, k, a1, a2, a3);
}

void Resonator::clear() noexcept {
    s1 = 0.0;
    s2 = 0.0;
}

double Resonator::process(double x) noexcept { return step(s1, s2, a1, a2, a3, x).band; }

// The state energy is divided by g*g + 1.
double Resonator::energy() const noexcept { return (s1 * s1 + s2 * s2) / (g * g + 1.0); }

double Resonator::holding_damping(std::size_t cycles, double amplitude, double max_rate, double f,
                                  double limit) const noexcept {
    const double w = 2.0 * std::numbers::pi * skeinframe::num::max_nan(frequency, f) / sample_rate;
    // With cycles = 10 and w = 0.1, the rate is 0.5 / 1 = 0.5, unless max_rate is lower.
    const double rate = skeinframe::num::min_nan(0.5 / (static_cast<double>(cycles) * w), max_rate);
    // The result is 0 when the energy equals amplitude squared, positive above that and no lower
    // than -rate.
    return skeinframe::num::clamp_checked(rate * (energy() / (amplitude * amplitude) - 1.0), -rate, limit);
}

}  // namespace qtz_free_dsp
