/*
 * Checks the filters against the analog prototypes they are prewarped from. measured_gain drives a
 * filter with a whole-cycle sine for one second to settle, then correlates a further second of
 * output with the input to get a complex gain. Its magnitude is compared with 1/D, Omega/D or
 * Omega^2/D, or with products of squared Butterworth responses. Further tests read the coefficient
 * and state fields directly: they check cutoff clamping, the crossover and three-band coefficient
 * rules, and that retuning leaves the s1 and s2 states alone. Others probe
 * Resonator::holding_damping case by case and expect sample rates too low for any cutoff to abort
 * with the clamp's message.
 */
#include "qtz_free_dsp/filters.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>

using qtz_free_dsp::Crossover;
using qtz_free_dsp::Resonator;
using qtz_free_dsp::Section;
using qtz_free_dsp::Svf;
using qtz_free_dsp::ThreeBand;

namespace {

// Every test runs at 48 kHz; RATE_F is the same rate for the float factories of Svf, Crossover and
// ThreeBand, while Resonator takes the double.
constexpr double RATE = 48000.0;
constexpr float RATE_F = 48000.0f;
// Whole-number frequencies: each makes whole cycles in one second, where the measurement runs.
constexpr double FREQUENCIES[] = {50.0, 300.0, 1000.0, 2500.0, 7000.0, 15000.0};

// The steady-state gain of a filter at frequency f, as a complex number: one second to settle,
// then one second of the output correlated with the input sinusoid.
template <class Step>
std::complex<double> measured_gain(double f, Step&& step) {
    // n is one second of samples: the first loop only advances the filter, so that its start-up
    // transient has decayed before anything is summed.
    const auto n = static_cast<std::size_t>(RATE);
    for (std::size_t i = 0; i < n; ++i) step(std::sin(2.0 * std::numbers::pi * f * static_cast<double>(i) / RATE));
    std::complex<double> sum = 0.0;
    // The second loop continues the sample index from n, so the input stays one continuous sine
    // across both seconds.
    for (std::size_t i = n; i < 2 * n; ++i) {
        const double phase = 2.0 * std::numbers::pi * f * static_cast<double>(i) / RATE;
        const double y = step(std::sin(phase));
        // For an output A sin(phase + phi), over whole cycles y sin(phase) averages to A cos(phi)
        // / 2 and y cos(phase) to A sin(phi) / 2, so the sum tends to n A e^(i phi) / 2.
        sum += y * std::complex<double>(std::sin(phase), std::cos(phase));
    }
    // Scaling by 2 / n leaves A e^(i phi): an output at half the input's size reads as magnitude
    // 0.5 whatever its phase.
    return 2.0 * sum / static_cast<double>(n);
}

// The analog prototype at the prewarped frequency: Omega = tan(pi f / rate) / tan(pi fc / rate),
// D = 1 - Omega^2 + i k Omega; the low, band and high outputs are 1 / D, Omega / D, Omega^2 / D
// in magnitude.
double omega(double f, double cutoff) {
    // The bilinear transform maps the digital frequency f onto the prototype's axis through tan(pi
    // f / rate); dividing by the cutoff's value puts the cutoff at Omega = 1, e.g. omega(1000,
    // 1000) is exactly 1.
    return std::tan(std::numbers::pi * f / RATE) / std::tan(std::numbers::pi * cutoff / RATE);
}
// At Omega = 1 the real part vanishes and |D| = k, so the low and high magnitudes there are both 1
// / k = q, 4 for the q = 4 case.
double denominator(double w, double k) { return std::abs(std::complex<double>(1.0 - w * w, k * w)); }

}  // namespace

