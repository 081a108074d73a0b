/*
 * Checks PartialTracker, which follows the frequency of one partial through its resonator, and
 * cubic_root, which places a zero crossing between the middle two of four samples. The tests pin
 * down the state after make and after start. They show that snap retunes the target and resonator
 * but leaves the estimate and the resonator's states. They drive track with a gliding sine, with a
 * steady sine followed by silence, and with input before any start. Ill-formed samples must still
 * give a crossing in 0..1, and a rate too low for the resonator must abort.
 */
#include "qtz_free_dsp/partial_tracker.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

using qtz_free_dsp::PartialTracker;
using qtz_free_dsp::tracker::cubic_root;

namespace {
constexpr double RATE = 48000.0;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

TEST(CubicRoot, LocatesTheCrossingBetweenTheMiddleSamples) {
    struct Case {
        std::string what;
        double y_m1, y0, y1, y2, t;
        double tolerance = 1e-12;
    };
    // sine_at crosses zero at x = 0.37, between the samples at 0 and 1.
    const auto sine_at = [](double x) { return std::sin(0.3 * (x - 0.37)); };
    const Case cases[] = {
        {"a straight line", -3, -1, 1, 3, 0.5},
        {"a crossing at the first sample", 0, 0, 1, 2, 0.0},
        {"a falling line", 3, 1, -1, -3, 0.5},
        {"a sine crossing at 0.37", sine_at(-1), sine_at(0), sine_at(1), sine_at(2), 0.37, 1e-4},
        {"a cubic through -1 .. 2", -1.2, -0.2, 0.3, 2.5, std::numeric_limits<double>::quiet_NaN()},
        // Mended: equal middle samples have no line to start from.
        {"equal middle samples", 1, 2, 2, 1, 0.0},
        {"silence", 0, 0, 0, 0, 0.0},
        // Mended: a flat cubic at the line's crossing ends the search there, outside 0..1.
        {"a first guess outside, where the cubic is flat", 0, 1, 2, 0, 0.0},
        {"NaN samples", NaN, NaN, 1, NaN, 0.0},
    };
    // Whatever the samples, including flat or NaN ones, the result must lie in 0..1.
    for (const Case& c : cases) {
        const double t = cubic_root(c.y_m1, c.y0, c.y1, c.y2);
        EXPECT_GE(t, 0.0) << c.what;
        EXPECT_LE(t, 1.0) << c.what;
        if (std::isnan(c.t)) {
            // The answer is a zero of the cubic through the four samples.
            const double c1 = c.y1 - c.y_m1 / 3 - c.y0 / 2 - c.y2 / 6, c2 = (c.y_m1 + c.y1) / 2 - c.y0,
                         c3 = (c.y0 - c.y1) / 2 + (c.y2 - c.y_m1) / 6;
            EXPECT_NEAR(c.y0 + c1 * t + c2 * t * t + c3 * t * t * t, 0.0, 1e-6) << c.what;
        } else {
            EXPECT_NEAR(t, c.t, c.tolerance) << c.what;
        }
    }
}

TEST(PartialTracker, StartsNotActiveWithItsResonatorAtAThousandHertzOrLess) {
    const PartialTracker t = PartialTracker::make(RATE);
    EXPECT_FALSE(t.active());
    EXPECT_EQ(t.target(), 1000.0);
    EXPECT_EQ(t.estimate(), 1000.0);
    EXPECT_EQ(t.resonator().frequency, 1000.0);
    EXPECT_EQ(t.resonator().k, 1.0);
    // 2400 samples at 48 kHz is 0.05 s, the time constant by which FollowsAGlidingSine expects the
    // estimate to lag.
    EXPECT_DOUBLE_EQ(t.smoothing(), 1.0 - std::exp(-1.0 / 2400.0));
    // At a 1000 Hz rate the resonator's 1000 Hz start is limited to 450 Hz.
    EXPECT_EQ(PartialTracker::make(1000.0).resonator().frequency, 450.0);
}

TEST(PartialTracker, StartSetsTargetAndEstimateAndSnapOnlyTheTarget) {
    PartialTracker t = PartialTracker::make(RATE);
    t.start(300.0, 0.2);
    EXPECT_TRUE(t.active());
    EXPECT_EQ(t.target(), 300.0);
    EXPECT_EQ(t.estimate(), 300.0);
    EXPECT_EQ(t.resonator().frequency, 300.0);
    EXPECT_EQ(t.resonator().k, 0.2);
    // A hundred samples give the resonator a non-zero s1 for snap to keep.
    for (int i = 0; i < 100; ++i) t.track(std::sin(0.04 * i));
    const double s1 = t.resonator().s1;
    t.snap(450.0);
    EXPECT_EQ(t.target(), 450.0);
    EXPECT_EQ(t.estimate(), 300.0);
    EXPECT_EQ(t.resonator().frequency, 450.0);
    EXPECT_EQ(t.resonator().k, 0.2);
    EXPECT_EQ(t.resonator().s1, s1);
    // start at 30000 Hz clamps only the resonator, to 0.45 × 48000 = 21600 Hz, clears its state
    // and keeps the unclamped 30000 as the estimate.
    t.start(30000.0, 0.5);
    EXPECT_EQ(t.resonator().frequency, 0.45 * RATE);
    EXPECT_EQ(t.resonator().s1, 0.0);
    EXPECT_EQ(t.estimate(), 30000.0);
}

TEST(PartialTracker, FollowsAGlidingSine) {
    // 440 Hz gliding up an octave over two seconds, over a quieter partial an octave and a fifth up.
    PartialTracker t = PartialTracker::make(RATE);
    t.start(440.0, 0.3);
    // 440 Hz rises to 880 Hz over the two seconds.
    const double glide = 220.0;  // Hz per second
    const double lag = 0.05;     // the smoothing's time constant, s
    double phase = 0.0;
    double worst_now = 0.0, worst_lagged = 0.0;
    for (int i = 0; i < 2 * static_cast<int>(RATE); ++i) {
        const double time = i / RATE;
        const double f = 440.0 + glide * time;
        // The phase is accumulated from the instantaneous frequency, so the glide has no jumps.
        phase += 2.0 * std::numbers::pi * f / RATE;
        // The 0.1 term at three times the phase is the quieter partial.
        const double x = 0.5 * std::sin(phase) + 0.1 * std::sin(3.0 * phase);
        const double estimate = t.track(x);
        // The first quarter second is skipped while the estimate settles from its start.
        if (time > 0.25) {
            worst_now = std::max(worst_now, std::fabs(estimate / f - 1.0));
            // f - glide × lag is where the input was 0.05 s earlier: f minus 11 Hz.
            worst_lagged = std::max(worst_lagged, std::fabs(estimate / (f - glide * lag) - 1.0));
        }
    }
    EXPECT_LT(worst_now, 0.03);
    // It lags the glide by the smoothing's time constant and no more.
    EXPECT_LT(worst_lagged, 0.002);
}

TEST(PartialTracker, SettlesOnASteadyPartialOffItsStartAndHoldsThroughSilence) {
    PartialTracker t = PartialTracker::make(RATE);
    t.start(500.0, 0.3);
    for (int i = 0; i < static_cast<int>(RATE); ++i) t.track(0.3 * std::sin(2.0 * std::numbers::pi * 550.0 * i / RATE));
    EXPECT_NEAR(t.estimate(), 550.0, 0.05);
    EXPECT_NEAR(t.resonator().frequency, 550.0, 0.5);
    EXPECT_LT(t.deviation(), 1e-3);
    // One second of silence after the steady partial.
    for (int i = 0; i < static_cast<int>(RATE); ++i) t.track(0.0);
    EXPECT_NEAR(t.estimate(), 550.0, 0.5);
}

TEST(PartialTracker, BeforeStartTheEstimateStays) {
    PartialTracker t = PartialTracker::make(RATE);
    // Without start, track returns the initial 1000 Hz estimate for every sample.
    for (int i = 0; i < 10000; ++i) EXPECT_EQ(t.track(std::sin(0.1 * i)), 1000.0);
    EXPECT_EQ(t.resonator().s1, 0.0);
}

TEST(PartialTrackerDeath, ARateTooLowForTheResonatorStopsTheProgram) {
    // 0.45 of a 2 Hz rate is 0.9 Hz, below the 1 Hz floor.
    EXPECT_DEATH((void)PartialTracker::make(2.0), "min > max, or either was NaN. min = 1, max = 0.9\n");
}
