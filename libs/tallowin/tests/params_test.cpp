/*
 * Pins Tallowin's parameter table PARAMS to a hand-written copy, ROWS, and checks how each
 * parameter turns values into text, text back into values, and values into knob positions. ROWS
 * must list the parameters in index order, because the first test compares row i with the table
 * entry at index i. TEXT_CASES and PARSE_CASES are shared by the plain tests and by the locale
 * test, which runs them again under a comma-decimal locale. The gamma tests cover the display
 * mapping between the knob's -1..1 range and the shown factor, including infinite and NaN inputs.
 */
#include "tallowin/params.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using skeinframe::ParamKind;
using skeinframe::ParamSpec;
using skeinframe::Taper;
using tallowin::PARAMS;
namespace param = tallowin::param;

// Used as inputs, so format, parse and the gamma mapping are each checked on non-finite values as
// well as finite ones.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// One expected table entry; every field is compared with the matching ParamSpec field in
// TableHoldsTheTenRowsInOrder.
struct Row {
    skeinframe::ParamIndex index;
    std::uint32_t id;
    std::string_view name;
    std::string_view unit;
    ParamKind::Tag kind;
    std::vector<std::string_view> labels;  // the labels the value texts use
    float min, max, default_value;
    Taper taper;
    std::uint8_t decimals;
    // True when the spec carries a display mapping (s.display), as Gamma does.
    bool mapped;
};

// The Decay value that sits at the knob's centre, as KnobCentresAndEnds checks; sqrt(1 × 5000) is
// the geometric mean of Decay's 1..5000 range.
const float DECAY_MID = static_cast<float>(std::sqrt(5000.0));

// clang-format off
const Row ROWS[] = {
    {param::GAIN, 1, "Gain", "dB", ParamKind::Continuous, {}, 0, 20, 0, Taper::linear(), 1, false},
    {param::AUTO_GAIN, 2, "Auto Gain", "", ParamKind::Toggle, {"Off", "On"}, 0, 1, 0, Taper::linear(), 0, false},
    {param::GAMMA, 3, "Gamma", "", ParamKind::Continuous, {}, -1, 1, 0, Taper::bipolar(), 2, true},
    {param::BIT_DEPTH, 4, "Bit Depth", "bits", ParamKind::Continuous, {}, 1, 16, 4, Taper::exp(4), 1, false},
    {param::SMOOTHING, 5, "Smoothing", "%", ParamKind::Continuous, {}, 0, 100, 0, Taper::exp(20), 0, false},
    {param::CRUSH_MODE, 6, "Crush Mode", "", ParamKind::Toggle, {"Asymmetric", "Symmetric"}, 0, 1, 0, Taper::linear(), 0, false},
    {param::MIX, 7, "Mix", "%", ParamKind::Continuous, {}, 0, 100, 100, Taper::linear(), 0, false},
    {param::STEREO, 8, "Stereo", "", ParamKind::Stepped, {"Mono", "Separate", "Linked"}, 0, 2, 2, Taper::linear(), 0, false},
    {param::DECAY, 9, "Decay", "ms", ParamKind::Continuous, {}, 1, 5000, 115, Taper::exp(DECAY_MID), 0, false},
    {param::DETECT, 10, "Detect", "", ParamKind::Toggle, {"Peak", "Range"}, 0, 1, 1, Taper::linear(), 0, false},
};
// clang-format on

