/*
 * Checks the crush chain's per-block behaviour to the exact float bit. A Chain is built from a
 * sample rate and starting settings, setters change its targets, and tick advances each smoothed
 * value by one block and rebuilds the gain and mix ramps and the prepared quantiser. run_one,
 * run_two and the steady variants then process samples. Most tests start from settled, so that
 * nothing is still moving, and pinned bit patterns make any change in the chain's rounding or
 * order of operations fail here.
 */
#include "qtz_free_dsp/crush_chain.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using qtz_free_dsp::crush::Prepared;
using qtz_free_dsp::crush_chain::BLOCK;
using qtz_free_dsp::crush_chain::Chain;
using qtz_free_dsp::crush_chain::ChainState;
using qtz_free_dsp::crush_chain::Ramp;
using qtz_free_dsp::crush_chain::StereoMode;

namespace {

// Non-finite values serve both as detector inputs and as a sample rate, to check that they are
// passed over or clamped.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

::testing::AssertionResult same_bits(float expected, float actual) {
    if (std::bit_cast<std::uint32_t>(expected) == std::bit_cast<std::uint32_t>(actual) ||
        (expected != expected && actual != actual)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

// What the chains of these tests start from: the front panel's defaults in the chain's units
// (0 dB, Gamma 0, 4 bits, Smoothing 0, Mix 100 %, Decay 115 ms, Linked, Auto Gain off, Asymmetric, Range).
constexpr qtz_free_dsp::crush_chain::Settings START{1.0f,  0.0f,  4.0f, 0.0f, 1.0f, 0.115f, StereoMode::Linked,
                                                    false, false, true};

// Targets and flags of a chain, in the chain's own units.
struct Settings {
    // Field order matches the brace lists used below: {10.0f, 0.5f, 8.0f, 0.5f, 0.5f} sets gain
    // through mix and leaves the rest at these defaults. There is no decay field, so decay stays
    // at START's unless set_decay is called.
    float gain = 1.0f;
    float gamma_log = 0.0f;
    float bits = 4.0f;
    float smoothing = 0.0f;
    float mix = 1.0f;
    StereoMode stereo = StereoMode::Linked;
    bool auto_gain = false;
    bool symmetric = false;
    bool range = true;
};

// Only sets targets; nothing moves until tick or reset.
void apply(Chain& c, const Settings& s) {
    c.set_gain(s.gain);
    c.set_gamma_log(s.gamma_log);
    c.set_bits(s.bits);
    c.set_smoothing(s.smoothing);
    c.set_mix(s.mix);
    c.set_stereo(s.stereo);
    c.set_auto_gain(s.auto_gain);
    c.set_symmetric(s.symmetric);
    c.set_range_detect(s.range);
}

// A chain at 48 kHz already at the settings: targets set, reset, ticked once.
Chain settled(const Settings& s) {
    // reset makes each current value equal its target. The tick then builds the ramps and
    // quantiser from those values, leaving the chain steady.
    Chain c(48000.0f, START);
    apply(c, s);
    c.reset();
    c.tick();
    return c;
}

// Compares every field of the prepared quantiser by bits and tags each failure with the case name.
void expect_prepared(const Prepared& want, const Prepared& got, const char* name) {
    EXPECT_TRUE(same_bits(want.gamma, got.gamma)) << name;
    EXPECT_TRUE(same_bits(want.inv_gamma, got.inv_gamma)) << name;
    EXPECT_TRUE(same_bits(want.levels_floor, got.levels_floor)) << name;
    EXPECT_TRUE(same_bits(want.levels_ceil, got.levels_ceil)) << name;
    EXPECT_TRUE(same_bits(want.fraction, got.fraction)) << name;
    EXPECT_TRUE(same_bits(want.shape, got.shape)) << name;
    EXPECT_EQ(want.symmetric, got.symmetric) << name;
}

}  // namespace

TEST(Chain, StartsSettledAtItsStartingSettings) {
    // Each value unlike the defaults and the others, so that a mix-up shows.
    const Chain c(48000.0f, {2.0f, 0.3f, 6.5f, 0.25f, 0.75f, 0.4f, StereoMode::Separate, true, true, false});
    // The constructor sets current and target alike and uses the 48 kHz smoothing coefficient, the
    // same one that CoefficientsFollowTheSampleRate pins.
    const ChainState& s = c.state();
    EXPECT_EQ(s.sample_rate, 48000.0f);
    struct Row {
        const char* name;
        float value;
        const qtz_free_dsp::crush_chain::Smoothed& v;
    };
    const Row rows[] = {{"gain", 2.0f, s.gain},
                        {"gamma", 0.3f, s.gamma_log},
                        {"bits", 6.5f, s.bits},
                        {"smoothing", 0.25f, s.smoothing},
                        {"mix", 0.75f, s.mix}};
    for (const Row& r : rows) {
        EXPECT_TRUE(same_bits(r.value, r.v.current)) << r.name;
        EXPECT_TRUE(same_bits(r.value, r.v.target)) << r.name;
        EXPECT_TRUE(same_bits(0.064493f, r.v.coefficient)) << r.name;
    }
    EXPECT_EQ(s.gain_ramp.start, 2.0f);
    EXPECT_EQ(s.gain_ramp.step, 0.0f);
    EXPECT_EQ(s.mix_ramp.start, 0.75f);
    EXPECT_EQ(s.mix_ramp.step, 0.0f);
    EXPECT_EQ(s.decay_target, 0.4f);
    EXPECT_EQ(s.applied_decay, 0.4f);
    EXPECT_EQ(s.stereo, StereoMode::Separate);
    EXPECT_TRUE(s.auto_gain);
    EXPECT_TRUE(s.symmetric);
    EXPECT_FALSE(s.range_detect);

    // The quantiser and the release are those of a chain moved to the same settings and settled.
    Chain moved = settled({2.0f, 0.3f, 6.5f, 0.25f, 0.75f, StereoMode::Separate, true, true, false});
    moved.set_decay(0.4f);
    moved.tick();
    expect_prepared(moved.state().prepared, s.prepared, "initial quantiser");
    const float release = moved.state().detectors[0].peak.release;
    ASSERT_FALSE(same_bits(0.99958295f, release));  // not the release of 115 ms
    // Both detectors start empty and share one attack and one release for the peak and range
    // followers alike.
    for (const auto& d : s.detectors) {
        EXPECT_TRUE(same_bits(0.9591895f, d.peak.attack));
        EXPECT_TRUE(same_bits(release, d.peak.release));
        EXPECT_TRUE(same_bits(release, d.range.release));
        EXPECT_EQ(d.peak.envelope, 0.0f);
        EXPECT_EQ(d.range.upper, 0.0f);
        EXPECT_EQ(d.range.lower, 0.0f);
    }
}

TEST(Chain, CoefficientsFollowTheSampleRate) {
    struct Case {
        float rate, attack, release, smoothing;
    };
    const Case cases[] = {
        {48000.0f, 0.9591895f, 0.99958295f, 0.064493f},
        {44100.0f, 0.95566154f, 0.99954605f, 0.069992244f},
        {96000.0f, 0.97938216f, 0.99979144f, 0.032783926f},
        {8000.0f, 0.7788008f, 0.9975003f, 0.32967997f},
        {1.0f, 0.0f, 0.1f, 0.63212055f},  // the lower limits of the formulas take over
        {0.0f, 0.0f, 0.1f, 0.63212055f},
        {NaN, 0.0f, 0.1f, 0.63212055f},
    };
    // Attack is read from detector 0's peak and release from detector 1's range, so the table also
    // checks that both detectors and both followers get the same coefficients. Rates 0 and NaN
    // give the values of rate 1, so they fall to the same limits.
    for (const Case& k : cases) {
        const Chain chain(k.rate, START);
        const ChainState& s = chain.state();
        EXPECT_TRUE(same_bits(k.attack, s.detectors[0].peak.attack)) << k.rate;
        EXPECT_TRUE(same_bits(k.release, s.detectors[1].range.release)) << k.rate;
        EXPECT_TRUE(same_bits(k.smoothing, s.mix.coefficient)) << k.rate;
    }
}

TEST(Chain, TickStepsEachSmoothedValueAndRampsTheBlock) {
    Chain c(48000.0f, START);
    apply(c, {10.0f, 0.5f, 8.0f, 0.5f, 0.5f});
    struct Tick {
        float gain, bits, mix, smoothing, gamma;
        Ramp gain_ramp, mix_ramp;
    };
    // The first tick moves each value by 0.064493 of its distance: gain 1 + 9 × 0.064493 =
    // 1.580437, and mix 1 − 0.5 × 0.064493 = 0.9677535. Each ramp starts at the previous current
    // value and steps by the change over the 32 samples this test assumes, e.g. (1.580437 − 1) /
    // 32 = 0.018138655. Gamma and smoothing both go from 0 to 0.5, so their rows agree.
    const Tick ticks[] = {
        {1.580437f, 4.257972f, 0.9677535f, 0.0322465f, 0.0322465f, {1.0f, 0.018138655f}, {1.0f, -0.0010077022f}},
        {2.1234398f,
         4.499306f,
         0.9375867f,
         0.062413327f,
         0.062413327f,
         {1.580437f, 0.016968839f},
         {0.9677535f, -0.00094271265f}},
        {2.6314228f,
         4.7250767f,
         0.9093654f,
         0.09063461f,
         0.09063461f,
         {2.1234398f, 0.015874468f},
         {0.9375867f, -0.0008819159f}},
    };
    int n = 0;
    for (const Tick& t : ticks) {
        c.tick();
        ++n;
        const ChainState& s = c.state();
        EXPECT_TRUE(same_bits(t.gain, s.gain.current)) << "tick " << n;
        EXPECT_TRUE(same_bits(t.bits, s.bits.current)) << "tick " << n;
        EXPECT_TRUE(same_bits(t.mix, s.mix.current)) << "tick " << n;
        EXPECT_TRUE(same_bits(t.smoothing, s.smoothing.current)) << "tick " << n;
        EXPECT_TRUE(same_bits(t.gamma, s.gamma_log.current)) << "tick " << n;
        EXPECT_TRUE(same_bits(t.gain_ramp.start, s.gain_ramp.start)) << "tick " << n;
        EXPECT_TRUE(same_bits(t.gain_ramp.step, s.gain_ramp.step)) << "tick " << n;
        EXPECT_TRUE(same_bits(t.mix_ramp.start, s.mix_ramp.start)) << "tick " << n;
        EXPECT_TRUE(same_bits(t.mix_ramp.step, s.mix_ramp.step)) << "tick " << n;
        // The block's last sample reaches the new value, up to rounding.
        EXPECT_NEAR(s.gain_ramp.start + s.gain_ramp.step * 32.0f, s.gain.current, 1e-6f) << "tick " << n;
        // Values that are still moving keep the chain out of steady state.
        EXPECT_FALSE(c.steady()) << "tick " << n;
    }
}

TEST(Chain, SmoothedValuesLandExactlyOnTheirTargets) {
    // Gain 0 dB to 20 dB (1 to 10), Bit Depth 4 to 8, Mix 100 % to 50 %, Smoothing 0 to 50 %,
    // Gamma 0 to 0.5: the tick at which each value first equals its target. Gain and Bit Depth
    // land when a step no longer moves them (9.999993 and 7.9999967 are more than 0.000001 away).
    Chain c(48000.0f, START);
    apply(c, {10.0f, 0.5f, 8.0f, 0.5f, 0.5f});
    struct Landing {
        const char* name;
        const qtz_free_dsp::crush_chain::Smoothed& v;
        int tick;
        float before;
    };
    const ChainState& s = c.state();
    // The rows hold references into the chain's state, so they read whatever each tick leaves
    // there.
    const Landing landings[] = {
        {"smoothing", s.smoothing, 197, 0.49999896f},
        {"gamma", s.gamma_log, 197, 0.49999896f},
        {"mix", s.mix, 198, 0.500001f},
        {"bits", s.bits, 208, 7.9999967f},
        {"gain", s.gain, 210, 9.999993f},
    };
    // landed stays 0 until a value first equals its target. now is taken before each tick, so
    // before records the value the landing tick started from.
    std::array<int, 5> landed{};
    std::array<float, 5> before{};
    for (int tick = 1; tick <= 260; ++tick) {
        std::array<float, 5> now{};
        for (std::size_t i = 0; i < 5; ++i) now[i] = landings[i].v.current;
        c.tick();
        for (std::size_t i = 0; i < 5; ++i) {
            if (landed[i] == 0 && landings[i].v.current == landings[i].v.target) {
                landed[i] = tick;
                before[i] = now[i];
            }
        }
    }
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(landings[i].tick, landed[i]) << landings[i].name;
        EXPECT_TRUE(same_bits(landings[i].before, before[i])) << landings[i].name;
    }
    EXPECT_EQ(s.gain.current, 10.0f);
    // Gamma 0.5 gives 10^0.5 = 3.1622777 and its inverse, 8 bits give 255 levels on both sides
    // with fraction 0, and Smoothing 0.5 gives shape 0.5.
    expect_prepared(Prepared{3.1622777f, 0.31622776f, 255.0f, 255.0f, 0.0f, 0.5f, false}, s.prepared,
                    "settled quantiser");
    EXPECT_TRUE(c.steady());
}

TEST(Chain, TickPreparesTheQuantiserFromTheSmoothedValues) {
    struct Case {
        const char* name;
        Settings settings;
        Prepared want;
    };
    // The rows pin three mappings. Gamma is 10^gamma_log, with gamma_log held to −1..1. Bits b
    // give levels 2^floor(b) − 1 and 2^ceil(b) − 1 plus the fractional part, e.g. 4.5 gives 15, 31
    // and 0.5, with b held to 1..16, so 40 gives 65535 and 0 gives 1. Shape is 1 − smoothing, held
    // to 0..1, so 25 % gives 0.75.
    const Case cases[] = {
        {"Gamma 1, 4.5 bits, Smoothing 25 %, Symmetric",
         {1.0f, 1.0f, 4.5f, 0.25f, 1.0f, StereoMode::Linked, false, true},
         {10.0f, 0.1f, 15.0f, 31.0f, 0.5f, 0.75f, true}},
        {"Gamma -1, 15.25 bits, Smoothing 80 %",
         {1.0f, -1.0f, 15.25f, 0.8f},
         {0.1f, 10.0f, 32767.0f, 65535.0f, 0.25f, 0.19999999f, false}},
        {"out of range: Gamma 3, 40 bits, Smoothing 2",
         {1.0f, 3.0f, 40.0f, 2.0f},
         {10.0f, 0.1f, 65535.0f, 65535.0f, 0.0f, 0.0f, false}},
        {"out of range: Gamma -2, 0 bits, Smoothing -1",
         {1.0f, -2.0f, 0.0f, -1.0f},
         {0.1f, 10.0f, 1.0f, 1.0f, 0.0f, 1.0f, false}},
    };
    for (const Case& k : cases) expect_prepared(k.want, settled(k.settings).state().prepared, k.name);
}

TEST(Chain, CrushModeChangesTheGridAtTheNextTick) {
    // The mode flag reaches the prepared quantiser only at a tick, and until then the chain
    // reports itself not steady.
    Chain c = settled({});
    c.set_symmetric(true);
    EXPECT_FALSE(c.state().prepared.symmetric);
    EXPECT_FALSE(c.steady());
    c.tick();
    EXPECT_TRUE(c.state().prepared.symmetric);
}

TEST(Chain, GainRampReachesTheNewGainAtTheBlocksLastSample) {
    // Full-scale input comes out at 1 / gain, so the output shows the gain of every sample.
    Chain c(48000.0f, START);
    c.set_gain(10.0f);
    // From START at gain 1, one tick toward 10 gives a ramp of 1 + 0.018138655·k. Sample 1 sees
    // gain 1.0181387 and comes out at 0.9821845, and sample 32 sees the tick's gain of 1.580437.
    c.tick();
    std::vector<float> x(BLOCK, 1.0f);
    c.run_one(x, BLOCK, 0);
    const std::pair<std::size_t, float> samples[] = {
        {1, 0.9821845f}, {2, 0.9649927f}, {16, 0.77506256f}, {32, 0.6327364f}};
    for (const auto& [k, want] : samples) EXPECT_TRUE(same_bits(want, x[k - 1])) << "sample " << k;
    EXPECT_TRUE(same_bits(1.0f / 1.580437f, x[31]));
}

TEST(Chain, RunsStopAtTheEndOfTheBlockAndOfTheShorterChannel) {
    Chain c = settled({});
    // This is the quantiser's output at gain 1. Asserting that it differs from 0.3 lets the loop
    // tell processed samples from untouched ones.
    const float crushed = c.state().prepared.crush(0.3f, 1.0f);
    ASSERT_NE(crushed, 0.3f);
    struct Case {
        const char* name;
        std::size_t left, right;  // lengths; right 0 for run_one
        std::size_t n, offset, done;
    };
    // The processed count is the least of n, each channel's length and BLOCK − offset: 32 − 30 =
    // 2, 32 − 28 = 4, 32 − 32 = 0. offset is a position in the block, not in the span, so
    // processing always starts at index 0.
    const Case cases[] = {
        {"one channel to the end of the block", 40, 0, 40, 30, 2},
        {"one channel, n within the block", 40, 0, 5, 3, 5},
        {"pair, the shorter channel", 10, 6, 10, 0, 6},
        {"pair, the shorter channel first", 4, 9, 10, 0, 4},
        {"pair to the end of the block", 10, 10, 10, 28, 4},
        {"offset past the block", 10, 10, 10, 32, 0},
    };
    for (const Case& k : cases) {
        std::vector<float> l(k.left, 0.3f), r(k.right, 0.3f);
        if (k.right == 0) {
            c.run_one(l, k.n, k.offset);
        } else {
            c.run_two(l, r, k.n, k.offset);
        }
        // For run_one the right vector is empty, so only the left side is checked.
        for (const auto* side : {&l, &r}) {
            for (std::size_t i = 0; i < side->size(); ++i) {
                EXPECT_EQ((*side)[i], i < k.done ? crushed : 0.3f) << k.name << ", sample " << i;
            }
        }
    }
}

TEST(Chain, PeakFollowerAttacksReleasesAndPassesOverNonFiniteSamples) {
    Chain c = settled({.auto_gain = true, .range = false});
    const float x[] = {0.001f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, -0.2f, INF, NaN, 0.3f};
    // The envelope rises by (1 − attack) of the gap, e.g. 0.001 × (1 − 0.9591895) = 0.0000408, and
    // follows the magnitude of −0.2. On 0, INF and NaN it only releases: 0.05878754 × 0.99958295 =
    // 0.058763023. Non-finite samples come out as NaN.
    const float envelope[] = {0.000040810526f, 0.020444408f, 0.040015325f, 0.05878754f,  0.058763023f,
                              0.058738515f,    0.06450347f,  0.064476565f, 0.064449675f, 0.07406261f};
    const float out[] = {0.0010000002f, 0.020444408f, 0.040015325f, 0.058787543f, 0.0f,
                         0.0f,          -0.06450347f, NaN,          NaN,          0.07406261f};
    for (std::size_t i = 0; i < std::size(x); ++i) {
        float sample = x[i];
        // Each sample goes in alone with offset i, so it meets the ramps at its own place in the
        // block.
        c.run_one(std::span(&sample, 1), 1, i);
        EXPECT_TRUE(same_bits(envelope[i], c.state().detectors[0].peak.envelope)) << "sample " << i << " x " << x[i];
        EXPECT_TRUE(same_bits(out[i], sample)) << "sample " << i << " x " << x[i];
    }
    // The first sample saw the gain of 200 (1 / 0.005) of an empty envelope.
    EXPECT_TRUE(same_bits(Prepared{}.crush(0.001f, 200.0f), out[0]));
    // In Linked mode, run_one drives detector 0 only.
    EXPECT_EQ(c.state().detectors[1].peak.envelope, 0.0f);
}

TEST(Chain, RangeFollowerTracksBoundsAndRecentres) {
    Chain c = settled({.auto_gain = true, .range = true});
    const float x[] = {0.3f, -0.1f, 0.2f, 0.0f, INF, -0.5f, NaN, 0.1f};
    // Each bound jumps outward at once to a new extreme (0.3 for upper, then −0.1 and −0.5 for
    // lower) and otherwise creeps inward. INF and NaN leave both bounds creeping and come out as
    // NaN.
    const float upper[] = {0.3f,        0.29993746f, 0.29985404f, 0.29977068f,
                           0.29968736f, 0.29960406f, 0.2994373f,  0.29927066f};
    const float lower[] = {0.0f, -0.1f, -0.09991659f, -0.09983323f, -0.09974989f, -0.5f, -0.49983326f, -0.4996666f};
    const float out[] = {0.3f, -0.099999994f, 0.19324854f, 0.0067278296f, NaN, -0.5f, NaN, 0.08622074f};
    for (std::size_t i = 0; i < std::size(x); ++i) {
        float sample = x[i];
        c.run_one(std::span(&sample, 1), 1, i);
        const auto& r = c.state().detectors[0].range;
        EXPECT_TRUE(same_bits(upper[i], r.upper)) << "sample " << i << " x " << x[i];
        EXPECT_TRUE(same_bits(lower[i], r.lower)) << "sample " << i << " x " << x[i];
        EXPECT_TRUE(same_bits(out[i], sample)) << "sample " << i << " x " << x[i];
    }
}

TEST(Chain, NewDecayTakesEffectAtTheNextTickAndAgainAfterReset) {
    struct Case {
        float rate, seconds, release;
    };
    // 0.5 s at 48 kHz and 1 ms at 44.1 kHz, so both a long and a short decay are pinned.
    for (const Case& k : {Case{48000.0f, 0.5f, 0.99990404f}, Case{44100.0f, 0.001f, 0.94912684f}}) {
        Chain c(k.rate, START);
        c.set_decay(k.seconds);
        // set_decay only stores the target; the release changes at the next tick.
        EXPECT_FALSE(same_bits(k.release, c.state().detectors[0].peak.release));
        c.tick();
        for (const auto& d : c.state().detectors) {
            EXPECT_TRUE(same_bits(k.release, d.peak.release)) << k.seconds;
            EXPECT_TRUE(same_bits(k.release, d.range.release)) << k.seconds;
        }
        EXPECT_EQ(c.state().applied_decay, k.seconds);
        c.reset();
        // After reset the applied decay is NaN, which equals no target, and the next tick applies
        // the decay again.
        EXPECT_TRUE(std::isnan(c.state().applied_decay));
        c.tick();
        EXPECT_EQ(c.state().applied_decay, k.seconds);
        EXPECT_TRUE(same_bits(k.release, c.state().detectors[1].peak.release));
    }
}

TEST(Chain, ResetEmptiesDetectorsAndJumpsToTargetsButKeepsThem) {
    Chain c = settled({.auto_gain = true, .range = false});
    std::vector<float> x(BLOCK, 0.4f);
    c.run_one(x, BLOCK, 0);
    c.set_gain(3.0f);
    c.set_mix(0.25f);
    c.reset();
    const ChainState& s = c.state();
    EXPECT_EQ(s.detectors[0].peak.envelope, 0.0f);
    EXPECT_EQ(s.gain.current, 3.0f);
    EXPECT_EQ(s.gain.target, 3.0f);
    EXPECT_EQ(s.mix.current, 0.25f);
    EXPECT_EQ(s.gain_ramp.start, 1.0f);  // the ramps wait for the next tick
    EXPECT_FALSE(c.steady());
    c.tick();
    // s is a reference into the chain, so it shows the state after the tick: the ramp now starts
    // at the new gain with step 0.
    EXPECT_EQ(s.gain_ramp.start, 3.0f);
    EXPECT_EQ(s.gain_ramp.step, 0.0f);
    EXPECT_EQ(s.mix_ramp.start, 0.25f);
    EXPECT_TRUE(c.steady());
}

TEST(Chain, StereoModesTreatTheChannelsAsSpecified) {
    const float left[] = {0.3f, -0.6f, 0.05f, 0.9f, -0.02f};
    const float right[] = {-0.1f, 0.4f, 0.45f, -0.7f, 0.0f};
    struct Case {
        const char* name;
        Settings settings;
        std::array<float, 5> l, r;
    };
    using M = StereoMode;
    // Without auto gain, Separate and Linked give the same output. Mono gives identical channels
    // whenever the mix is 100 %. The last rows add gamma, fractional bits, smoothing, a partial
    // mix and the symmetric grid.
    const Case cases[] = {
        {"Mono fixed gain",
         {2.0f, 0.0f, 3.0f, 0.0f, 1.0f, M::Mono},
         {0.0714286f, -0.07142857f, 0.21428573f, 0.0714286f, -0.03457141f},
         {0.0714286f, -0.07142857f, 0.21428573f, 0.0714286f, -0.03457141f}},
        {"Mono Peak",
         {2.0f, 0.0f, 3.0f, 0.0f, 1.0f, M::Mono, true, false, false},
         {0.005f, -0.007995555f, 0.017871883f, 0.021223573f, -0.009092023f},
         {0.005f, -0.007995555f, 0.017871883f, 0.021223573f, -0.009092023f}},
        {"Mono Range",
         {2.0f, 0.0f, 3.0f, 0.0f, 1.0f, M::Mono, true, false, true},
         {0.10000001f, -0.10000001f, 0.25f, 0.10000746f, 0.000092320144f},
         {0.10000001f, -0.10000001f, 0.25f, 0.10000746f, 0.000092320144f}},
        {"Separate fixed gain",
         {2.0f, 0.0f, 3.0f, 0.0f, 1.0f, M::Separate},
         {0.35714287f, -0.5f, 0.0714286f, 0.5f, -0.06114286f},
         {-0.07142857f, 0.35714287f, 0.5f, -0.5f, 0.0f}},
        {"Separate Peak",
         {2.0f, 0.0f, 3.0f, 0.0f, 1.0f, M::Separate, true, false, false},
         {0.012243159f, -0.036229827f, 0.036791798f, 0.07201978f, -0.010284249f},
         {-0.005f, 0.020238714f, 0.0377775f, -0.064803146f, 0.0f}},
        {"Separate Range",
         {2.0f, 0.0f, 3.0f, 0.0f, 1.0f, M::Separate, true, false, true},
         {0.3f, -0.6f, 0.042732045f, 0.9f, 0.043116234f},
         {-0.1f, 0.4f, 0.45f, -0.70000005f, -0.04295685f}},
        {"Linked fixed gain",
         {2.0f, 0.0f, 3.0f, 0.0f, 1.0f, M::Linked},
         {0.35714287f, -0.5f, 0.0714286f, 0.5f, -0.06114286f},
         {-0.07142857f, 0.35714287f, 0.5f, -0.5f, 0.0f}},
        {"Linked Peak",
         {2.0f, 0.0f, 3.0f, 0.0f, 1.0f, M::Linked, true, false, false},
         {0.005f, -0.007995555f, 0.017871883f, 0.021223573f, -0.021214722f},
         {-0.005f, 0.007995555f, 0.017871883f, -0.021223573f, 0.0f}},
        {"Linked Range",
         {2.0f, 0.0f, 3.0f, 0.0f, 1.0f, M::Linked, true, false, true},
         {0.3f, -0.6f, 0.000089392066f, 0.9f, -0.014238007f},
         {-0.099999994f, 0.39999998f, 0.45f, -0.6999999f, -0.014238007f}},
        {"Linked, Gamma 0.3, 3.5 bits, Smoothing 35 %, Mix 50 %, Symmetric",
         {1.5f, 0.3f, 3.5f, 0.35f, 0.5f, M::Linked, false, true},
         {0.3041033f, -0.604066f, 0.050486743f, 0.7833333f, -0.019526849f},
         {-0.103910804f, 0.3970062f, 0.45276734f, -0.68333334f, 0.0f}},
        {"Separate Range, Gamma -0.4, 5.25 bits, Smoothing 80 %, Mix 75 %",
         {2.0f, -0.4f, 5.25f, 0.8f, 0.75f, M::Separate, true, false, true},
         {0.3f, -0.6f, 0.050188478f, 0.9f, -0.021311104f},
         {-0.1f, 0.4f, 0.45f, -0.70000005f, 0.0010965094f}},
        {"Mono Peak, Gamma 0.7, 2 bits, Smoothing 100 %, Mix 25 %, Symmetric",
         {2.0f, 0.7f, 2.0f, 1.0f, 0.25f, M::Mono, true, true, false},
         {0.22625001f, -0.45199892f, 0.041967973f, 0.68030584f, -0.017499998f},
         {-0.073750004f, 0.2980011f, 0.34196794f, -0.5196941f, -0.0024999988f}},
    };
    for (const Case& k : cases) {
        Chain c = settled(k.settings);
        std::array<float, 5> l, r;
        std::copy(std::begin(left), std::end(left), l.begin());
        std::copy(std::begin(right), std::end(right), r.begin());
        c.run_two(l, r, 5, 0);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_TRUE(same_bits(k.l[i], l[i])) << k.name << ": left " << i;
            EXPECT_TRUE(same_bits(k.r[i], r[i])) << k.name << ": right " << i;
        }
        // Channel 1's detectors serve Separate mode only.
        const auto& second = c.state().detectors[1];
        // Channel 1's followers change only when Separate mode runs auto gain, and then only the
        // follower that range selects.
        const bool used = k.settings.stereo == M::Separate && k.settings.auto_gain;
        EXPECT_EQ(used && !k.settings.range, second.peak.envelope != 0.0f) << k.name;
        EXPECT_EQ(used && k.settings.range, second.range.upper != 0.0f) << k.name;
    }
}

