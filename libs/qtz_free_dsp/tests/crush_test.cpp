/*
 * Checks crush::Prepared: default construction equals make of the default settings, make limits
 * every setting to its range (NaN and infinity included), and crush gives bit-exact results for a
 * table of inputs, gains and settings. Three further tests check properties over whole ranges.
 * Full scale after the gain always comes back as plus or minus one over the gain. Full smoothing
 * at unit gamma passes the signal through. One bit asymmetric yields only the levels minus one and
 * one. Results are compared by bit pattern, so a wrong zero sign or a NaN fails.
 */
#include "qtz_free_dsp/crush.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

using qtz_free_dsp::crush::CrushSettings;
using qtz_free_dsp::crush::Prepared;

namespace {

// Quiet NaN and infinity serve as inputs, gains and settings to exercise the limiting paths.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Bit patterns, so that a wrong sign of zero or a NaN shows.
::testing::AssertionResult same_bits(float expected, float actual) {
    // Passes only when all 32 bits agree: 0 and -0 fail, and a NaN passes against a NaN of the
    // same pattern, unlike ==.
    if (std::bit_cast<std::uint32_t>(expected) == std::bit_cast<std::uint32_t>(actual)) {
        return ::testing::AssertionSuccess();
    }
    // Both values are printed in hex as well, since two floats that print alike can still differ
    // in bits.
    return ::testing::AssertionFailure() << "expected " << expected << " (0x" << std::hex
                                         << std::bit_cast<std::uint32_t>(expected) << "), got " << actual << " (0x"
                                         << std::bit_cast<std::uint32_t>(actual) << ")";
}

}  // namespace

// Four bits gives 2^4 - 1 = 15 levels on both sides of the fraction, and a fraction of 0 means no
// blend between bit depths.
TEST(Prepared, DefaultsAreFourBitsWithoutWarpOrSmoothing) {
    const Prepared p{};
    EXPECT_EQ(p, Prepared::make(CrushSettings{}));
    EXPECT_EQ(p.gamma, 1.0f);
    EXPECT_EQ(p.inv_gamma, 1.0f);
    EXPECT_EQ(p.levels_floor, 15.0f);
    EXPECT_EQ(p.levels_ceil, 15.0f);
    EXPECT_EQ(p.fraction, 0.0f);
    EXPECT_EQ(p.shape, 1.0f);
    EXPECT_FALSE(p.symmetric);
}

TEST(Prepared, MakeLimitsEverySettingToItsRange) {
    // The out field lists Prepared in aggregate order: gamma, inv_gamma, levels_floor,
    // levels_ceil, fraction, shape, symmetric.
    struct Case {
        CrushSettings in;
        Prepared out;
    };
    // The rows trace the limits. Gamma lies in 0.1 .. 10 (20 → 10, 0.05 → 0.1, INF → 10, NaN →
    // 0.1), and inv_gamma is 1/gamma. Bits lie in 1 .. 16, with NaN → 1. The levels are
    // 2^floor(bits) - 1 and 2^ceil(bits) - 1, and fraction is bits - floor(bits): 4.5 gives 15, 31
    // and 0.5. Shape is 1 - smoothing with smoothing limited to 0 .. 1 and NaN counting as 0: 0.8
    // gives 0.19999999, and 1.5 gives 0.
    const Case cases[] = {
        {{1.0f, 1.0f, 4.0f, 0.0f, false}, {1.0f, 1.0f, 15.0f, 15.0f, 0.0f, 1.0f, false}},
        {{1.0f, 20.0f, 0.0f, 1.5f, false}, {10.0f, 0.1f, 1.0f, 1.0f, 0.0f, 0.0f, false}},
        {{1.0f, 2.0f, 4.5f, 0.25f, true}, {2.0f, 0.5f, 15.0f, 31.0f, 0.5f, 0.75f, true}},
        {{1.0f, 0.05f, 16.0f, -1.0f, false}, {0.1f, 10.0f, 65535.0f, 65535.0f, 0.0f, 1.0f, false}},
        {{1.0f, 1.0f, 15.25f, 0.8f, true}, {1.0f, 1.0f, 32767.0f, 65535.0f, 0.25f, 0.19999999f, true}},
        {{1.0f, NaN, NaN, NaN, true}, {0.1f, 10.0f, 1.0f, 1.0f, 0.0f, 1.0f, true}},
        {{1.0f, INF, 100.0f, 0.5f, false}, {10.0f, 0.1f, 65535.0f, 65535.0f, 0.0f, 0.5f, false}},
        {{1.0f, 0.1f, 1.0f, 0.0f, false}, {0.1f, 10.0f, 1.0f, 1.0f, 0.0f, 1.0f, false}},
    };
    // Each field is checked by bit pattern, so a shape of -0 or a NaN fraction would fail even
    // where == passes.
    for (const Case& c : cases) {
        const Prepared p = Prepared::make(c.in);
        const std::string name = "gamma " + std::to_string(c.in.gamma) + " bits " + std::to_string(c.in.bits) +
                                 " smoothing " + std::to_string(c.in.smoothing);
        EXPECT_TRUE(same_bits(c.out.gamma, p.gamma)) << name;
        EXPECT_TRUE(same_bits(c.out.inv_gamma, p.inv_gamma)) << name;
        EXPECT_TRUE(same_bits(c.out.levels_floor, p.levels_floor)) << name;
        EXPECT_TRUE(same_bits(c.out.levels_ceil, p.levels_ceil)) << name;
        EXPECT_TRUE(same_bits(c.out.fraction, p.fraction)) << name;
        EXPECT_TRUE(same_bits(c.out.shape, p.shape)) << name;
        EXPECT_EQ(c.out.symmetric, p.symmetric) << name;
    }
}