TEST(Params, TableHoldsTheTenRowsInOrder) {
    // Checked at compile time, so a parameter added or removed breaks the build here before any
    // row is compared.
    static_assert(PARAMS.size() == 10 && param::COUNT == 10);
    ASSERT_EQ(std::size(ROWS), PARAMS.size());
    for (std::size_t i = 0; i < PARAMS.size(); ++i) {
        const Row& r = ROWS[i];
        const ParamSpec& s = PARAMS[skeinframe::index_of(r.index)];
        // Asserted rather than expected, because a misplaced row would make every later comparison
        // for that row meaningless.
        ASSERT_EQ(i, skeinframe::index_of(r.index)) << r.name;
        EXPECT_EQ(r.id, skeinframe::id_value(s.id)) << r.name;
        EXPECT_EQ(r.name, s.name);
        EXPECT_EQ(r.unit, s.unit) << r.name;
        EXPECT_EQ(r.kind, s.kind.tag) << r.name;
        // This compares value_labels(), the labels the texts use, not kind.labels: for Auto Gain
        // the two differ, as the check after the loop shows.
        EXPECT_EQ(r.labels, std::vector<std::string_view>(s.value_labels().begin(), s.value_labels().end())) << r.name;
        EXPECT_EQ(r.min, s.min) << r.name;
        EXPECT_EQ(r.max, s.max) << r.name;
        EXPECT_EQ(r.default_value, s.default_value) << r.name;
        EXPECT_EQ(r.taper.tag, s.taper.tag) << r.name;
        EXPECT_EQ(r.taper.mid, s.taper.mid) << r.name;
        EXPECT_EQ(r.decimals, s.decimals) << r.name;
        // Every row with mapped false must have no display mapping at all, not just an unused one.
        EXPECT_EQ(r.mapped, s.display.has_value()) << r.name;
        EXPECT_TRUE(s.automatable) << r.name;
    }
    // Auto Gain reads "Off"/"On" because it has no labels of its own.
    EXPECT_TRUE(PARAMS[skeinframe::index_of(param::AUTO_GAIN)].kind.labels.empty());
    // Pointer comparison: Gamma's display mapping must be exactly these two functions, whose
    // behaviour GammaMappings pins.
    EXPECT_EQ(&tallowin::gamma_from_knob, PARAMS[skeinframe::index_of(param::GAMMA)].display->to_display);
    EXPECT_EQ(&tallowin::gamma_to_knob, PARAMS[skeinframe::index_of(param::GAMMA)].display->from_display);
}

TEST(Params, IdsAreOneToTenWithoutGapsAndDefaultsInOrder) {
    std::set<std::uint32_t> ids;
    std::vector<float> defaults;
    for (const auto& s : PARAMS) {
        ids.insert(skeinframe::id_value(s.id));
        defaults.push_back(s.default_value);
    }
    // A set, so a duplicate id would shrink it and fail even if every listed id is present.
    EXPECT_EQ((std::set<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), ids);
    EXPECT_EQ((std::vector<float>{0, 0, 0, 4, 0, 0, 100, 2, 115, 1}), defaults);
    // Compared exactly: this decimal literal must round to the same float as detail::DECAY_MID.
    EXPECT_EQ(70.710678f, tallowin::detail::DECAY_MID);
}

TEST(Params, GammaMappings) {
    // The lowest value gamma_to_knob returns; 0, negatives, -inf and NaN all map to it instead of
    // to -inf or NaN.
    const float floor_log = std::log10(0.000001f);
    struct Case {
        const char* what;
        float (*fn)(float);
        float in;
        float out;
    } const cases[] = {
        {"from knob 0", tallowin::gamma_from_knob, 0, 1},
        {"from knob 1", tallowin::gamma_from_knob, 1, 10},
        {"from knob -1", tallowin::gamma_from_knob, -1, std::pow(10.0f, -1.0f)},
        {"to knob 10", tallowin::gamma_to_knob, 10, 1},
        {"to knob 2", tallowin::gamma_to_knob, 2, std::log10(2.0f)},
        {"to knob 0", tallowin::gamma_to_knob, 0, floor_log},
        {"to knob negative", tallowin::gamma_to_knob, -5, floor_log},
        {"to knob -inf", tallowin::gamma_to_knob, -INF, floor_log},
        {"to knob NaN", tallowin::gamma_to_knob, NaN, floor_log},
        {"to knob +inf", tallowin::gamma_to_knob, INF, INF},
    };
    // Compared exactly, not within a tolerance, so expected values such as log10(2) are computed
    // in float with the same functions.
    for (const auto& c : cases) EXPECT_EQ(c.out, c.fn(c.in)) << c.what;
    EXPECT_FLOAT_EQ(-6.0f, floor_log);
}

// One format case: the plain value given to format and the exact text it must return.
struct TextCase {
    skeinframe::ParamIndex index;
    float value;
    const char* text;
};