TEST(Svf, LowBandAndHighMatchTheirAnalyticMagnitudes) {
    struct Case {
        float cutoff, q;
    };
    // Three tunings: q = 1/sqrt(2), a resonant q of 4 and an overdamped q of 0.5, each checked at
    // all six frequencies.
    for (const Case c : {Case{1000.0f, 0.70710677f}, Case{2000.0f, 4.0f}, Case{300.0f, 0.5f}}) {
        const double k = 1.0 / static_cast<double>(c.q);
        for (double f : FREQUENCIES) {
            const double w = omega(f, c.cutoff), d = denominator(w, k);
            const double expected[3] = {1.0 / d, w / d, w * w / d};
            for (int out = 0; out < 3; ++out) {
                // A fresh filter for each output, so every measurement starts from zero states
                // rather than from the previous run's.
                Svf svf = Svf::make(c.cutoff, c.q, RATE_F);
                const double gain = std::abs(measured_gain(f, [&](double x) {
                    const auto o = svf.process(static_cast<float>(x));
                    return static_cast<double>(out == 0 ? o.low : out == 1 ? o.band : o.high);
                }));
                // The tolerance is 0.2% of the expected gain but never below 2e-5, so a stop-band
                // value of 1e-4 is allowed 2e-5 rather than 2e-7.
                EXPECT_NEAR(gain, expected[out], 2e-3 * std::max(expected[out], 1e-2))
                    << "cutoff " << c.cutoff << " q " << c.q << " at " << f << " Hz, output " << out;
            }
        }
    }
}

TEST(Crossover, BandsAreSquaredButterworthsThatSumToAnAllPass) {
    const double cutoff = 1200.0;
    for (double f : FREQUENCIES) {
        // A squared second-order Butterworth has |low| = 1 / (1 + Omega^4) and |high| = Omega^4 /
        // (1 + Omega^4); at the 1200 Hz cutoff Omega^4 = 1 and each band is 0.5.
        const double w4 = std::pow(omega(f, cutoff), 4.0);
        // high and both are copies taken before any sample is processed, so each of the three
        // measurements starts from the same fresh crossover.
        Crossover low = Crossover::make(static_cast<float>(cutoff), RATE_F), high = low, both = low;
        const double g_low = std::abs(
            measured_gain(f, [&](double x) { return static_cast<double>(low.process(static_cast<float>(x)).low); }));
        const double g_high = std::abs(
            measured_gain(f, [&](double x) { return static_cast<double>(high.process(static_cast<float>(x)).high); }));
        const double g_sum = std::abs(measured_gain(f, [&](double x) {
            const auto o = both.process(static_cast<float>(x));
            return static_cast<double>(o.low + o.high);
        }));
        EXPECT_NEAR(g_low, 1.0 / (1.0 + w4), 2e-3 * std::max(1.0 / (1.0 + w4), 1e-2)) << f << " Hz";
        EXPECT_NEAR(g_high, w4 / (1.0 + w4), 2e-3 * std::max(w4 / (1.0 + w4), 1e-2)) << f << " Hz";
        // The bands' magnitudes add to 1, and their complex sum keeps magnitude 1 at every
        // frequency: only the phase of the sum changes.
        EXPECT_NEAR(g_sum, 1.0, 2e-3) << f << " Hz";
    }
}

TEST(ThreeBand, BandsFollowBothSplitsAndSumToAnAllPass) {
    const double lo = 400.0, hi = 3000.0;
    for (double f : FREQUENCIES) {
        const double l4 = std::pow(omega(f, lo), 4.0), h4 = std::pow(omega(f, hi), 4.0);
        // low is the low split's low band; mid is the low split's high band times the high split's
        // low band; high is both high bands. At 1000 Hz, l4 ≈ 39 and h4 ≈ 0.012, so mid ≈ 0.96.
        const double expected[3] = {1.0 / (1.0 + l4), l4 / (1.0 + l4) / (1.0 + h4), l4 / (1.0 + l4) * h4 / (1.0 + h4)};
        // Band 3 is the sum of all three outputs, expected at magnitude 1 like the crossover's.
        for (int band = 0; band < 4; ++band) {
            ThreeBand split = ThreeBand::make(static_cast<float>(lo), static_cast<float>(hi), RATE_F);
            const double gain = std::abs(measured_gain(f, [&](double x) {
                const auto o = split.process(static_cast<float>(x));
                return static_cast<double>(band == 0   ? o.low
                                           : band == 1 ? o.mid
                                           : band == 2 ? o.high
                                                       : o.low + o.mid + o.high);
            }));
            const double want = band < 3 ? expected[band] : 1.0;
            EXPECT_NEAR(gain, want, 2e-3 * std::max(want, 1e-2)) << f << " Hz, band " << band;
        }
    }
}