TEST(Prepared, CrushFollowsTheFormulas) {
    struct Case {
        const char* name;
        CrushSettings settings;  // gain unused; γ, bits, smoothing 0..1, symmetric
        float x;
        float gain;
        float expected;
    };
    // Expected values are the exact float results, rounding included (0.2 comes back as
    // 0.20000005). They show several rules. NaN and -0 inputs give +0. A sign survives symmetric
    // rounding. In "gain 10 clips", 0.3 × 10 = 3 is limited to full scale 1 and then divided back
    // by 10 to 0.1. A zero or NaN gain counts as a tiny positive gain, so a symmetric crush gives
    // 0 while the asymmetric fade gives 1.0728836.
    const Case cases[] = {
        {"zero", {1.0f, 1.0f, 4.0f, 0.0f, false}, 0.0f, 1.0f, 0.0f},
        {"minus zero", {1.0f, 1.0f, 4.0f, 0.0f, true}, -0.0f, 1.0f, 0.0f},
        {"NaN", {1.0f, 1.0f, 4.0f, 0.0f, false}, NaN, 1.0f, 0.0f},
        {"4 bits Symmetric 0.03 rounds down", {1.0f, 1.0f, 4.0f, 0.0f, true}, 0.03f, 1.0f, 0.0f},
        {"4 bits Symmetric 0.04 to 1/15", {1.0f, 1.0f, 4.0f, 0.0f, true}, 0.04f, 1.0f, 0.06666667f},
        {"4 bits Symmetric -0.04 keeps its sign", {1.0f, 1.0f, 4.0f, 0.0f, true}, -0.04f, 1.0f, -0.06666667f},
        {"4 bits Asymmetric 0.5 to 7/15", {1.0f, 1.0f, 4.0f, 0.0f, false}, 0.5f, 1.0f, 0.4666667f},
        {"4 bits Asymmetric -0.5", {1.0f, 1.0f, 4.0f, 0.0f, false}, -0.5f, 1.0f, -0.46666664f},
        {"4 bits Asymmetric 0.03 in the fade", {1.0f, 1.0f, 4.0f, 0.0f, false}, 0.03f, 1.0f, 0.052000046f},
        {"4 bits Asymmetric 0.0499 in the fade", {1.0f, 1.0f, 4.0f, 0.0f, false}, 0.0499f, 1.0f, 0.066633224f},
        {"4 bits Asymmetric 0.05 past the fade", {1.0f, 1.0f, 4.0f, 0.0f, false}, 0.05f, 1.0f, 0.06666672f},
        {"Asymmetric level beside 0", {1.0f, 1.0f, 4.0f, 0.0f, false}, 0.2f, 1.0f, 0.20000005f},
        {"1 bit Asymmetric 0.3 to 1", {1.0f, 1.0f, 1.0f, 0.0f, false}, 0.3f, 1.0f, 1.0f},
        {"1 bit Asymmetric -0.3 to -1", {1.0f, 1.0f, 1.0f, 0.0f, false}, -0.3f, 1.0f, -1.0f},
        {"1 bit Symmetric 0.6 to 1", {1.0f, 1.0f, 1.0f, 0.0f, true}, 0.6f, 1.0f, 1.0f},
        {"1 bit Symmetric 0.4 to 0", {1.0f, 1.0f, 1.0f, 0.0f, true}, 0.4f, 1.0f, 0.0f},
        {"bits 4.5 Symmetric", {1.0f, 1.0f, 4.5f, 0.0f, true}, 0.3f, 1.0f, 0.31182796f},
        {"bits 4.5 Asymmetric", {1.0f, 1.0f, 4.5f, 0.0f, false}, 0.3f, 1.0f, 0.3118279f},
        {"bits 2.25 Symmetric", {1.0f, 1.0f, 2.25f, 0.0f, true}, 0.55f, 1.0f, 0.6428572f},
        {"bits 16 Symmetric", {1.0f, 1.0f, 16.0f, 0.0f, true}, 0.123456f, 1.0f, 0.12346075f},
        {"bits 15.5 Asymmetric", {1.0f, 1.0f, 15.5f, 0.0f, false}, -0.123456f, 1.0f, -0.123454094f},
        {"Smoothing 100% passes 0.3", {1.0f, 1.0f, 4.0f, 1.0f, false}, 0.3f, 1.0f, 0.29999995f},
        {"Smoothing 100% Symmetric passes -0.3", {1.0f, 1.0f, 4.0f, 1.0f, true}, -0.3f, 1.0f, -0.3f},
        {"Smoothing 100% clips past full scale", {1.0f, 1.0f, 4.0f, 1.0f, false}, 0.5f, 4.0f, 0.25f},
        {"Smoothing 0% clips past full scale", {1.0f, 1.0f, 4.0f, 0.0f, false}, -0.5f, 4.0f, -0.25f},
        {"Smoothing 50% smoothstep", {1.0f, 1.0f, 4.0f, 0.5f, true}, 0.3f, 1.0f, 0.3f},
        {"Smoothing 50% smoothstep off centre", {1.0f, 1.0f, 4.0f, 0.5f, true}, 0.28f, 1.0f, 0.27359998f},
        {"Smoothing 25% between rounding and smoothstep", {1.0f, 1.0f, 4.0f, 0.25f, true}, 0.3f, 1.0f, 0.31666666f},
        {"Smoothing 25% below half a step", {1.0f, 1.0f, 4.0f, 0.25f, true}, 0.02f, 1.0f, 0.0071999994f},
        {"Smoothing 75% between smoothstep and none", {1.0f, 1.0f, 4.0f, 0.75f, true}, 0.28f, 1.0f, 0.2768f},
        {"Smoothing 75% Asymmetric", {1.0f, 1.0f, 4.0f, 0.75f, false}, -0.3f, 1.0f, -0.30624998f},
        {"Smoothing 50% at a level", {1.0f, 1.0f, 4.0f, 0.5f, true}, 0.4f, 1.0f, 0.4f},
        {"Smoothing 20% bits 4.5", {1.0f, 1.0f, 4.5f, 0.2f, true}, 0.3f, 1.0f, 0.30655485f},
        {"gamma 10 (Gamma 1) Symmetric", {1.0f, 10.0f, 4.0f, 0.0f, true}, 0.3f, 1.0f, 0.23906773f},
        {"gamma 0.1 (Gamma -1) Symmetric", {1.0f, 0.1f, 4.0f, 0.0f, true}, 0.3f, 1.0f, 0.0f},
        {"gamma 0.1 (Gamma -1) Symmetric, louder", {1.0f, 0.1f, 4.0f, 0.0f, true}, 0.9f, 1.0f, 0.8959585f},
        {"gamma 10 Asymmetric", {1.0f, 10.0f, 4.0f, 0.0f, false}, 0.3f, 1.0f, 0.23906773f},
        {"gamma 0.1 Asymmetric", {1.0f, 0.1f, 4.0f, 0.0f, false}, -0.3f, 1.0f, -0.32650453f},
        {"gamma 2 Symmetric", {1.0f, 2.0f, 4.0f, 0.0f, true}, 0.25f, 1.0f, 0.28444448f},
        {"gamma 2 Smoothing 20% bits 3.5", {1.0f, 2.0f, 3.5f, 0.2f, false}, 0.37f, 1.0f, 0.4091855f},
        {"gain 2 divides back", {1.0f, 1.0f, 4.0f, 0.0f, true}, 0.2f, 2.0f, 0.2f},
        {"gain 10 clips", {1.0f, 1.0f, 4.0f, 0.0f, false}, 0.3f, 10.0f, 0.1f},
        {"gain 0 counts as 0.000001", {1.0f, 1.0f, 4.0f, 0.0f, true}, 0.5f, 0.0f, 0.0f},
        {"gain NaN counts as 0.000001", {1.0f, 1.0f, 4.0f, 0.0f, true}, 0.5f, NaN, 0.0f},
        {"gain 0 Asymmetric fades", {1.0f, 1.0f, 4.0f, 0.0f, false}, 0.5f, 0.0f, 1.0728836f},
        {"infinite x clips", {1.0f, 1.0f, 4.0f, 0.0f, true}, INF, 1.0f, 1.0f},
        {"minus infinity clips", {1.0f, 1.0f, 4.0f, 0.0f, false}, -INF, 1.0f, -1.0f},
    };
    // Each row builds its own Prepared, so make and crush are tested together as one path.
    for (const Case& c : cases) {
        EXPECT_TRUE(same_bits(c.expected, Prepared::make(c.settings).crush(c.x, c.gain))) << c.name;
    }
}

