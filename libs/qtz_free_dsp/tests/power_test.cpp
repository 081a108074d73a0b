// The quantiser's power against the correctly rounded x^y and the C library's powf, and its lane
// forms against the one-lane form, bit for bit.

#include "../src/power.hpp"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "../src/crush_run.hpp"
#include "qtz_free_dsp_testing/power_reference.hpp"
#include "skeinframe_base/units.hpp"

using qtz_free_dsp::detail::power;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float TINY = std::numeric_limits<float>::denorm_min();
constexpr float LEAST_NORMAL = std::numeric_limits<float>::min();
constexpr float MOST = std::numeric_limits<float>::max();

// Bit equality, so 0 and -0 differ, except that any two NaNs count as the same whatever their
// payloads or signs.
bool same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) || (a != a && b != b);
}

// True for finite, integer-valued y, the exponents where a negative x has a real power.
bool whole(float y) { return std::isfinite(y) && std::trunc(y) == y; }

// Sets the floating-point control word for a scope.
class Mxcsr {
public:
    // Saves the control register, clears its flush-to-zero (0x8000) and denormals-are-zero
    // (0x0040) bits and sets the given ones; the destructor puts the saved word back.
    explicit Mxcsr(unsigned bits) : saved_(_mm_getcsr()) { _mm_setcsr((saved_ & ~0x8040u) | bits); }
    ~Mxcsr() { _mm_setcsr(saved_); }

private:
    unsigned saved_;
};

// The exponents the crusher passes: γ = 10^g for a Gamma g in -1..1 as the chain computes it, and
// its reciprocal.
float exponent_of_gamma(std::mt19937& rng) {
    // g uniform in -1..1 makes gamma span 0.1..10; half of the draws take the reciprocal.
    const float g = std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng);
    const float gamma = skeinframe::units::power_of_ten(g);
    return rng() % 2 ? gamma : 1.0f / gamma;
}

}  // namespace

TEST(Power, GivesWhatPowfGivesWhereTheResultIsExactOrSpecial) {
    const float xs[] = {0.0f, -0.0f, TINY, LEAST_NORMAL, 0.5f, 1.0f, 2.0f, MOST, INF, NaN, -0.5f, -1.0f, -2.0f, -INF};
    const float ys[] = {0.0f, -0.0f, 1.0f, 2.0f, 0.5f, 0.1f, 10.0f, 3.0f, -1.0f, -2.5f, INF, -INF, NaN, 1e-30f, -MOST};
    for (const float x : xs) {
        for (const float y : ys) {
            // Exponents 0, 1, 2 and non-finite y, and bases 0, 1, infinite or NaN, are where the
            // result is exact or special.
            const bool special_y = y == 0.0f || y == 1.0f || y == 2.0f || !std::isfinite(y);
            const bool special_x = x == 0.0f || x == 1.0f || std::isinf(x) || std::isnan(x);
            if (!special_x && !special_y) continue;  // a value, not an edge: the accuracy tests have it
            if ((x < 0.0f || std::signbit(x)) && !special_y && whole(y)) continue;  // powf's odd and even whole y
            // The comparison is bitwise, so signed zeros must match too, and any NaN matches any
            // NaN.
            EXPECT_TRUE(same(std::pow(x, y), power(x, y)))
                << x << " ^ " << y << ": powf " << std::pow(x, y) << ", ours " << power(x, y);
        }
    }
}

TEST(Power, IsCorrectlyRoundedOnALargeSampleWhereverPowfIsAndNeverAUnitOff) {
    std::mt19937 rng(20240611);
    // Uniform over bit patterns, not values: each binade between 2^-30 and 1 gets about the same
    // share.
    std::uniform_int_distribution<std::uint32_t> audio(std::bit_cast<std::uint32_t>(0x1p-30f),
                                                       std::bit_cast<std::uint32_t>(1.0f));
    // Every positive finite float, subnormals included, from the smallest bit pattern 1 up to
    // MOST.
    std::uniform_int_distribution<std::uint32_t> positive(1, std::bit_cast<std::uint32_t>(MOST));
    const float fixed[] = {0.1f, 10.0f, 0.5f, 3.0f, 2.0f, 2.2387211f, 0.44668359f, 7.3f};
    constexpr int N = 1 << 20;
    int ours_wrong = 0, powf_wrong = 0, near = 0;
    std::uint32_t worst = 0;
    for (int i = 0; i < N; ++i) {
        // Three draws in four come from the audio range.
        const float x = std::bit_cast<float>(rng() % 4 ? audio(rng) : positive(rng));  // subnormals too
        const float y = rng() % 2 ? exponent_of_gamma(rng) : fixed[rng() % std::size(fixed)];
        bool close = false;
        const float want = power_reference::correctly_rounded(x, y, &close);
        const float got = power(x, y);
        // close counts cases near a rounding midpoint, reported when the comparison with powf
        // fails.
        near += close;
        const std::uint32_t apart = power_reference::ulps_apart(want, got);
        ours_wrong += apart != 0;
        powf_wrong += std::pow(x, y) != want;
        if (apart > worst) worst = apart;
        // One unit in the last place is the most any result may be off.
        ASSERT_LE(apart, 1u) << x << " ^ " << y << ": want " << want << ", got " << got;
    }
    EXPECT_LE(ours_wrong, powf_wrong) << "near midpoints: " << near;
    // N / 100000 is 10 of the 1048576 samples.
    EXPECT_LE(ours_wrong, N / 100000) << "powf misrounded " << powf_wrong << " of " << N;
    RecordProperty("misrounded", ours_wrong);
    RecordProperty("powf_misrounded", powf_wrong);
}

