/*
 * Checks DelayLine and SideBuffer. It covers the power-of-two sizing of the ring, whole-sample
 * taps and reads, how read limits its delay, and fractional reads against a sine and a ramp. It
 * also covers SideBuffer's fixed lag, fill and clear, and that a lag too long for its line stops
 * the program with a message.
 */
#include "qtz_free_dsp/delay_line.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using qtz_free_dsp::DelayLine;
using qtz_free_dsp::SideBuffer;

TEST(DelayLine, SizeIsThePowerOfTwoThatHoldsTheDelayAndFourMore) {
    struct Case {
        std::size_t max_delay, size;
    };
    // The size is the smallest power of two at least max_delay + 4. For example, 124 + 4 = 128
    // stays at 128, while 125 + 4 = 129 goes up to 256, and 0 + 4 gives 4.
    for (const Case c : {Case{100, 128}, Case{124, 128}, Case{125, 256}, Case{0, 4}, Case{4, 8}}) {
        const DelayLine line = DelayLine::make(c.max_delay);
        EXPECT_EQ(line.size(), c.size) << c.max_delay;
        EXPECT_EQ(line.mask(), c.size - 1) << c.max_delay;
        EXPECT_EQ(line.write_position(), 0u);
        for (float v : line.buffer()) EXPECT_EQ(v, 0.0f);
    }
}

TEST(DelayLine, WholeDelaysGiveBackTheSamplesWrittenThen) {
    // A max delay of 20 needs 24 slots, so the ring holds 32 samples.
    DelayLine line = DelayLine::make(20);
    for (int i = 0; i < 100; ++i) line.write(static_cast<float>(i));  // wraps the 32-sample ring thrice
    // The delay runs from 0 (the latest write, 99) to 28 = size - 4, and tap and read agree on
    // whole delays.
    for (std::size_t d = 0; d <= 28; ++d) {
        EXPECT_EQ(line.tap(d), static_cast<float>(99 - d)) << d;
        EXPECT_EQ(line.read(static_cast<float>(d)), static_cast<float>(99 - d)) << d;
    }
    // Limited to 0 .. size - 4.
    EXPECT_EQ(line.read(1000.0f), 71.0f);
    EXPECT_EQ(line.read(-3.0f), 99.0f);
    EXPECT_EQ(line.read(std::numeric_limits<float>::quiet_NaN()), 99.0f);
}

TEST(DelayLine, FractionalDelaysFollowTheSignalBetweenSamples) {
    const double w = 2.0 * std::numbers::pi * 1000.0 / 48000.0;
    // A max delay of 300 needs 304 slots, so the ring holds 512. Reads start at n = 400 so that
    // even a delay of 299.9 reaches only written samples.
    DelayLine line = DelayLine::make(300);
    for (int n = 0; n < 1000; ++n) {
        line.write(static_cast<float>(std::sin(w * n)));
        if (n < 400) continue;
        for (float d : {0.25f, 0.5f, 1.5f, 3.75f, 10.25f, 100.3f, 299.9f}) {
            EXPECT_NEAR(line.read(d), std::sin(w * (n - static_cast<double>(d))), 2e-5) << "delay " << d << " at " << n;
        }
    }
    // A cubic through four samples is exact on a ramp.
    DelayLine ramp = DelayLine::make(16);
    for (int n = 0; n < 16; ++n) ramp.write(0.5f * static_cast<float>(n));
    for (float d : {0.1f, 0.9f, 2.5f, 7.125f, 11.75f}) EXPECT_FLOAT_EQ(ramp.read(d), 0.5f * (15.0f - d)) << d;
}

TEST(SideBuffer, PushAnswersTheSampleFromLagSamplesBefore) {
    // A lag of 124 is size - 4 for the 128-sample line, the longest the death test below lets
    // through. push returns zeros until 124 samples are in.
    SideBuffer side = SideBuffer::make(100, 124);
    EXPECT_EQ(side.line().size(), 128u);
    EXPECT_EQ(side.lag(), 124u);
    for (int i = 0; i < 300; ++i) {
        const float out = side.push(static_cast<float>(i + 1));
        EXPECT_EQ(out, i >= 124 ? static_cast<float>(i + 1 - 124) : 0.0f) << i;
    }
    // With lag 0, push returns the sample just pushed.
    SideBuffer none = SideBuffer::make(10, 0);
    EXPECT_EQ(none.push(3.0f), 3.0f);
}

TEST(SideBuffer, FillThenClearLeavesZeros) {
    SideBuffer side = SideBuffer::make(10, 5);
    side.fill(0.5f);
    for (float v : side.line().buffer()) EXPECT_EQ(v, 0.5f);
    // The next push returns a value from fill, showing that fill writes the whole ring and not
    // only future reads.
    EXPECT_EQ(side.push(1.0f), 0.5f);
    side.clear();
    for (float v : side.line().buffer()) EXPECT_EQ(v, 0.0f);
}

TEST(SideBufferDeath, ALagReachingTheLastThreeSamplesStopsTheProgram) {
    // A lag of 125 on a 128-sample line fails, and so does a lag of 1 on the 4-sample line of max
    // delay 0. The lag must stay at or below size - 4. The parentheses in the message are escaped
    // because the pattern is a regular expression.
    EXPECT_DEATH((void)SideBuffer::make(100, 125),
                 "a side-buffer's lag \\(125\\) must be shorter than its delay line\n");
    EXPECT_DEATH((void)SideBuffer::make(0, 1), "a side-buffer's lag \\(1\\) must be shorter than its delay line\n");
}
