/*
 * Tests ParamSpec: its constexpr builders, the check that min ≤ max holds and neither is NaN,
 * clamping, the taper mapping between values and 0..1 positions, text formatting and parsing, and
 * label lookup. File-scope constexpr specs cover each taper and kind and are shared by every test.
 * FORMAT_CASES and PARSE_CASES are tables that run once normally and again under a comma-decimal
 * locale, so both passes must give the same texts and numbers. Two helpers support the checks: one
 * compares floats with NaN treated as a value, the other builds escaped, anchored patterns for
 * death tests.
 */
#include "skeinframe_model/param_spec.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

using skeinframe::Display;
using skeinframe::ParamId;
using skeinframe::ParamKind;
using skeinframe::ParamSpec;
using skeinframe::Taper;

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Fills only the fields a continuous param needs; default_value is set to min, and kind, display
// and id keep ParamSpec's defaults.
constexpr ParamSpec continuous(std::string_view name, float min, float max, Taper taper, std::string_view unit,
                               std::uint8_t decimals) {
    ParamSpec s;
    s.name = name;
    s.min = min;
    s.max = max;
    s.default_value = min;
    s.taper = taper;
    s.unit = unit;
    s.decimals = decimals;
    return s;
}

// A display pair whose inverse turns the infinities into finite values (tanh(±inf) = ±1).
float shown_atanh(float v) { return std::atanh(v); }
float stored_tanh(float x) { return std::tanh(x); }
// format passes the clamped value through shown_atanh, and parse passes the typed number through
// stored_tanh; STEPPED_MAPPED shows that discrete kinds skip this pair when parsing.
constexpr ParamSpec with_display(ParamSpec s) {
    s.display = Display{&shown_atanh, &stored_tanh};
    return s;
}

constexpr std::string_view STEREO_LABELS[] = {"Mono", "Separate", "Linked"};
// Exactly two entries, one for each toggle position; MODE takes them in place of Off/On.
constexpr std::string_view PAIR[2] = {"Asymmetric", "Symmetric"};
constexpr std::string_view ACCENTED[] = {
    "\xC3\x89"
    "cho",
    "Dry"};  // "Écho"

constexpr ParamSpec GAIN = continuous("Gain", 0, 20, Taper::linear(), "dB", 1);
constexpr ParamSpec MIX = continuous("Mix", 0, 100, Taper::linear(), "%", 0);
constexpr ParamSpec PAN = continuous("Pan", -1, 1, Taper::bipolar(), "", 2);
// exp(4) puts 4 at the middle of 1..16, so 2 and 8 land at positions 0.25 and 0.75 (checked in
// FixedPointsOfEveryCurve).
constexpr ParamSpec BITS = continuous("Bit Depth", 1, 16, Taper::exp(4), "bits", 1);
// The range starts at 0 and its middle value is 20, so 20/3 falls at position 0.25.
constexpr ParamSpec SMOOTH = continuous("Smoothing", 0, 100, Taper::exp(20), "%", 0);
// Bipolar curve: 0 sits at the centre, +100 at 0.75 and -100 at 0.25, with ±1000 at the ends.
constexpr ParamSpec FREQ_SHIFT = continuous("Shift", -1000, 1000, Taper::bipolar_exp(100), "Hz", 0);
// min equals max, so normalize gives 0 for any input, as EndsAndOutsidePositions checks.
constexpr ParamSpec FIXED = continuous("Fixed", 3, 3, Taper::exp(3), "", 0);
constexpr ParamSpec TANH = with_display(continuous("Drive", -1, 1, Taper::linear(), "", 2));
constexpr ParamSpec ONOFF = ParamSpec::toggle("Bypass");
// A toggle that defaults to 1 with its own two labels; "on" no longer parses for it.
constexpr ParamSpec MODE = ParamSpec::toggle("Mode", true).labels(PAIR).with_id(6);
// Default position 2, the last label, so min = 0 and max = 2 come from the label count.
constexpr ParamSpec STEREO = ParamSpec::stepped("Stereo", STEREO_LABELS, 2).with_id(8);
constexpr ParamSpec ACCENT = ParamSpec::stepped("Accent", ACCENTED, 0);