TEST(Chain, NoMixGivesTheDrySignalAndMonoWithFullMixGivesEqualSides) {
    // With Mix 0 the output must equal the dry input exactly, whatever the other settings.
    const Settings wild[] = {
        {3.0f, 0.6f, 2.5f, 0.3f, 0.0f, StereoMode::Linked, true, true, true},
        {9.0f, -0.8f, 1.0f, 0.0f, 0.0f, StereoMode::Separate, true, false, false},
        {1.0f, 0.0f, 6.0f, 0.7f, 0.0f, StereoMode::Mono, false, false, false},
    };
    for (const Settings& s : wild) {
        Chain c = settled(s);
        std::vector<float> l(BLOCK), r(BLOCK);
        for (std::size_t i = 0; i < BLOCK; ++i) {
            l[i] = std::sin(0.3f * static_cast<float>(i)) * 0.8f;
            r[i] = std::cos(0.17f * static_cast<float>(i)) * 0.5f;
        }
        const std::vector<float> dry_l = l, dry_r = r;
        c.run_two(l, r, BLOCK, 0);
        for (std::size_t i = 0; i < BLOCK; ++i) {
            ASSERT_EQ(dry_l[i], l[i]) << i;
            ASSERT_EQ(dry_r[i], r[i]) << i;
        }
    }
    // A right input unlike the left (−0.3·l + 0.1) must still come out bit-equal to the left when
    // Mono runs at full mix, with and without auto gain.
    for (bool auto_gain : {false, true}) {
        Chain c = settled({2.0f, 0.4f, 5.5f, 0.4f, 1.0f, StereoMode::Mono, auto_gain, false, false});
        std::vector<float> l(BLOCK), r(BLOCK);
        for (std::size_t i = 0; i < BLOCK; ++i) {
            l[i] = std::sin(0.3f * static_cast<float>(i)) * 0.8f;
            r[i] = -0.3f * l[i] + 0.1f;
        }
        c.run_two(l, r, BLOCK, 0);
        for (std::size_t i = 0; i < BLOCK; ++i) ASSERT_TRUE(same_bits(l[i], r[i])) << i;
    }
}

