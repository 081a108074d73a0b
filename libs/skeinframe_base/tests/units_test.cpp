/*
 * Tests each unit conversion by its exact float bits. The cases include values where formulas that
 * are equal on paper differ in single precision. They also include the -6 floor that log10_floored
 * returns for zero, negative and NaN input.
 */
#include "skeinframe_base/units.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace units = skeinframe::units;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

// The exact bits, at points where a formula that is the same on paper rounds differently
// (db × 0.05, percent / 100, ms / 1000) or where a default of the product lands.
TEST(Units, ConvertToTheExactBitsOfTheirSinglePrecisionFormulas) {
    struct Case {
        const char* what;
        // A plain function pointer lets one table cover every float-to-float conversion.
        float (*fn)(float);
        float in;
        float out;
    } const cases[] = {
        {"0 dB", units::db_to_gain, 0.0f, 1.0f},
        {"20 dB", units::db_to_gain, 20.0f, 10.0f},
        {"9 dB, not 10^(9 x 0.05)", units::db_to_gain, 9.0f, 2.81838274f},
        {"gain 10", units::gain_to_db, 10.0f, 20.0f},
        {"gain 0.5, not 20 ln(0.5) / ln(10)", units::gain_to_db, 0.5f, -6.02060032f},
        {"gain 0", units::gain_to_db, 0.0f, -kInf},
        {"100 %", units::percent_to_fraction, 100.0f, 1.0f},
        {"10 %, not 10 / 100", units::percent_to_fraction, 10.0f, 0.099999994f},
        {"115 ms", units::ms_to_seconds, 115.0f, 0.115f},
        {"198 ms, not 198 / 1000", units::ms_to_seconds, 198.0f, 0.198000014f},
        {"10^-1", units::power_of_ten, -1.0f, 0.1f},
        {"10^1", units::power_of_ten, 1.0f, 10.0f},
        {"log10 of 10", units::log10_floored, 10.0f, 1.0f},
        {"log10 of 0 is the floor's", units::log10_floored, 0.0f, -6.0f},
        {"log10 of a negative is the floor's", units::log10_floored, -5.0f, -6.0f},
        {"log10 of NaN is the floor's", units::log10_floored, kNaN, -6.0f},
        {"log10 of infinity", units::log10_floored, kInf, kInf},
    };
    for (const Case& c : cases) {
        // Comparing bits rather than float values catches one-ulp differences and would tell -0
        // apart from 0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(c.out), std::bit_cast<std::uint32_t>(c.fn(c.in))) << c.what;
    }
}