// For x at or past full scale (1, 1.5, 40 and INF), x times the gain is at least the gain, so the
// clip to 1 followed by division by the gain gives exactly 1/g. This holds across six settings
// that vary gamma, bits, smoothing and symmetry. The negated input must give exactly -1/g.
TEST(Prepared, FullScaleAfterTheGainComesOutAtOneOverTheGain) {
    const CrushSettings settings[] = {
        {1.0f, 1.0f, 4.0f, 0.0f, false}, {1.0f, 1.0f, 4.0f, 0.0f, true},   {1.0f, 3.7f, 5.3f, 0.4f, false},
        {1.0f, 0.2f, 12.5f, 0.9f, true}, {1.0f, 10.0f, 1.0f, 1.0f, false}, {1.0f, 0.1f, 16.0f, 0.6f, true},
    };
    const float gains[] = {1.0f, 2.0f, 7.5f, 200.0f};
    for (const CrushSettings& s : settings) {
        const Prepared p = Prepared::make(s);
        for (float g : gains) {
            for (float x : {1.0f, 1.5f, 40.0f, INF}) {
                EXPECT_TRUE(same_bits(1.0f / g, p.crush(x, g)))
                    << "gamma " << s.gamma << " bits " << s.bits << " x " << x;
                EXPECT_TRUE(same_bits(-1.0f / g, p.crush(-x, g)))
                    << "gamma " << s.gamma << " bits " << s.bits << " x " << -x;
            }
        }
    }
}