TEST(Chain, SteadyRunsMatchBlockByBlockRuns) {
    const Settings cases[] = {
        {},
        {2.0f, 0.3f, 5.5f, 0.4f, 0.6f, StereoMode::Linked, true, false, true},
        {1.0f, -0.2f, 3.0f, 0.0f, 1.0f, StereoMode::Separate, true, true, false},
        {4.0f, 0.0f, 12.0f, 1.0f, 0.9f, StereoMode::Mono, false, true, false},
        {1.3f, 0.9f, 1.5f, 0.6f, 0.3f, StereoMode::Mono, true, false, true},
    };
    // 300 is no multiple of the 32-sample block, so the block-by-block run ends on a partial
    // block.
    constexpr std::size_t N = 300;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        for (bool pair : {true, false}) {
            Chain blockwise = settled(cases[k]), steady = settled(cases[k]);
            ASSERT_TRUE(steady.steady());
            std::vector<float> l1(N), r1(N);
            for (std::size_t i = 0; i < N; ++i) {
                l1[i] = std::sin(0.05f * static_cast<float>(i)) * 0.9f;
                r1[i] = std::sin(0.031f * static_cast<float>(i) + 1.0f) * 0.6f;
            }
            std::vector<float> l2 = l1, r2 = r1;
            for (std::size_t at = 0; at < N; at += BLOCK) {
                // settled already ticked once, so each later block gets its own tick. The steady
                // run skips these ticks, so the outputs match only if those ticks leave the output
                // unchanged.
                if (at) blockwise.tick();
                const std::size_t n = std::min(BLOCK, N - at);
                if (pair) {
                    blockwise.run_two(std::span(l1).subspan(at), std::span(r1).subspan(at), n, 0);
                } else {
                    blockwise.run_one(std::span(l1).subspan(at), n, 0);
                }
            }
            if (pair) {
                steady.run_two_steady(l2, r2, N);
            } else {
                steady.run_one_steady(l2, N);
            }
            // In the run_one case neither r1 nor r2 is processed, so the right-side check always
            // passes there.
            for (std::size_t i = 0; i < N; ++i) {
                ASSERT_TRUE(same_bits(l1[i], l2[i])) << "case " << k << " left " << i;
                ASSERT_TRUE(same_bits(r1[i], r2[i])) << "case " << k << " right " << i;
            }
        }
    }
}
