/*
 * Pins down TallowinEngine against the crush chain it wraps. Most tests build an engine the way
 * activation does (defaults, then overrides, then a reset) and drive it in two-channel spans. They
 * check the chain's state bit for bit after set_param and reset, including conversions, rejected
 * values and the settled start. The block-size test replays the same parameter changes against a
 * bare Chain ticked every BLOCK samples, which shows that the control-block position carries over
 * from one process call to the next. Further tests cover channel counts other than two, non-finite
 * input, zero mix and mono.
 */
#include "tallowin/engine.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "skeinframe_base/units.hpp"
#include "tallowin/params.hpp"

using qtz_free_dsp::crush_chain::BLOCK;
using qtz_free_dsp::crush_chain::Chain;
using qtz_free_dsp::crush_chain::ChainState;
using qtz_free_dsp::crush_chain::StereoMode;
using skeinframe::ParamIndex;
using tallowin::TallowinEngine;
namespace param = tallowin::param;
namespace units = skeinframe::units;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float RATE = 48000.0f;

// Bitwise equality, so 0.0f and -0.0f differ, while any two NaNs count as equal whatever their
// bits.
bool same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) || (a != a && b != b);
}

// Every field of the chain's state, compared bit for bit.
bool same_state(const ChainState& a, const ChainState& b) {
    // A smoothed value matches only if its current value, target and coefficient all match.
    auto smoothed = [](const auto& x, const auto& y) {
        return same(x.current, y.current) && same(x.target, y.target) && same(x.coefficient, y.coefficient);
    };
    bool ok = smoothed(a.gain, b.gain) && smoothed(a.gamma_log, b.gamma_log) && smoothed(a.bits, b.bits) &&
              smoothed(a.smoothing, b.smoothing) && smoothed(a.mix, b.mix) && same(a.decay_target, b.decay_target) &&
              same(a.applied_decay, b.applied_decay) && same(a.gain_ramp.start, b.gain_ramp.start) &&
              same(a.gain_ramp.step, b.gain_ramp.step) && same(a.mix_ramp.start, b.mix_ramp.start) &&
              same(a.mix_ramp.step, b.mix_ramp.step) && a.stereo == b.stereo && a.auto_gain == b.auto_gain &&
              a.symmetric == b.symmetric && a.range_detect == b.range_detect && a.prepared == b.prepared;
    // Only the two detectors are compared.
    for (int c = 0; c < 2; ++c) {
        const auto &x = a.detectors[c], &y = b.detectors[c];
        ok = ok && same(x.peak.attack, y.peak.attack) && same(x.peak.release, y.peak.release) &&
             same(x.peak.envelope, y.peak.envelope) && same(x.range.upper, y.range.upper) &&
             same(x.range.lower, y.range.lower) && same(x.range.release, y.range.release);
    }
    return ok;
}

// An engine built, seeded with the table's defaults and the given values, and reset, as the
// shell does in activate.
TallowinEngine activated(std::initializer_list<std::pair<ParamIndex, float>> values = {}) {
    // The defaults go in before the overrides, and the reset comes last so the smoothed values
    // start at their targets. The engine is returned by value; the tests also copy it freely.
    TallowinEngine e(RATE);
    for (std::size_t i = 0; i < param::COUNT; ++i)
        e.set_param(skeinframe::param_index(i), tallowin::PARAMS[i].default_value);
    for (const auto& [i, v] : values) e.set_param(i, v);
    e.reset();
    return e;
}

void process(TallowinEngine& e, std::vector<float>& l, std::vector<float>& r, std::size_t at, std::size_t n) {
    const std::array<std::span<float>, 2> ch{std::span(l).subspan(at, n), std::span(r).subspan(at, n)};
    e.process(ch);
}

// A test signal with quiet stretches, loud passages and both signs.
std::vector<float> signal(std::size_t n, float rate_a, float rate_b, float level) {
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i);
        x[i] = level * std::sin(rate_a * t) * (0.55f + 0.45f * std::sin(rate_b * t));
    }
    return x;
}

}  // namespace

// TallowinEngine must satisfy the skeinframe Engine concept, which is checked at compile time.
static_assert(skeinframe::Engine<TallowinEngine>);