TEST(Filters, CutoffsAreLimitedToTheUsableRange) {
    struct Case {
        std::string what;
        float cutoff, used;
    };
    // 0.49 × 48000 = 23520 Hz is the ceiling; zero, negative and NaN cutoffs all fall to 1 Hz.
    const Case cases[] = {{"above 0.49 of the rate", 30000.0f, 23520.0f},
                          {"zero", 0.0f, 1.0f},
                          {"negative", -50.0f, 1.0f},
                          {"NaN", std::numeric_limits<float>::quiet_NaN(), 1.0f},
                          {"inside", 440.0f, 440.0f}};
    for (const Case& c : cases) {
        const Svf svf = Svf::make(c.cutoff, 2.0f, RATE_F);
        // g is rebuilt in float from the cutoff the filter should have used, with pi as the float
        // 3.1415927f, so the exact comparisons below hold only when make rounds the same way.
        const float g = std::tan(3.1415927f * c.used / RATE_F);
        // k is 1 / q, 0.5 for the q of 2 used here.
        EXPECT_EQ(svf.section.k, 0.5f) << c.what;
        // a1 = 1 / (g (g + k) + 1), a2 = g a1 and a3 = g a2, compared bit for bit.
        EXPECT_EQ(svf.section.a1, 1.0f / ((0.5f + g) * g + 1.0f)) << c.what;
        EXPECT_EQ(svf.section.a2, g * svf.section.a1) << c.what;
        EXPECT_EQ(svf.section.a3, g * svf.section.a2) << c.what;
    }
    // In double precision the limit is 0.45 of the rate.
    EXPECT_EQ(Resonator::make(1000.0, 1000.0).frequency, 450.0);
    EXPECT_EQ(Resonator::make(48000.0, 1000.0).frequency, 1000.0);
    // A NaN frequency falls to 1 Hz, as in the float filters.
    EXPECT_EQ(Resonator::make(48000.0, std::numeric_limits<double>::quiet_NaN()).frequency, 1.0);
}

TEST(Filters, CoefficientsOfACrossoverAThreeBandAndAResonator) {
    const Crossover c = Crossover::make(1000.0f, RATE_F);
    // At 1 kHz and 48 kHz, g = tan(pi / 48) ≈ 0.06554.
    const float g = std::tan(3.1415927f * 1000.0f / RATE_F);
    EXPECT_NEAR(g, 0.06554, 1e-5);
    // Every section of the crossover uses k = 1.4142135, a q of 1 / sqrt(2), shares the one g and
    // starts with zero states.
    for (const Section& s : c.sections) {
        EXPECT_EQ(s.k, 1.4142135f);
        EXPECT_EQ(s.a1, 1.0f / ((1.4142135f + g) * g + 1.0f));
        EXPECT_EQ(s.a2, g * s.a1);
        EXPECT_EQ(s.a3, g * s.a2);
        EXPECT_EQ(s.s1, 0.0f);
        EXPECT_EQ(s.s2, 0.0f);
    }
    EXPECT_EQ(c.sample_rate, RATE_F);

    // The high split lies at least an octave above the low one.
    const Crossover at_1000 = Crossover::make(1000.0f, RATE_F);
    // 800 Hz is less than an octave above 500 Hz and is raised to 1000 Hz; 5000 Hz is kept; a NaN
    // high split also becomes 1000 Hz.
    for (const auto& [low, high, expected_high] :
         {std::tuple{500.0f, 800.0f, 1000.0f}, std::tuple{500.0f, 5000.0f, 5000.0f},
          std::tuple{500.0f, std::numeric_limits<float>::quiet_NaN(), 1000.0f}}) {
        const ThreeBand t = ThreeBand::make(low, high, RATE_F);
        const Crossover want_high = Crossover::make(expected_high, RATE_F);
        const Crossover want_low = Crossover::make(low, RATE_F);
        EXPECT_EQ(t.high_split.sections[0].a1, want_high.sections[0].a1) << high;
        // The all-pass section carries the high split's a1 with the same k of 1.4142135.
        EXPECT_EQ(t.allpass.a1, want_high.sections[0].a1) << high;
        EXPECT_EQ(t.allpass.k, 1.4142135f);
        EXPECT_EQ(t.low_split.sections[2].a1, want_low.sections[2].a1) << high;
        EXPECT_EQ(t.low_split.sample_rate, RATE_F);
        EXPECT_EQ(t.high_split.sample_rate, RATE_F);
    }
    // The raised high split also matches a crossover made at 1000 Hz in its second section.
    EXPECT_EQ(ThreeBand::make(500.0f, 800.0f, RATE_F).high_split.sections[1].a2, at_1000.sections[1].a2);

    // The resonator starts with k = 1 and its g in double; a1 is 1 / ((k + g) g + 1) with that k,
    // and a3 is g^2 a1.
    const Resonator r = Resonator::make(RATE, 1000.0);
    const double rg = std::tan(std::numbers::pi * 1000.0 / RATE);
    EXPECT_EQ(r.frequency, 1000.0);
    EXPECT_EQ(r.k, 1.0);
    EXPECT_EQ(r.g, rg);
    EXPECT_EQ(r.a1, 1.0 / ((1.0 + rg) * rg + 1.0));
    EXPECT_EQ(r.a3, rg * rg * r.a1);
}