// A Stepped spec whose range reaches past its labels (built directly, not through `stepped`).
constexpr ParamSpec SHORT_LIST = [] {
    ParamSpec s;
    s.name = "Short";
    s.min = 0;
    s.max = 5;
    s.decimals = 1;
    // The labels cover positions 0..2 only, so 3..5 have no label and format as numbers with one
    // decimal.
    s.kind = ParamKind::stepped(STEREO_LABELS);
    return s;
}();
// Discrete kinds ignore the display mapping when parsing.
constexpr ParamSpec STEPPED_MAPPED = with_display(STEREO);

// Equal, both NaN, or within tolerance.
void expect_value(float expected, float actual, float tol, const std::string& what) {
    // NaN never compares equal to itself, so it is tested for on its own before any comparison.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << " gave " << actual;
    } else if (tol == 0) {
        EXPECT_EQ(expected, actual) << what;
    } else {
        EXPECT_NEAR(expected, actual, tol) << what;
    }
}

// ERE-quoted text for death-test matching.
std::string quoted(std::string_view s) {
    // The leading ^ anchors the pattern, so the death message must begin the matched output rather
    // than appear somewhere inside it.
    std::string out = "^";
    for (char c : s) {
        // Each ERE metacharacter gets a backslash, so messages containing "." or "(" match
        // literally.
        if (std::string_view(".[]{}()\\*+?|^$").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// Each builder is constexpr, so these checks run at compile time; SUCCEED only records that the
// test body was reached.
TEST(ParamSpecBuilders, BuildTheDocumentedFields) {
    static_assert(STEREO.min == 0 && STEREO.max == 2 && STEREO.default_value == 2);
    static_assert(STEREO.kind.tag == ParamKind::Stepped && STEREO.kind.labels.size() == 3);
    static_assert(STEREO.taper == Taper::linear() && STEREO.unit.empty() && STEREO.decimals == 0);
    static_assert(!STEREO.display && STEREO.id == ParamId{8} && STEREO.automatable);
    static_assert(ParamSpec::stepped("x", STEREO_LABELS, 0).id == ParamSpec::NO_ID);
    static_assert(ONOFF.min == 0 && ONOFF.max == 1 && ONOFF.default_value == 0 && ONOFF.kind.tag == ParamKind::Toggle);
    static_assert(ONOFF.kind.labels.empty() && ONOFF.value_labels()[0] == "Off" && ONOFF.value_labels()[1] == "On");
    static_assert(MODE.default_value == 1 && MODE.value_labels()[1] == "Symmetric" && MODE.id == ParamId{6});
    static_assert(GAIN.value_labels().empty() && !GAIN.kind.is_discrete() && STEREO.kind.is_discrete());
    static_assert(Taper::bipolar().is_bipolar() && Taper::bipolar_exp(1).is_bipolar() && !Taper::exp(1).is_bipolar());
    SUCCEED();
}

// Each misuse must abort with the quoted message. labels() dies for any spec that is not a toggle,
// whether it is stepped or continuous.
TEST(ParamSpecBuilders, MisuseStopsWithItsMessage) {
    const std::span<const std::string_view> none;
    const std::size_t three = 3;
    EXPECT_DEATH((void)ParamSpec::stepped("x", none, 0), quoted("a stepped param needs at least one label"));
    EXPECT_DEATH((void)ParamSpec::stepped("x", STEREO_LABELS, three), quoted("default position out of range"));
    const char* const labels_msg = "labels() is for toggles; stepped params take labels in `stepped`";
    const ParamSpec stepped = STEREO, plain = GAIN;
    EXPECT_DEATH((void)stepped.labels(PAIR), quoted(labels_msg));
    EXPECT_DEATH((void)plain.labels(PAIR), quoted(labels_msg));
}

// Conversions that depend on the range stop when min > max or either bound is NaN. The message
// prints both bounds, with NaN and -inf spelled out as shown.
TEST(ParamSpecInvariant, BrokenRangeStopsEveryCheckedConversion) {
    ParamSpec reversed = GAIN;
    reversed.min = 2;
    reversed.max = 1;
    ParamSpec nan_max = GAIN;
    nan_max.max = NaN;
    ParamSpec discrete = STEREO;
    discrete.min = 4;
    ParamSpec mapped = TANH;
    mapped.min = -INF;
    mapped.max = NaN;
    const std::string r = quoted("min > max, or either was NaN. min = 2, max = 1");
    const std::string n = quoted("min > max, or either was NaN. min = 0, max = NaN");
    EXPECT_DEATH((void)reversed.clamp(1.5f), r);
    EXPECT_DEATH((void)reversed.denormalize(0.5f), r);
    EXPECT_DEATH((void)reversed.parse("1.5"), r);
    EXPECT_DEATH((void)nan_max.clamp(1.0f), n);
    EXPECT_DEATH((void)nan_max.normalize(1.0f), n);
    EXPECT_DEATH((void)discrete.format(1.0f), quoted("min > max, or either was NaN. min = 4, max = 2"));
    EXPECT_DEATH((void)mapped.format(0.5f), quoted("min > max, or either was NaN. min = -inf, max = NaN"));

    // What the rules leave running: normalize of a reversed range, texts without a mapping,
    // and parses that give no number to clamp.
    EXPECT_EQ(0.0f, reversed.normalize(1.5f));
    // format without a display mapping skips the range check and prints the raw value with one
    // decimal and the unit.
    EXPECT_EQ("1.5 dB", reversed.format(1.5f));
    EXPECT_EQ(std::nullopt, reversed.parse("dB"));
    // A label match gives the label's index, 1, even though the spec's min of 4 is invalid.
    EXPECT_EQ(std::optional<float>(1.0f), discrete.parse("separate"));
}

struct ClampCase {
    const char* what;
    const ParamSpec* spec;
    float value;
    float expected;
};

// Continuous values pass through unchanged inside the range, and infinities clamp to the ends.
// Discrete kinds also round, with exact halves going away from zero, so 0.5 becomes 1 while
// 0.49999997 becomes 0. NaN is returned as NaN.
TEST(ParamSpecClamp, LimitsToTheRangeAndRoundsDiscreteHalvesAway) {
    const ClampCase cases[] = {
        {"inside", &GAIN, 12.34f, 12.34f},
        {"below", &GAIN, -3, 0},
        {"above", &GAIN, 25, 20},
        {"+inf", &GAIN, INF, 20},
        {"-inf", &GAIN, -INF, 0},
        {"NaN stays NaN", &GAIN, NaN, NaN},
        {"continuous not rounded", &MIX, 49.5f, 49.5f},
        {"stepped 1.4", &STEREO, 1.4f, 1},
        {"stepped half away", &STEREO, 0.5f, 1},
        {"stepped 1.5", &STEREO, 1.5f, 2},
        {"stepped above", &STEREO, 7, 2},
        {"stepped NaN", &STEREO, NaN, NaN},
        {"toggle half", &ONOFF, 0.5f, 1},
        {"toggle just below half", &ONOFF, 0.49999997f, 0},
        {"toggle -inf", &ONOFF, -INF, 0},
    };
    // Exact comparison: clamp must give the bit-equal expected value, apart from the sign of zero
    // and NaN handling.
    for (const auto& c : cases) expect_value(c.expected, c.spec->clamp(c.value), 0, c.what);
}

struct TaperCase {
    const char* what;
    const ParamSpec* spec;
    float value;
    float position;
    float tol;
};

// Each case is checked both ways: the value must normalize to the position, and the position must
// denormalize back to the value.
TEST(ParamSpecTaper, FixedPointsOfEveryCurve) {
    const TaperCase cases[] = {
        {"linear min", &GAIN, 0, 0, 0},
        {"linear middle", &GAIN, 10, 0.5f, 0},
        {"linear max", &GAIN, 20, 1, 0},
        {"bipolar centre", &PAN, 0, 0.5f, 0},
        {"bipolar low end", &PAN, -1, 0, 0},
        {"exp halves: min", &BITS, 1, 0, 0},
        {"exp halves: mid", &BITS, 4, 0.5f, 0},
        {"exp halves: max", &BITS, 16, 1, 0},
        {"exp halves: 2 at a quarter", &BITS, 2, 0.25f, 1e-6f},
        {"exp halves: 8 at three quarters", &BITS, 8, 0.75f, 1e-6f},
        {"one curve: 0", &SMOOTH, 0, 0, 0},
        {"one curve: mid", &SMOOTH, 20, 0.5f, 1e-6f},
        {"one curve: 20/3 at a quarter", &SMOOTH, 20.0f / 3.0f, 0.25f, 1e-6f},
        {"one curve: max", &SMOOTH, 100, 1, 1e-6f},
        {"bipolar exp: 0 at centre", &FREQ_SHIFT, 0, 0.5f, 0},
        {"bipolar exp: +mid", &FREQ_SHIFT, 100, 0.75f, 1e-6f},
        {"bipolar exp: -mid", &FREQ_SHIFT, -100, 0.25f, 1e-6f},
        {"bipolar exp: +max", &FREQ_SHIFT, 1000, 1, 1e-6f},
        {"bipolar exp: -max", &FREQ_SHIFT, -1000, 0, 1e-6f},
    };
    for (const auto& c : cases) {
        expect_value(c.position, c.spec->normalize(c.value), c.tol, std::string("normalize ") + c.what);
        // The tolerance is given in position units, so it is scaled by the range width; for
        // FREQ_SHIFT that is 1e-6 × 2000 = 0.002.
        expect_value(c.value, c.spec->denormalize(c.position), c.tol * (c.spec->max - c.spec->min),
                     std::string("denormalize ") + c.what);
    }
}

// denormalize clamps positions outside 0..1 to the range ends, and stepped specs round to the
// nearest step. For STEREO, 0.74 × 2 = 1.48 gives 1 and 0.76 × 2 = 1.52 gives 2.
TEST(ParamSpecTaper, EndsAndOutsidePositions) {
    struct Case {
        const char* what;
        const ParamSpec* spec;
        float position;
        float value;
    } const cases[] = {
        {"one curve reaches max exactly", &SMOOTH, 1, 100},
        {"one curve starts at 0", &SMOOTH, 0, 0},
        {"below 0", &BITS, -0.5f, 1},
        {"above 1", &BITS, 7, 16},
        {"stepped rounds", &STEREO, 0.74f, 1},
        {"stepped rounds up", &STEREO, 0.76f, 2},
        {"toggle halfway", &ONOFF, 0.5f, 1},
        {"bipolar exp clamps to max", &FREQ_SHIFT, 1, 1000},
        {"bipolar exp clamps to -max", &FREQ_SHIFT, 0, -1000},
    };
    for (const auto& c : cases) expect_value(c.value, c.spec->denormalize(c.position), 0, c.what);

    for (float v : {-5.0f, 3.0f, 100.0f}) EXPECT_EQ(0.0f, FIXED.normalize(v)) << "min = max, value " << v;
    EXPECT_EQ(0.0f, BITS.normalize(-3)) << "below the range";
    EXPECT_EQ(1.0f, BITS.normalize(1e30f)) << "above the range";
    // 1.6 first rounds to step 2, the top of STEREO, so the position is exactly 1.
    EXPECT_EQ(1.0f, STEREO.normalize(1.6f)) << "stepped value rounds before the position";
}

// Walks 65 evenly spaced positions through each continuous taper, then checks that
// position→value→position and value→position→value both return close to where they started.
TEST(ParamSpecTaper, NormalizeAndDenormalizeRoundTrip) {
    const ParamSpec* specs[] = {&GAIN, &PAN, &BITS, &SMOOTH, &FREQ_SHIFT};
    for (const ParamSpec* s : specs) {
        for (int i = 0; i <= 64; ++i) {
            const float t = static_cast<float>(i) / 64.0f;
            const float v = s->denormalize(t);
            EXPECT_NEAR(t, s->normalize(v), 2e-6f) << s->name << " position " << t;
            EXPECT_NEAR(v, s->denormalize(s->normalize(v)), 1e-5f * (s->max - s->min)) << s->name << " value " << v;
        }
    }
    // Stepped values that are already whole steps must survive the round trip exactly.
    for (float v : {0.0f, 1.0f, 2.0f}) EXPECT_EQ(v, STEREO.denormalize(STEREO.normalize(v))) << "stepped " << v;
}

// With the middle value at max / 2, Half maps 2.5 to position 0.25. Past has a middle value at or
// beyond max, so 6, halfway between 2 and 10, maps to 0.5.
TEST(ParamSpecTaper, DegenerateOneCurveIsTheLineFromZero) {
    // mid = max / 2 makes k = 1: the curve's limit, the straight line from 0 to max.
    const ParamSpec half = continuous("Half", 0, 10, Taper::exp(5), "", 0);
    // mid at or past max has no curve: the positions are linear over the range.
    const ParamSpec past = continuous("Past", 2, 10, Taper::exp(10), "", 0);
    struct Case {
        const ParamSpec* spec;
        float value;
        float position;
    } const cases[] = {{&half, 0, 0}, {&half, 2.5f, 0.25f}, {&half, 10, 1},
                       {&past, 2, 0}, {&past, 6, 0.5f},     {&past, 10, 1}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.position, c.spec->normalize(c.value)) << c.spec->name << " " << c.value;
        EXPECT_FLOAT_EQ(c.value, c.spec->denormalize(c.position)) << c.spec->name << " " << c.position;
    }
}

struct FormatCase {
    const char* what;
    const ParamSpec* spec;
    float value;
    const char* text;
};

// Numbers are printed with the spec's decimals, rounding on the exact binary value with ties going
// to even. The unit follows after one blank. Discrete kinds clamp, round and print a label, with
// NaN reading the first label. With a mapping, the value is clamped, and the shown value is
// printed; atanh(0.5) ≈ 0.549 prints "0.55", and 3 clamps to 1, whose atanh is inf.
const FormatCase FORMAT_CASES[] = {
    {"unit after a blank", &GAIN, 12.5f, "12.5 dB"},
    {"no clamp without a mapping", &GAIN, 25, "25.0 dB"},
    {"negative, unclamped", &GAIN, -3.25f, "-3.2 dB"},
    {"tie to even, down", &MIX, 12.5f, "12 %"},
    {"tie to even, up", &MIX, 13.5f, "14 %"},
    {"exact binary value decides, 0.125 to two places", &PAN, 0.125f, "0.12"},
    {"exact binary value decides, 2.675 is below the tie", &PAN, 2.675f, "2.67"},
    {"just above a tie", &PAN, 0.12500001f, "0.13"},
    {"no unit", &PAN, -0.5f, "-0.50"},
    {"NaN number", &GAIN, NaN, "NaN dB"},
    {"infinite number", &GAIN, -INF, "-inf dB"},
    {"toggle 0", &ONOFF, 0, "Off"},
    {"toggle 1", &ONOFF, 1, "On"},
    {"toggle rounds", &ONOFF, 0.6f, "On"},
    {"own toggle labels", &MODE, 0, "Asymmetric"},
    {"stepped 1.4", &STEREO, 1.4f, "Separate"},
    {"stepped clamps", &STEREO, 9, "Linked"},
    {"stepped below", &STEREO, -2, "Mono"},
    {"stepped NaN reads the first label", &STEREO, NaN, "Mono"},
    {"stepped +inf", &STEREO, INF, "Linked"},
    {"stepped -inf", &STEREO, -INF, "Mono"},
    {"stepped huge", &STEREO, 3e38f, "Linked"},
    {"toggle NaN", &ONOFF, NaN, "Off"},
    {"position past the labels: the number", &SHORT_LIST, 4.2f, "4.2"},
    {"huge past the labels: the number as given", &SHORT_LIST, 1e30f, "1000000015047466219876688855040.0"},
    {"past the labels and the range: unclamped", &SHORT_LIST, 9, "9.0"},
    {"mapping shows the clamped value", &TANH, 0.5f, "0.55"},
    {"mapping clamps first", &TANH, 3, "inf"},
};

// Shared with IgnoresTheProcessLocale, which repeats these cases under another locale.
TEST(ParamSpecFormat, ValueTexts) {
    for (const auto& c : FORMAT_CASES) EXPECT_EQ(c.text, c.spec->format(c.value)) << c.what;
}

struct ParseCase {
    const char* what;
    const ParamSpec* spec;
    const char* text;
    std::optional<float> value;
};

// A number is read from its leading text after blanks: an optional sign, then digits with at most
// one point. Commas, exponents and anything after the number are ignored, and a text with no
// digits gives none. Only a spec with a mapping accepts inf spellings. Discrete kinds also match
// whole labels, with ASCII letters compared case-insensitively, and then clamp and round.
const ParseCase PARSE_CASES[] = {
    {"number and unit", &GAIN, "12.5 dB", 12.5f},
    {"blanks then negative: clamped", &GAIN, "  -3", 0.0f},
    {"above: clamped", &GAIN, "99", 20.0f},
    {"letters only", &GAIN, "dB", std::nullopt},
    {"empty", &GAIN, "", std::nullopt},
    {"blanks only", &GAIN, "   ", std::nullopt},
    {"sign alone", &GAIN, "-", std::nullopt},
    {"point alone", &GAIN, ".", std::nullopt},
    {"two points", &GAIN, "1.2.3", std::nullopt},
    {"trailing point", &GAIN, "5.", 5.0f},
    {"leading point", &GAIN, ".5", 0.5f},
    {"plus sign", &GAIN, "+3", 3.0f},
    {"two signs", &GAIN, "+-3", std::nullopt},
    {"blank after sign", &GAIN, "- 3", std::nullopt},
    {"comma is not a point", &GAIN, "2,5", 2.0f},
    {"exponent not read", &MIX, "1e3", 1.0f},
    {"trailing text ignored", &MIX, "42 percent!", 42.0f},
    {"unicode blanks before", &MIX,
     "\xC2\xA0\xE3\x80\x80"
     "7",
     7.0f},
    {"digit then inf", &GAIN, "5inf", 5.0f},
    {"inf without a mapping", &GAIN, "inf", std::nullopt},
    {"-inf without a mapping", &GAIN, "-inf", std::nullopt},
    {"too large without a mapping", &MIX, "1000000000000000000000000000000000000000000000", std::nullopt},
    {"nan is no number", &GAIN, "nan", std::nullopt},
    {"toggle on, lower case with blanks", &ONOFF, "  on ", 1.0f},
    {"toggle OFF", &ONOFF, "OFF", 0.0f},
    {"toggle prefix of Off", &ONOFF, "Of", std::nullopt},
    {"toggle On with one n more", &ONOFF, "Onn", std::nullopt},
    {"toggle number", &ONOFF, "1", 1.0f},
    {"toggle number rounds", &ONOFF, "0.7", 1.0f},
    {"own toggle labels", &MODE, "symmetric", 1.0f},
    {"own toggle labels replace Off/On", &MODE, "on", std::nullopt},
    {"stepped label", &STEREO, "linked", 2.0f},
    {"stepped label in tabs and a no-break space", &STEREO, "\tSEPARATE\xC2\xA0", 1.0f},
    {"stepped digit", &STEREO, "1", 1.0f},
    {"stepped digit clamped", &STEREO, "7", 2.0f},
    {"stepped rounds", &STEREO, "0.5", 1.0f},
    {"stepped label is whole", &STEREO, "Mono stereo", std::nullopt},
    {"only ASCII letters fold", &ACCENT,
     "\xC3\xA9"
     "cho",
     std::nullopt},
    {"exact non-ASCII label", &ACCENT,
     "\xC3\x89"
     "CHO",
     0.0f},
    {"mapping applied", &TANH, "0.55", std::tanh(0.55f)},
    {"mapping: -inf", &TANH, "-inf", -1.0f},
    {"mapping: +Inf with a unit", &TANH, "+Inf dB", 1.0f},
    {"mapping: minus infinity spelled out", &TANH, "  -Infinity", -1.0f},
    {"mapping: too large a number is not inf", &TANH, "1000000000000000000000000000000000000000000000", std::nullopt},
    {"mapping: digits before inf", &TANH, "1inf", std::tanh(1.0f)},
    {"mapping: point before inf", &TANH, ".inf", std::nullopt},
    {"mapping: blank before inf", &TANH, "- inf", std::nullopt},
    {"mapping: in", &TANH, "-in", std::nullopt},
    {"discrete kinds skip the mapping", &STEPPED_MAPPED, "1", 1.0f},
    {"discrete kinds: inf gives none", &STEPPED_MAPPED, "-inf", std::nullopt},
};

// ASSERT stops this test at the first mismatch in presence, before *got could be read from an
// empty optional.
TEST(ParamSpecParse, TypedTexts) {
    for (const auto& c : PARSE_CASES) {
        const auto got = c.spec->parse(c.text);
        ASSERT_EQ(c.value.has_value(), got.has_value()) << c.what << ": \"" << c.text << "\"";
        if (c.value) {
            EXPECT_EQ(*c.value, *got) << c.what;
        }
    }
}

// label_of gives a label for discrete kinds, clamping first, so NaN and -inf give "Mono". It gives
// none for continuous specs and for SHORT_LIST positions past the label list.
TEST(ParamSpecLabels, AnyValueGivesALabelOrNone) {
    struct Case {
        const ParamSpec* spec;
        float value;
        std::optional<std::string_view> label;
    } const cases[] = {
        {&STEREO, NaN, "Mono"},       {&STEREO, -INF, "Mono"},  {&STEREO, INF, "Linked"},
        {&STEREO, 1.49f, "Separate"}, {&ONOFF, 1, "On"},        {&SHORT_LIST, 3, std::nullopt},
        {&SHORT_LIST, NaN, "Mono"},   {&GAIN, 1, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.label, c.spec->label_of(c.value)) << c.spec->name << " " << c.value;
}

// The locale name is copied into a std::string because setlocale's returned pointer may be
// overwritten by the next call. Two spellings of the locale are tried, and the test skips if
// neither exists. The original locale is restored at the end, which EXPECT failures do not
// prevent.
TEST(ParamSpecText, IgnoresTheProcessLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8")) {
        GTEST_SKIP() << "no comma-decimal locale installed";
    }
    for (const auto& c : FORMAT_CASES) EXPECT_EQ(c.text, c.spec->format(c.value)) << "de_DE: " << c.what;
    // Compares whole optionals, so both presence and value must match the table.
    for (const auto& c : PARSE_CASES) EXPECT_EQ(c.value, c.spec->parse(c.text)) << "de_DE: " << c.what;
    std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
