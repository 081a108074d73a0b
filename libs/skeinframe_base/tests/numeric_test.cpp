/*
 * Tests the num helpers: min and max that ignore NaN, saturating conversion from float to integer,
 * and two rounding rules matched bit for bit against std::round. Also tested are the clamps that
 * keep NaN, and the fatal message clamp_checked prints when its bounds are out of order or NaN.
 */
#include "skeinframe_base/numeric.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <type_traits>

namespace num = skeinframe::num;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

TEST(Numeric, MinMaxIgnoreNaN) {
    EXPECT_EQ(num::min_nan(kNaN, 2.0f), 2.0f);
    EXPECT_EQ(num::min_nan(2.0f, kNaN), 2.0f);
    EXPECT_EQ(num::max_nan(kNaN, -1.0f), -1.0f);
    EXPECT_TRUE(std::isnan(num::max_nan(kNaN, kNaN)));
}

TEST(Numeric, SaturatingConversion) {
    struct Case {
        float in;
        int i32;
        unsigned u32;
        std::uint16_t u16;
    };
    // NaN converts to 0, values past the target's range saturate at its limits, and the rest
    // truncate toward zero. So 2.9 gives 2, and -2.9 gives -2 signed but 0 unsigned.
    const Case cases[] = {
        {kNaN, 0, 0, 0},
        {kInf, INT32_MAX, UINT32_MAX, UINT16_MAX},
        {-kInf, INT32_MIN, 0, 0},
        {1e20f, INT32_MAX, UINT32_MAX, UINT16_MAX},
        {-1e20f, INT32_MIN, 0, 0},
        {2147483648.0f, INT32_MAX, 2147483648u, UINT16_MAX},
        {-2147483648.0f, INT32_MIN, 0, 0},
        {4294967296.0f, INT32_MAX, UINT32_MAX, UINT16_MAX},
        {2.9f, 2, 2, 2},
        {-2.9f, -2, 0, 0},
        {65535.5f, 65535, 65535, 65535},
        {65536.0f, 65536, 65536, UINT16_MAX},
    };
    // 2147483648.0f is one past INT32_MAX, so it saturates only as int32; 65536 saturates only as
    // uint16.
    for (const auto& c : cases) {
        EXPECT_EQ(num::saturate<std::int32_t>(c.in), c.i32) << c.in;
        EXPECT_EQ(num::saturate<std::uint32_t>(c.in), c.u32) << c.in;
        EXPECT_EQ(num::saturate<std::uint16_t>(c.in), c.u16) << c.in;
    }
    // 9.3e18 lies past INT64_MAX, which is about 9.22e18.
    EXPECT_EQ(num::saturate<std::int64_t>(9.3e18f), INT64_MAX);
    EXPECT_EQ(num::saturate<std::uint64_t>(static_cast<double>(kNaN)), 0u);
}

TEST(Numeric, RoundingRules) {
    struct Case {
        float in, away, even;
    };
    // Ties go away from zero or to even: 2.5 gives 3 or 2, and -0.5 gives -1 or -0.
    const Case cases[] = {
        {0.5f, 1, 0}, {1.5f, 2, 2}, {2.5f, 3, 2}, {-0.5f, -1, -0.0f}, {-2.5f, -3, -2}, {1.4f, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(num::round_half_away(c.in), c.away) << c.in;
        EXPECT_EQ(num::round_half_even(c.in), c.even) << c.in;
    }
    EXPECT_EQ(num::round_saturate<std::int32_t>(2.5f), 3);
    EXPECT_EQ(num::round_saturate<std::int32_t>(kNaN), 0);
    EXPECT_TRUE(std::isnan(num::clamp_keep_nan(kNaN, 0, 1)));
    EXPECT_EQ(num::clamp_keep_nan(7, 0, 1), 1);
}

TEST(Numeric, RoundingHalfAwayIsStdRoundForEveryKindOfValue) {
    // Same bits (the sign of zero shows), or both NaN.
    const auto same = [](auto a, auto b) {
        using Bits = std::conditional_t<sizeof a == 4, std::uint32_t, std::uint64_t>;
        // Comparing bits tells 0.0 from -0.0, and a != a holds only for NaN.
        return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b) || (a != a && b != b);
    };
    // The edges include the float just below 0.5, and the halves just below 2^23 and 2^22. Also
    // included are 2^23 itself, where floats have no fraction bits left, and the smallest
    // denormal.
    const float edges[] = {0.0f,       -0.0f,  0.49999997f, -0.49999997f, 0.5f,  -0.5f, 8388607.5f, -8388607.5f,
                           8388608.0f, 1e-45f, -1e-45f,     kInf,         -kInf, kNaN,  4194303.5f, 16777215.0f};
    for (const float v : edges) EXPECT_TRUE(same(std::round(v), num::round_half_away(v))) << v;
    // Random bit patterns cover every exponent, NaNs and infinities; the doubles lie where the
    // halves are, up to 2^53.
    std::mt19937_64 rng(5);
    // ASSERT ends the test at the first mismatch, instead of reporting up to a million.
    for (int i = 0; i < 1000000; ++i) {
        const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        ASSERT_TRUE(same(std::round(f), num::round_half_away(f))) << f;
        // rng() >> 11 keeps 53 bits, the width of a double significand. A scale from 2^0 to 2^-59
        // and a random sign put halves and small fractions in reach.
        const double d =
            std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 60)) * (rng() % 2 ? 1 : -1);
        ASSERT_TRUE(same(std::round(d), num::round_half_away(d))) << d;
    }
}

TEST(Numeric, CheckedClampKeepsNaNAndLimitsEverythingElse) {
    EXPECT_EQ(num::clamp_checked(5.0f, 1.0f, 2.0f), 2.0f);
    EXPECT_EQ(num::clamp_checked(-5.0, 1.0, 2.0), 1.0);
    EXPECT_EQ(num::clamp_checked(1.5, 1.0, 1.5), 1.5);
    EXPECT_TRUE(std::isnan(num::clamp_checked(kNaN, 1.0f, 2.0f)));
}

TEST(NumericDeath, BoundsOutOfOrderOrNaNStopTheProgramNamingBoth) {
    // Each message ends with the newline that fatal adds, and the bounds print through write_bound
    // in fixed form.
    EXPECT_DEATH((void)num::clamp_checked(0.0f, 1.0f, 0.49f), "min > max, or either was NaN. min = 1, max = 0.49\n");
    EXPECT_DEATH((void)num::clamp_checked(0.0, 1.0, 0.45 * 2.0), "min > max, or either was NaN. min = 1, max = 0.9\n");
    EXPECT_DEATH((void)num::clamp_checked(0.0, -0.25, -static_cast<double>(kInf)), "min = -0.25, max = -inf\n");
    EXPECT_DEATH((void)num::clamp_checked(0.0f, kNaN, 1.0f), "min = NaN, max = 1\n");
}