// These cases fix the text rules: the table's decimals (Gain 12.5 gives "12.5 dB"), a space before
// the unit, ties rounded to even (12.25 gives "12.2", 50.5 gives "50"), Stepped values rounded to
// the nearest label (1.4 gives "Separate"), and NaN taking the first label. Gain's 25 is printed
// unclamped, while Gamma's 3 is clamped to 1 before 10^1 gives "10.00".
const TextCase TEXT_CASES[] = {
    {param::GAIN, 0, "0.0 dB"},
    {param::GAIN, 12.5f, "12.5 dB"},
    {param::GAIN, 20, "20.0 dB"},
    {param::GAIN, 25, "25.0 dB"},
    {param::AUTO_GAIN, 0, "Off"},
    {param::AUTO_GAIN, 1, "On"},
    {param::GAMMA, 0, "1.00"},
    {param::GAMMA, -1, "0.10"},
    {param::GAMMA, 1, "10.00"},
    {param::GAMMA, std::log10(2.0f), "2.00"},
    {param::GAMMA, 3, "10.00"},  // clamped before the mapping
    {param::GAMMA, -INF, "0.10"},
    {param::BIT_DEPTH, 4, "4.0 bits"},
    {param::BIT_DEPTH, 12.25f, "12.2 bits"},  // tie to even
    {param::BIT_DEPTH, 16, "16.0 bits"},
    {param::SMOOTHING, 0, "0 %"},
    {param::SMOOTHING, 50.5f, "50 %"},
    {param::SMOOTHING, 100, "100 %"},
    {param::CRUSH_MODE, 0, "Asymmetric"},
    {param::CRUSH_MODE, 1, "Symmetric"},
    {param::MIX, 100, "100 %"},
    {param::MIX, 33.3f, "33 %"},
    {param::STEREO, 0, "Mono"},
    {param::STEREO, 1.4f, "Separate"},
    {param::STEREO, 2, "Linked"},
    {param::STEREO, NaN, "Mono"},
    {param::DECAY, 115, "115 ms"},
    {param::DECAY, 1, "1 ms"},
    {param::DECAY, 5000, "5000 ms"},
    {param::DETECT, 0, "Peak"},
    {param::DETECT, 1, "Range"},
};

// One parse case: the typed text and the value parse must return, or nullopt when the text must be
// rejected.
struct ParseCase {
    skeinframe::ParamIndex index;
    const char* text;
    std::optional<float> value;
};

// These cases show that parse trims spaces, ignores letter case in labels, accepts a trailing
// unit, and clamps to the range (Gain "  -3" gives 0, Stereo "7" gives 2). A number stops at the
// first character it cannot use: Bit Depth "1e3" gives 1, not 16, so the exponent is not read.
// Gamma parses the shown factor and maps it back through log10, so "2" gives log10(2) and "0"
// clamps to -1.
const ParseCase PARSE_CASES[] = {
    {param::GAIN, "12.5 dB", 12.5f},
    {param::GAIN, "  -3", 0.0f},
    {param::GAIN, "dB", std::nullopt},
    {param::GAIN, "", std::nullopt},
    {param::GAIN, "5inf", 5.0f},
    {param::AUTO_GAIN, " on ", 1.0f},
    {param::AUTO_GAIN, "OFF", 0.0f},
    {param::AUTO_GAIN, "Of", std::nullopt},
    {param::AUTO_GAIN, "Onn", std::nullopt},
    {param::GAMMA, "2", std::log10(2.0f)},
    {param::GAMMA, "1.00", 0.0f},
    {param::GAMMA, "0.1", std::log10(0.1f)},
    {param::GAMMA, "10", 1.0f},
    {param::GAMMA, "500", 1.0f},
    {param::GAMMA, "0", -1.0f},
    {param::GAMMA, "-4", -1.0f},
    {param::GAMMA, "-inf", -1.0f},
    {param::GAMMA, "-Infinity", -1.0f},
    {param::GAMMA, "inf", std::nullopt},
    {param::GAMMA, "+INF", std::nullopt},
    {param::GAMMA, "nan", std::nullopt},
    {param::GAMMA, "x", std::nullopt},
    {param::BIT_DEPTH, "8 bits", 8.0f},
    {param::BIT_DEPTH, "0.5", 1.0f},
    {param::BIT_DEPTH, "1e3", 1.0f},
    {param::SMOOTHING, "20%", 20.0f},
    {param::SMOOTHING, "120 %", 100.0f},
    {param::CRUSH_MODE, "symmetric", 1.0f},
    {param::CRUSH_MODE, " ASYMMETRIC", 0.0f},
    {param::CRUSH_MODE, "on", std::nullopt},
    {param::CRUSH_MODE, "1", 1.0f},
    {param::MIX, "50", 50.0f},
    {param::MIX, "-inf", std::nullopt},
    {param::STEREO, "linked", 2.0f},
    {param::STEREO, "1", 1.0f},
    {param::STEREO, "7", 2.0f},
    {param::STEREO, "Stereo", std::nullopt},
    {param::DECAY, "115ms", 115.0f},
    {param::DECAY, "0", 1.0f},
    {param::DECAY, "9999 ms", 5000.0f},
    {param::DETECT, "range", 1.0f},
    {param::DETECT, "PEAK", 0.0f},
};