TEST(Power, SquaresExactlyAndTakesSubnormalsAsTheyAre) {
    // x * x rounds once: the exact square 1 + 2^-11 + 2^-24 of 1 + 2^-12 lies on a midpoint and goes to even.
    const float x = 1.0f + 0x1p-12f;
    EXPECT_EQ(power(x, 2.0f), 1.0f + 0x1p-11f);
    EXPECT_EQ(power(0x1p-140f, 0.5f), 0x1p-70f) << "a subnormal x is a number, not 0";
    EXPECT_EQ(power(0x1p-70f, 2.0f), 0x1p-140f) << "a subnormal result is kept";
    // 0x8040 sets both bits for the rest of this test.
    const Mxcsr ftz_daz(0x8040);
    EXPECT_EQ(power(0x1p-140f, 0.5f), 0.0f) << "denormals-are-zero: the subnormal x counts as 0";
    EXPECT_EQ(power(0x1p-70f, 2.0f), 0.0f) << "flush-to-zero: the subnormal result is 0";
    EXPECT_EQ(power(0x1p-100f, 1.3f), 0.0f) << "flush-to-zero on the general path too";
}

TEST(Power, LaneFormsGiveTheOneLaneBitsForEveryKindOfInput) {
    using qtz_free_dsp::detail::Lanes;
    std::mt19937 rng(7);
    const float specials[] = {0.0f,  -0.0f, TINY, -TINY, 1e-40f, LEAST_NORMAL, 1.0f,
                              -1.0f, 0.5f,  MOST, INF,   -INF,   NaN,          -NaN};
    const float ys[] = {0.44668359f, 2.2387211f, 0.1f, 10.0f, 0.5f, -1.5f, 1.0f,
                        2.0f,        0.0f,       3.0f, INF,   -INF, NaN,   1e-30f};
    std::vector<float> x, lanes;
    int forms_run = 0;
    for (const Lanes form : {Lanes::Four, Lanes::Eight, Lanes::Sixteen}) {
        // Forms the processor lacks are skipped; the forms property records how many ran.
        if (!qtz_free_dsp::detail::lanes_available(form)) continue;
        ++forms_run;
        // Each form runs with both denormal bits cleared and with both set.
        for (const unsigned mode : {0u, 0x8040u}) {
            const Mxcsr control(mode);
            for (int round = 0; round < 400; ++round) {
                // 1 to 70 elements per round.
                const std::size_t n = 1 + rng() % 70;  // whole runs of lane groups, single groups and a tail
                x.resize(n);
                for (float& v : x) {
                    const unsigned pick = rng() % 4;
                    // A quarter specials, a quarter arbitrary bit patterns of any sign (NaN and
                    // infinity included) and half uniform in 0..1.
                    v = pick == 0   ? specials[rng() % std::size(specials)]
                        : pick == 1 ? std::bit_cast<float>(static_cast<std::uint32_t>(rng()))
                                    : std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
                }
                const float y = ys[round % std::size(ys)];
                // Filling with -7 makes any element the lane form fails to write show up as a
                // mismatch.
                lanes.assign(n, -7.0f);
                ASSERT_TRUE(qtz_free_dsp::detail::power_in(form, x.data(), n, y, lanes.data()));
                for (std::size_t i = 0; i < n; ++i) {
                    ASSERT_TRUE(same(power(x[i], y), lanes[i]))
                        << "form " << static_cast<int>(form) << ", " << x[i] << " ^ " << y << ", control " << mode;
                }
            }
        }
    }
    RecordProperty("forms", forms_run);
}