TEST(Filters, RetuningKeepsTheStates) {
    Svf svf = Svf::make(1000.0f, 1.0f, RATE_F);
    Crossover c = Crossover::make(1000.0f, RATE_F);
    Resonator r = Resonator::make(RATE, 1000.0);
    // Ten samples of a step give every filter non-zero states to compare after retuning.
    for (int i = 0; i < 10; ++i) {
        svf.process(1.0f);
        c.process(1.0f);
        r.process(1.0);
    }
    const Section before = svf.section;
    const Crossover crossover_before = c;
    const Resonator resonator_before = r;
    // svf.set takes cutoff, q and rate, while the other two setters take only a frequency.
    svf.set(3000.0f, 2.0f, RATE_F);
    c.set_frequency(3000.0f);
    r.set_frequency(3000.0);
    EXPECT_EQ(svf.section.s1, before.s1);
    EXPECT_EQ(svf.section.s2, before.s2);
    // The coefficients did change, so the equal states above do not come from an untouched filter.
    EXPECT_NE(svf.section.a1, before.a1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.sections[i].s1, crossover_before.sections[i].s1) << i;
        EXPECT_EQ(c.sections[i].s2, crossover_before.sections[i].s2) << i;
    }
    EXPECT_EQ(r.s1, resonator_before.s1);
    EXPECT_EQ(r.s2, resonator_before.s2);
    // set_frequency keeps the damping at the k of 1 it had.
    EXPECT_EQ(r.k, 1.0);
    EXPECT_EQ(r.frequency, 3000.0);
}

TEST(Resonator, RingsAtItsFrequencyWithTheBandPassMagnitude) {
    for (double k : {1.0, 0.1, 0.02}) {
        for (double f : {500.0, 1000.0, 1100.0, 3000.0}) {
            Resonator r = Resonator::make(RATE, 1000.0);
            r.set(1000.0, k);
            const double w = omega(f, 1000.0);
            // The input is scaled by 0.5, so the expected gain is 0.5 Omega / |D|, the band-pass
            // magnitude; at 1000 Hz Omega = 1 and it reaches 0.5 / k, which is 25 for k = 0.02.
            const double gain = std::abs(measured_gain(f, [&](double x) { return r.process(0.5 * x); }));
            // The tolerance scales with that peak as 1e-6 × 0.5 / k, e.g. 2.5e-5 for k = 0.02.
            EXPECT_NEAR(gain, 0.5 * w / denominator(w, k), 1e-6 * 0.5 / k) << "k " << k << " at " << f << " Hz";
        }
    }
    // Driven at its frequency, the band output holds A / k, and energy() its square.
    Resonator r = Resonator::make(RATE, 1000.0);
    // k = 0.05 and a unit sine at the resonant frequency give a band amplitude of 1 / 0.05 = 20
    // after one second.
    r.set(1000.0, 0.05);
    for (int i = 0; i < 48000; ++i) r.process(std::sin(2.0 * std::numbers::pi * 1000.0 * i / RATE));
    EXPECT_NEAR(std::sqrt(r.energy()), 20.0, 1e-3);
    // Undamped and undriven, it keeps ringing at that amplitude.
    r.set(1000.0, 0.0);
    // 48000 silent samples: one second with k = 0.
    for (int i = 0; i < 48000; ++i) r.process(0.0);
    EXPECT_NEAR(std::sqrt(r.energy()), 20.0, 1e-3);
}