TEST(Params, ValueTexts) {
    for (const auto& c : TEXT_CASES) {
        EXPECT_EQ(c.text, PARAMS[skeinframe::index_of(c.index)].format(c.value))
            << PARAMS[skeinframe::index_of(c.index)].name << " " << c.value;
    }
}

TEST(Params, TypedTexts) {
    // Compared as optionals, so a parse that succeeds where nullopt is expected fails as well as a
    // wrong value.
    for (const auto& c : PARSE_CASES) {
        EXPECT_EQ(c.value, PARAMS[skeinframe::index_of(c.index)].parse(c.text))
            << PARAMS[skeinframe::index_of(c.index)].name << " \"" << c.text << "\"";
    }
    // What a user types into Gamma reads back as typed.
    for (const char* typed : {"2.00", "0.10", "10.00", "3.50", "0.25"}) {
        // Each typed Gamma text goes through log10 and back through 10^x, and must still format to
        // the same two-decimal text.
        const auto v = PARAMS[skeinframe::index_of(param::GAMMA)].parse(typed);
        ASSERT_TRUE(v) << typed;
        EXPECT_EQ(typed, PARAMS[skeinframe::index_of(param::GAMMA)].format(*v)) << typed;
    }
}

TEST(Params, EveryTextReadsBackAsItsValue) {
    for (const auto& s : PARAMS) {
        // The default must come back exactly, not just as equal text.
        EXPECT_EQ(s.default_value, s.parse(s.format(s.default_value))) << s.name << " default";
        for (int i = 0; i <= 20; ++i) {
            // i / 20 for i = 0..20 gives 21 knob positions, including both ends.
            const float v = s.denormalize(static_cast<float>(i) / 20.0f);
            const std::string text = s.format(v);
            const auto back = s.parse(text);
            ASSERT_TRUE(back) << s.name << " \"" << text << "\"";
            // Texts, not values, are compared, because formatting rounds: a value and its parsed
            // text may differ, but formatting either must give the same text.
            EXPECT_EQ(text, s.format(*back)) << s.name << " value " << v;
        }
    }
}

// normalize maps a value to its knob position 0..1 through the spec's taper, and denormalize maps
// back; each case checks both ways. Exp(4) on Bit Depth puts 4 at the centre and 2 at a quarter,
// and bipolar Gamma puts 0 at the centre.
TEST(Params, KnobCentresAndEnds) {
    struct Case {
        skeinframe::ParamIndex index;
        float value;
        float position;
    } const cases[] = {
        {param::GAIN, 10, 0.5f},      {param::GAMMA, 0, 0.5f},    {param::BIT_DEPTH, 4, 0.5f},
        {param::BIT_DEPTH, 1, 0},     {param::BIT_DEPTH, 16, 1},  {param::BIT_DEPTH, 2, 0.25f},
        {param::SMOOTHING, 20, 0.5f}, {param::SMOOTHING, 100, 1}, {param::DECAY, DECAY_MID, 0.5f},
        {param::DECAY, 1, 0},         {param::DECAY, 5000, 1},    {param::STEREO, 1, 0.5f},
    };
    for (const auto& c : cases) {
        const ParamSpec& s = PARAMS[skeinframe::index_of(c.index)];
        EXPECT_NEAR(c.position, s.normalize(c.value), 1e-6f) << s.name << " " << c.value;
        // Tolerance scales with the range: for Decay it is 1e-5 × 4999, about 0.05 ms.
        EXPECT_NEAR(c.value, s.denormalize(c.position), 1e-5f * (s.max - s.min)) << s.name << " at " << c.position;
    }
    // A point between an end and the centre, so the shape of Smoothing's curve is checked, not
    // only its fixed points.
    EXPECT_NEAR(20.0f / 3.0f, PARAMS[skeinframe::index_of(param::SMOOTHING)].denormalize(0.25f), 1e-5f);
}

TEST(Params, TextsIgnoreTheProcessLocale) {
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // setlocale call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale leaves the locale unchanged, so skipping here needs no restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8")) {
        GTEST_SKIP() << "no comma-decimal locale installed";
    }
    for (const auto& c : TEXT_CASES)
        EXPECT_EQ(c.text, PARAMS[skeinframe::index_of(c.index)].format(c.value)) << "de_DE " << c.text;
    for (const auto& c : PARSE_CASES)
        EXPECT_EQ(c.value, PARAMS[skeinframe::index_of(c.index)].parse(c.text)) << "de_DE " << c.text;
    // Restores the locale so later tests in this process run under the one they started with.
    std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
