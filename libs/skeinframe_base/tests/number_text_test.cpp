/*
 * Tests the text conversions for numbers. Covered are fixed rounding on the exact binary value,
 * and shortest float output without an exponent, round-tripped through parse_f32. Also covered are
 * the parse grammar, including values beyond the double range, unsigned id parsing, Unicode
 * trimming and the ASCII case helpers. A last test checks that results stay the same under a
 * comma-decimal locale.
 */
#include "skeinframe_base/number_text.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace text = skeinframe::text;

TEST(NumberText, FixedRoundsTiesToEvenOnTheExactValue) {
    struct Case {
        double v;
        int decimals;
        const char* want;
    };
    const Case cases[] = {
        {12.5, 0, "12"},
        {13.5, 0, "14"},
        {12.5, 1, "12.5"},
        {25.0, 1, "25.0"},
        {0.125, 2, "0.12"},  // exact tie in binary
        {0.1f, 8, "0.10000000"},
        {static_cast<double>(0.1f), 9, "0.100000001"},
        {-3.25, 1, "-3.2"},
        {1e6, 0, "1000000"},
        {std::numeric_limits<double>::infinity(), 1, "inf"},
        {-std::numeric_limits<double>::infinity(), 1, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "NaN"},
    };
    // fixed rounds the exact stored double with ties to even, so 12.5 gives "12" and 13.5 gives
    // "14". 0.1f widened to double shows its error only at the ninth decimal.
    for (const auto& c : cases) EXPECT_EQ(text::fixed(c.v, c.decimals), c.want) << c.v << " / " << c.decimals;
}

TEST(NumberText, ShortestNeverUsesAnExponent) {
    struct Case {
        float v;
        const char* want;
    };
    // clang-format off
    const Case cases[] = {
        {100, "100"}, {0.5f, "0.5"}, {-1, "-1"}, {0.0001f, "0.0001"}, {-0.0f, "-0"}, {0.1f, "0.1"},
        {1e10f, "10000000000"}, {123456.79f, "123456.79"}, {16777216.0f, "16777216"}, {-1.25e-5f, "-0.0000125"},
        // Large magnitudes keep their few digits, padded with zeros, not the exact binary value.
        {3e38f, "300000000000000000000000000000000000000"},
        {std::numeric_limits<float>::max(), "340282350000000000000000000000000000000"},
        {1e-45f, "0.000000000000000000000000000000000000000000001"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"}, {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(text::shortest(c.v), c.want);
    // Each value, large and denormal ones included, must come back unchanged from parse_f32, so
    // shortest has to keep enough digits.
    for (float v : {0.3f, 1.0f / 3.0f, 123456.789f, 1e-7f, 3.4e38f, 3e38f, 1.5e20f, 1e-45f}) {
        EXPECT_EQ(text::parse_f32(text::shortest(v)), v) << "round trip of " << v;
    }
}

TEST(NumberText, ParseGrammar) {
    struct Case {
        const char* in;
        std::optional<float> want;
    };
    // clang-format off
    const Case cases[] = {
        {"0.5", 0.5f}, {"-3", -3.0f}, {"+2", 2.0f}, {".5", 0.5f}, {"5.", 5.0f}, {"1e-3", 1e-3f},
        {"2E+4", 2e4f}, {"1e50", std::numeric_limits<float>::infinity()}, {"-1e400", -std::numeric_limits<float>::infinity()},
        {"1e-60", 0.0f}, {"INF", std::numeric_limits<float>::infinity()},
        {"-Infinity", -std::numeric_limits<float>::infinity()},
        {"", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}, {"1.2.3", std::nullopt}, {"1e", std::nullopt},
        {"0x10", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt}, {"nan(1)", std::nullopt},
        {"infin", std::nullopt}, {"+-1", std::nullopt}, {"e5", std::nullopt},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(text::parse_f32(c.in), c.want) << '"' << c.in << '"';
    // Beyond the double range the magnitude decides, not the exponent's sign alone.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    // Each string has over 400 digits and lies past the double range, so parse_f32 has to fall
    // back on the place of the leading digit.
    const std::string huge = "1" + std::string(400, '0');
    EXPECT_EQ(text::parse_f32(tiny), 0.0f);
    EXPECT_EQ(text::parse_f32("-" + tiny), -0.0f);
    EXPECT_EQ(text::parse_f32(huge), std::numeric_limits<float>::infinity());
    // The written exponent counts: 1 followed by 400 zeros, times 10^-390, is 1e10.
    EXPECT_EQ(text::parse_f32(huge + "e-390"), 1e10f);
    // 1e-401 times 10^500 is 1e99, which fits a double but not a float, so the result overflows to
    // infinity.
    EXPECT_EQ(text::parse_f32(tiny + "e500"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(text::parse_f32("1e-99999999999999999999"), 0.0f);
    auto n = text::parse_f32("NaN");
    ASSERT_TRUE(n);
    EXPECT_TRUE(std::isnan(*n));
}

TEST(NumberText, UnsignedIds) {
    EXPECT_EQ(text::parse_u32("4294967295"), 4294967295u);
    EXPECT_EQ(text::parse_u32("4294967296"), std::nullopt);
    // Without allow_plus, a '+' sign is refused; with it, a '-' still is.
    EXPECT_EQ(text::parse_u32("+7"), std::nullopt);
    EXPECT_EQ(text::parse_u32("+7", true), 7u);
    EXPECT_EQ(text::parse_u32("-1", true), std::nullopt);
    EXPECT_EQ(text::parse_u32("", true), std::nullopt);
}

TEST(NumberText, TrimAndCase) {
    EXPECT_EQ(text::trim_unicode("\xC2\xA0 on\t\xE2\x80\x83"), "on");  // NBSP, blank / tab, em space
    EXPECT_EQ(text::trim_unicode("   "), "");
    // A lone 0xFF byte does not decode, so trimming stops at it on both sides.
    EXPECT_EQ(text::trim_unicode("\xFF x \xFF"), "\xFF x \xFF");  // malformed bytes are not blanks
    EXPECT_TRUE(text::equal_ascii_nocase("LiNkEd", "linked"));
    EXPECT_FALSE(text::equal_ascii_nocase("\xC3\x89", "\xC3\xA9"));  // no folding beyond ASCII
    EXPECT_EQ(text::ascii_lower("Tallowin-X"), "tallowin-x");
}

TEST(NumberText, IndependentOfTheProcessLocale) {
    // setlocale returns null for a locale that is not installed, so two comma-decimal locales are
    // tried before the test skips.
    const char* got = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!got) got = std::setlocale(LC_ALL, "fr_FR.UTF-8");
    if (!got) GTEST_SKIP() << "no comma-decimal locale installed";
    EXPECT_EQ(text::fixed(12.5, 1), "12.5");
    EXPECT_EQ(text::shortest(0.25f), "0.25");
    EXPECT_EQ(text::parse_f32("0.25"), 0.25f);
    // A failed EXPECT does not return early, so the C locale is restored for later tests whatever
    // the checks found.
    std::setlocale(LC_ALL, "C");
}