TEST(Resonator, HoldingDampingPullsTheEnergyTowardsTheAmplitudeAtALimitedRate) {
    Resonator r = Resonator::make(RATE, 1000.0);
    // w is the angular step per sample at 1000 Hz, about 0.1309 rad.
    const double w = 2.0 * std::numbers::pi * 1000.0 / RATE;
    // rate, 0.5 / (4 w) ≈ 0.955, is the limited step that the cases below expect for these
    // arguments.
    const double rate = 0.5 / (4.0 * w);
    // Silent: as little damping as the rate allows.
    EXPECT_DOUBLE_EQ(r.holding_damping(4, 0.5, 100.0, 0.0, 1.0), -rate);
    // Holding exactly the amplitude's energy: no change.
    r.s1 = 0.5 * std::sqrt(r.g * r.g + 1.0);
    EXPECT_DOUBLE_EQ(r.holding_damping(4, 0.5, 100.0, 0.0, 1.0), 0.0);
    // Twice the energy: more damping, at the rate, unless the limit is lower.
    r.s2 = r.s1;
    EXPECT_DOUBLE_EQ(r.holding_damping(4, 0.5, 100.0, 0.0, 100.0), rate);
    EXPECT_DOUBLE_EQ(r.holding_damping(4, 0.5, 100.0, 0.0, 0.25), 0.25);
    // max_rate caps the rate; a NaN max_rate is ignored; a higher given frequency lowers it.
    EXPECT_DOUBLE_EQ(r.holding_damping(4, 0.5, 0.1, 0.0, 100.0), 0.1);
    EXPECT_DOUBLE_EQ(r.holding_damping(4, 0.5, std::numeric_limits<double>::quiet_NaN(), 0.0, 100.0), rate);
    // 2000 Hz is twice the resonator's 1000 Hz and halves the expected rate.
    EXPECT_DOUBLE_EQ(r.holding_damping(4, 0.5, 100.0, 2000.0, 100.0), rate / 2.0);
}

TEST(FiltersDeath, SampleRatesTooLowForAnyCutoffAndLimitsBelowTheRateStopTheProgram) {
    // At a 2 Hz rate the cutoff ceiling is 0.49 × 2 = 0.98 Hz, below the 1 Hz floor, so the clamp
    // aborts.
    EXPECT_DEATH((void)Svf::make(1000.0f, 1.0f, 2.0f), "min > max, or either was NaN. min = 1, max = 0.98\n");
    EXPECT_DEATH((void)Crossover::make(1000.0f, 2.0f), "min > max, or either was NaN. min = 1, max = 0.98\n");
    // A NaN rate makes the ceiling NaN, which aborts as well.
    EXPECT_DEATH((void)Svf::make(1000.0f, 1.0f, std::numeric_limits<float>::quiet_NaN()), "min = 1, max = NaN\n");
    // The resonator's ceiling at 2 Hz is 0.45 × 2 = 0.9 Hz, again below the 1 Hz floor.
    EXPECT_DEATH((void)Resonator::make(2.0, 1000.0), "min > max, or either was NaN. min = 1, max = 0.9\n");
    const Resonator r = Resonator::make(RATE, 1000.0);
    // A limit of -0.5 lies below the clamp's lower end of -0.25, which aborts.
    EXPECT_DEATH((void)r.holding_damping(1, 0.5, 0.25, 0.0, -0.5),
                 "min > max, or either was NaN. min = -0.25, max = -0.5\n");
}