TEST(TallowinEngine, KeepsTheTelemetryDefaultsThatReportNothing) {
    TallowinEngine e(RATE);
    int calls = 0;
    // None of the four telemetry callbacks is ever called on a fresh engine.
    e.frame([&](std::span<const float>) { ++calls; });
    e.values([&](std::span<const float, 16>) { ++calls; });
    e.scope([&](std::span<const float>) { ++calls; });
    e.meters([&](std::uint32_t, std::pair<float, float>) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(TallowinEngine, StartsSettledAtTheTablesDefaults) {
    const TallowinEngine fresh(RATE);
    const ChainState& s = fresh.chain().state();
    // 0 dB, Gamma 0, 4 bits, Smoothing 0 %, Mix 100 % in the chain's units, nothing left to smooth.
    struct Row {
        const char* name;
        float value;
        const qtz_free_dsp::crush_chain::Smoothed& v;
    };
    // Values are in the chain's units: gain 1 is 0 dB, and mix 1 is 100 %.
    const Row rows[] = {{"gain", 1, s.gain},
                        {"gamma", 0, s.gamma_log},
                        {"bits", 4, s.bits},
                        {"smoothing", 0, s.smoothing},
                        {"mix", 1, s.mix}};
    for (const Row& r : rows) {
        EXPECT_TRUE(same(r.value, r.v.current)) << r.name;
        EXPECT_TRUE(same(r.value, r.v.target)) << r.name;
    }
    for (const auto& r : {s.gain_ramp, s.mix_ramp}) {
        EXPECT_EQ(r.start, 1.0f);
        EXPECT_EQ(r.step, 0.0f);
    }
    // Decay 115 ms, the release made for it; Auto Gain off, Asymmetric, Linked, Range.
    EXPECT_EQ(s.decay_target, 0.115f);
    EXPECT_EQ(s.applied_decay, 0.115f);
    // The release coefficient is compared bit for bit against the value the engine builds for 115
    // ms at 48 kHz.
    EXPECT_TRUE(same(0.99958295f, s.detectors[0].peak.release));
    EXPECT_FALSE(s.auto_gain);
    EXPECT_FALSE(s.symmetric);
    EXPECT_EQ(s.stereo, StereoMode::Linked);
    EXPECT_TRUE(s.range_detect);
    EXPECT_EQ(s.prepared, qtz_free_dsp::crush::Prepared{});  // 4 bits, γ 1, Smoothing 0
    // A fresh engine sits at BLOCK, so its first processed sample triggers a tick.
    EXPECT_EQ(fresh.block_position(), BLOCK);

    // Seeding the defaults, as the shell does at activation, changes nothing.
    TallowinEngine seeded = fresh;
    for (std::size_t i = 0; i < param::COUNT; ++i)
        seeded.set_param(skeinframe::param_index(i), tallowin::PARAMS[i].default_value);
    EXPECT_TRUE(same_state(s, seeded.chain().state()));
    EXPECT_EQ(activated().block_position(), BLOCK);
}

TEST(TallowinEngine, SetParamConvertsEachParameterToTheChainsUnits) {
    struct Case {
        const char* name;
        ParamIndex index;
        float value;
        bool (*check)(const ChainState&);
    };
    // 20 dB gives exactly 10. 6 dB gives 1.9952624, not 2. 40 % gives 0.39999998, so the float
    // rounding of the conversion is pinned too. Stereo rounds half away from zero and saturates:
    // 0.5 gives Separate, -0.4 gives Mono, 2.6 and 1e30 give Linked. Switches turn on at 0.5 and
    // above.
    const Case cases[] = {
        {"Gain 20 dB", param::GAIN, 20.0f, [](const ChainState& s) { return s.gain.target == 10.0f; }},
        {"Gain 6 dB", param::GAIN, 6.0f, [](const ChainState& s) { return same(s.gain.target, 1.9952624f); }},
        {"Auto Gain 0.5", param::AUTO_GAIN, 0.5f, [](const ChainState& s) { return s.auto_gain; }},
        {"Auto Gain 0.49", param::AUTO_GAIN, 0.49f, [](const ChainState& s) { return !s.auto_gain; }},
        {"Gamma -0.7", param::GAMMA, -0.7f, [](const ChainState& s) { return s.gamma_log.target == -0.7f; }},
        {"Bit Depth 6.5", param::BIT_DEPTH, 6.5f, [](const ChainState& s) { return s.bits.target == 6.5f; }},
        {"Smoothing 40 %", param::SMOOTHING, 40.0f,
         [](const ChainState& s) { return same(s.smoothing.target, 0.39999998f); }},
        {"Crush Mode 1", param::CRUSH_MODE, 1.0f, [](const ChainState& s) { return s.symmetric; }},
        {"Mix 25 %", param::MIX, 25.0f, [](const ChainState& s) { return s.mix.target == 0.25f; }},
        {"Stereo 2.6 rounds to 3: Linked", param::STEREO, 2.6f,
         [](const ChainState& s) { return s.stereo == StereoMode::Linked; }},
        {"Stereo -0.4 rounds to 0: Mono", param::STEREO, -0.4f,
         [](const ChainState& s) { return s.stereo == StereoMode::Mono; }},
        {"Stereo 0.5 rounds away from zero: Separate", param::STEREO, 0.5f,
         [](const ChainState& s) { return s.stereo == StereoMode::Separate; }},
        {"Stereo 1.4: Separate", param::STEREO, 1.4f,
         [](const ChainState& s) { return s.stereo == StereoMode::Separate; }},
        {"Stereo 1e30 saturates: Linked", param::STEREO, 1e30f,
         [](const ChainState& s) { return s.stereo == StereoMode::Linked; }},
        {"Decay 2500 ms", param::DECAY, 2500.0f, [](const ChainState& s) { return s.decay_target == 2.5f; }},
        {"Decay 115 ms", param::DECAY, 115.0f, [](const ChainState& s) { return s.decay_target == 0.115f; }},
        {"Detect 0: Peak", param::DETECT, 0.0f, [](const ChainState& s) { return !s.range_detect; }},
    };
    for (const Case& c : cases) {
        // The baseline is Separate and Range, so the cases that expect Linked, Mono and Peak each
        // show a real change.
        TallowinEngine e = activated({{param::STEREO, 1.0f}, {param::DETECT, 1.0f}});
        e.set_param(c.index, c.value);
        EXPECT_TRUE(c.check(e.chain().state())) << c.name;
    }
}

TEST(TallowinEngine, SetParamIgnoresUnknownPositionsAndValuesThatAreNotFinite) {
    const float bad[] = {NaN, INF, -INF};
    // Positions run three past COUNT, so both valid and unknown indices get every non-finite
    // value. Auto Gain and Crush Mode are on, so a stray write of false to them would show.
    for (std::size_t i = 0; i < param::COUNT + 3; ++i) {
        for (float v : bad) {
            TallowinEngine e = activated({{param::AUTO_GAIN, 1.0f}, {param::CRUSH_MODE, 1.0f}});
            const TallowinEngine before = e;
            e.set_param(skeinframe::param_index(i), v);
            EXPECT_TRUE(same_state(before.chain().state(), e.chain().state())) << "position " << i << " value " << v;
        }
    }
    TallowinEngine e = activated();
    const TallowinEngine before = e;
    e.set_param(skeinframe::param_index(param::COUNT), 1.0f);
    e.set_param(ParamIndex{42}, 1.0f);
    // 1000 dB would be 10^50 as a gain, which overflows a float, so it is rejected the same way as
    // an infinity.
    e.set_param(param::GAIN, 1000.0f);  // 10^50 is not a float: ignored as well
    EXPECT_TRUE(same_state(before.chain().state(), e.chain().state()));
}

TEST(TallowinEngine, ControlBlocksRunOnAcrossProcessCalls) {
    // Full-scale input comes out at 1 / gain: the output shows each sample's gain.
    TallowinEngine e = activated();
    std::vector<float> l(40, 1.0f), r(40, 1.0f);
    // The first call ticks at position BLOCK and then runs offsets 0 to 9.
    process(e, l, r, 0, 10);  // ticks once, then offsets 0..9
    EXPECT_EQ(e.block_position(), 10u);
    e.set_param(param::GAIN, 20.0f);
    // The second call runs 22 samples (offsets 10 to 31), ticks, then runs 8 more, so it ends at
    // position 8. The 20 dB target set in between takes effect only at that tick, so samples 0 to
    // 31 stay at the old gain and 32 to 39 ramp.
    process(e, l, r, 10, 30);  // offsets 10..31, a tick, offsets 0..7
    EXPECT_EQ(e.block_position(), 8u);
    for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(l[i], 1.0f) << "still at the old gain: " << i;
    const float ramp[] = {0.9821845f,  0.9649927f, 0.94839233f, 0.9323535f,
                          0.91684806f, 0.90185f,   0.88733464f, 0.87327915f};
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_TRUE(same(ramp[k], l[32 + k])) << "ramping: " << 32 + k;
        EXPECT_TRUE(same(ramp[k], r[32 + k])) << "ramping: " << 32 + k;
    }
}

TEST(TallowinEngine, OutputIsTheSameWhateverTheHostsBlockSizes) {
    // Parameter changes at fixed sample times; the host's blocks are also cut at those times,
    // as the shell cuts them at its event batches.
    struct Change {
        std::size_t at;
        ParamIndex index;
        float value;
    };
    const Change changes[] = {
        {0, param::GAMMA, 0.4f},
        {300, param::GAIN, 14.0f},
        {301, param::SMOOTHING, 30.0f},
        {777, param::BIT_DEPTH, 2.5f},
        {1000, param::AUTO_GAIN, 1.0f},
        {1500, param::STEREO, 1.0f},
        {2048, param::DETECT, 0.0f},
        {2900, param::MIX, 60.0f},
        {3100, param::CRUSH_MODE, 1.0f},
        {3500, param::DECAY, 20.0f},
        {4000, param::STEREO, 0.0f},
        {5000, param::AUTO_GAIN, 0.0f},
        {6100, param::GAMMA, 0.0f},
        {6100, param::SMOOTHING, 0.0f},
        {6100, param::BIT_DEPTH, 4.0f},
        {6100, param::MIX, 100.0f},
        {6100, param::GAIN, 0.0f},
        // Settled again by sample 13000: changes after steady stretches, on a block boundary and off it.
        {13500, param::AUTO_GAIN, 1.0f},
        {14000, param::CRUSH_MODE, 0.0f},
        {14100, param::DECAY, 300.0f},
        {14336, param::GAIN, 6.0f},
        {15001, param::STEREO, 2.0f},
        {15500, param::GAIN, 0.0f},
    };
    constexpr std::size_t N = 16384;
    const std::vector<float> in_l = signal(N, 0.031f, 0.0011f, 0.8f), in_r = signal(N, 0.047f, 0.0007f, 0.6f);

    // Each block ends either at the host size or at the next change time, whichever comes first.
    // Every change therefore lands at the start of a process call, as in the shell.
    auto run = [&](std::size_t block) {
        TallowinEngine e = activated();
        std::vector<float> l = in_l, r = in_r;
        std::size_t at = 0, next = 0;
        while (at < N) {
            while (next < std::size(changes) && changes[next].at == at) {
                e.set_param(changes[next].index, changes[next].value);
                ++next;
            }
            std::size_t end = std::min(N, at + block);
            if (next < std::size(changes)) end = std::min(end, changes[next].at);
            process(e, l, r, at, end - at);
            at = end;
        }
        return std::pair{l, r};
    };

    // The reference: the chain itself, ticked before every block of 32 and run sample by sample,
    // with the parameter conversions written out.
    Chain chain = TallowinEngine(RATE).chain();
    chain.set_stereo(StereoMode::Linked);
    chain.set_range_detect(true);
    chain.reset();
    std::vector<float> ref_l = in_l, ref_r = in_r;
    // Starting the position at BLOCK makes the first sample tick, matching the block_position of
    // an activated engine.
    std::size_t position = BLOCK, next = 0;
    for (std::size_t i = 0; i < N; ++i) {
        while (next < std::size(changes) && changes[next].at == i) {
            const Change& c = changes[next++];
            switch (c.index) {
                case param::GAIN: chain.set_gain(units::db_to_gain(c.value)); break;
                case param::AUTO_GAIN: chain.set_auto_gain(c.value >= 0.5f); break;
                case param::GAMMA: chain.set_gamma_log(c.value); break;
                case param::BIT_DEPTH: chain.set_bits(c.value); break;
                case param::SMOOTHING: chain.set_smoothing(units::percent_to_fraction(c.value)); break;
                case param::CRUSH_MODE: chain.set_symmetric(c.value >= 0.5f); break;
                case param::MIX: chain.set_mix(units::percent_to_fraction(c.value)); break;
                // A plain cast is enough here because every Stereo value in `changes` is a whole
                // number, so truncating and rounding agree.
                case param::STEREO: chain.set_stereo(static_cast<StereoMode>(static_cast<int>(c.value))); break;
                case param::DECAY: chain.set_decay(units::ms_to_seconds(c.value)); break;
                case param::DETECT: chain.set_range_detect(c.value >= 0.5f); break;
            }
        }
        if (position == BLOCK) {
            chain.tick();
            position = 0;
        }
        chain.run_two(std::span(ref_l).subspan(i, 1), std::span(ref_r).subspan(i, 1), 1, position);
        ++position;
    }

    // Sizes 1, 7 and 33 never line up with BLOCK; 4096 spans many blocks in each call. All of them
    // must match the reference bit for bit.
    for (std::size_t block : {1u, 7u, 32u, 33u, 4096u}) {
        const auto [l, r] = run(block);
        for (std::size_t i = 0; i < N; ++i) {
            ASSERT_TRUE(same(ref_l[i], l[i])) << "blocks of " << block << ", left " << i;
            ASSERT_TRUE(same(ref_r[i], r[i])) << "blocks of " << block << ", right " << i;
        }
    }
}

TEST(TallowinEngine, OneChannelRunsAloneAndFurtherChannelsAreLeftAlone) {
    constexpr std::size_t N = 100;
    const std::vector<float> in = signal(N, 0.2f, 0.01f, 0.7f);
    // One channel: the chain's channel-0 path.
    {
        TallowinEngine e = activated({{param::AUTO_GAIN, 1.0f}});
        std::vector<float> x = in;
        const std::array<std::span<float>, 1> ch{std::span(x)};
        e.process(ch);
        Chain chain = TallowinEngine(RATE).chain();
        chain.set_auto_gain(true);
        chain.reset();
        std::vector<float> ref = in;
        // The reference ticks before every BLOCK samples on channel 0 alone, the path a single
        // channel must follow.
        for (std::size_t at = 0; at < N; at += BLOCK) {
            chain.tick();
            chain.run_one(std::span(ref).subspan(at), BLOCK, 0);
        }
        for (std::size_t i = 0; i < N; ++i) ASSERT_TRUE(same(ref[i], x[i])) << i;
    }
    // Three channels of different lengths: the shortest length in the first two, the third untouched.
    {
        TallowinEngine e = activated({{param::BIT_DEPTH, 2.0f}});
        std::vector<float> a = in, b(in.begin(), in.begin() + 60), c = in;
        const std::array<std::span<float>, 3> ch{std::span(a), std::span(b), std::span(c)};
        e.process(ch);
        // Sixty frames run as a tick, 32 samples, a tick, then 28 samples, which leaves the
        // position at 28.
        EXPECT_EQ(e.block_position(), 60u - 32u);
        for (std::size_t i = 0; i < N; ++i) {
            ASSERT_TRUE(same(in[i], c[i])) << "third channel " << i;
            if (i >= 60) {
                ASSERT_TRUE(same(in[i], a[i])) << "beyond the shortest " << i;
            }
        }
        // At 2 bits, sample 10 changes in both of the first two channels.
        EXPECT_NE(a[10], in[10]);
        EXPECT_NE(b[10], in[10]);
    }
    // No channels, or no frames: nothing happens, not even a tick.
    {
        TallowinEngine e = activated({{param::GAIN, 20.0f}});
        e.process({});
        std::vector<float> empty;
        const std::array<std::span<float>, 2> ch{std::span(empty), std::span(empty)};
        e.process(ch);
        EXPECT_EQ(e.block_position(), BLOCK);
        // Gain is already at 10, because reset snapped the smoothed value to its target. The ramp
        // start is still 1, which shows no tick ran.
        EXPECT_EQ(e.chain().state().gain.current, 10.0f);  // from the reset, not from a tick
        EXPECT_EQ(e.chain().state().gain_ramp.start, 1.0f);
    }
}

TEST(TallowinEngine, ResetEmptiesTheDetectorsAndTicksBeforeTheNextSample) {
    // Detect is set to Peak so the peak envelope fills. Mix changes after processing and before
    // the reset, so the reset has to carry the new target over.
    TallowinEngine e = activated({{param::AUTO_GAIN, 1.0f}, {param::DETECT, 0.0f}});
    std::vector<float> l = signal(50, 0.1f, 0.01f, 0.5f), r = l;
    process(e, l, r, 0, 50);
    EXPECT_NE(e.chain().state().detectors[0].peak.envelope, 0.0f);
    e.set_param(param::MIX, 50.0f);
    e.reset();
    EXPECT_EQ(e.block_position(), BLOCK);
    EXPECT_EQ(e.chain().state().detectors[0].peak.envelope, 0.0f);
    EXPECT_EQ(e.chain().state().mix.current, 0.5f);  // targets survive; the smoothed values jump to them
    EXPECT_TRUE(e.chain().state().auto_gain);
    process(e, l, r, 0, 1);
    // One sample after the reset: the tick ran first, so the position is 1 and the mix ramp starts
    // from the snapped 0.5.
    EXPECT_EQ(e.block_position(), 1u);
    EXPECT_EQ(e.chain().state().mix_ramp.start, 0.5f);
}

TEST(TallowinEngine, NonFiniteSamplesNeverStickTheDetectors) {
    for (float detect : {0.0f, 1.0f}) {
        for (float stereo : {0.0f, 1.0f, 2.0f}) {
            TallowinEngine e = activated({{param::AUTO_GAIN, 1.0f}, {param::DETECT, detect}, {param::STEREO, stereo}});
            std::vector<float> l = signal(400, 0.05f, 0.003f, 0.5f), r = signal(400, 0.07f, 0.002f, 0.4f);
            // Infinities and NaNs land on both channels, one sample apart and on the same sample.
            // This is repeated for every detector mode and every stereo mode.
            l[100] = INF;
            r[101] = -INF;
            l[150] = NaN;
            r[150] = NaN;
            l[200] = -INF;
            r[200] = INF;
            process(e, l, r, 0, 400);
            for (const auto& d : e.chain().state().detectors) {
                EXPECT_TRUE(std::isfinite(d.peak.envelope)) << "detect " << detect << " stereo " << stereo;
                EXPECT_TRUE(std::isfinite(d.range.upper)) << "detect " << detect << " stereo " << stereo;
                EXPECT_TRUE(std::isfinite(d.range.lower)) << "detect " << detect << " stereo " << stereo;
            }
            // From sample 210 onward, ten samples past the last bad input, every output must be
            // finite again.
            for (std::size_t i = 210; i < 400; ++i) {
                ASSERT_TRUE(std::isfinite(l[i]) && std::isfinite(r[i]))
                    << "detect " << detect << " stereo " << stereo << " sample " << i;
            }
        }
    }
}

TEST(TallowinEngine, NoMixIsDryAndMonoAtFullMixGivesEqualSides) {
    const std::vector<float> in_l = signal(256, 0.09f, 0.01f, 0.9f), in_r = signal(256, 0.13f, 0.02f, 0.3f);
    {
        // Even with extreme crush, gamma, Auto Gain and Smoothing settings, zero mix must leave
        // the input exactly as it was.
        TallowinEngine e = activated({{param::MIX, 0.0f},
                                      {param::BIT_DEPTH, 1.5f},
                                      {param::GAMMA, 0.8f},
                                      {param::AUTO_GAIN, 1.0f},
                                      {param::SMOOTHING, 35.0f}});
        std::vector<float> l = in_l, r = in_r;
        process(e, l, r, 0, 256);
        for (std::size_t i = 0; i < 256; ++i) {
            ASSERT_EQ(in_l[i], l[i]) << i;
            ASSERT_EQ(in_r[i], r[i]) << i;
        }
    }
    {
        // In Mono at full mix, both sides must come out bit-identical, even though their inputs
        // differ.
        TallowinEngine e = activated({{param::STEREO, 0.0f}, {param::GAMMA, -0.3f}, {param::BIT_DEPTH, 3.3f}});
        std::vector<float> l = in_l, r = in_r;
        process(e, l, r, 0, 256);
        for (std::size_t i = 0; i < 256; ++i) ASSERT_TRUE(same(l[i], r[i])) << i;
    }
}