TEST(Prepared, FullSmoothingWithoutWarpPassesTheSignal) {
    for (bool symmetric : {false, true}) {
        // Gamma 1 and smoothing 1 give shape 0, which the test expects to leave x within 2e-7 in
        // both symmetry modes.
        const Prepared p = Prepared::make({1.0f, 1.0f, 4.0f, 1.0f, symmetric});
        // Steps of 7 from -999 sample x over -0.999 .. 0.999 at points that fall off the four-bit
        // level grid.
        for (int i = -999; i <= 999; i += 7) {
            const float x = static_cast<float>(i) * 0.001f;
            EXPECT_NEAR(x, p.crush(x, 1.0f), 2e-7f) << "x " << x << (symmetric ? " Symmetric" : " Asymmetric");
        }
    }
}

TEST(Prepared, OneBitAsymmetricHasOnlyTheLevelsMinusOneAndOne) {
    // One bit gives levels_floor and levels_ceil of 1, so the asymmetric grid has no zero level
    // outside the fade below 0.05.
    const Prepared p = Prepared::make({1.0f, 1.0f, 1.0f, 0.0f, false});
    for (int i = 1; i <= 100; ++i) {
        const float x = static_cast<float>(i) * 0.01f;
        if (x < 0.05f) continue;  // inside the fade towards silence
        EXPECT_EQ(p.crush(x, 1.0f), 1.0f) << x;
        EXPECT_EQ(p.crush(-x, 1.0f), -1.0f) << -x;
    }
}
