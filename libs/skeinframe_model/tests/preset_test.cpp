/*
 * Tests the preset text format through Preset::parse, to_text, capture and values_for, plus
 * one_line and check_factory. One small constexpr table, PARAMS, covers every kind, with ids that
 * differ from positions; the tests build presets against it. Parse must name the failing line and
 * its text, and must read the various spellings of keys and numbers. to_text must write a fixed
 * layout that parses back equal, down to the sign of zero. values_for maps stored pairs onto the
 * table by id, and check_factory lists the problems of a factory set in order.
 */
#include "skeinframe_model/preset.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using skeinframe::FactoryPreset;
using skeinframe::ParamId;
using skeinframe::ParamSpec;
using skeinframe::Preset;
using skeinframe::PresetValue;

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

constexpr std::string_view MODE_LABELS[3] = {"Mono", "Separate", "Linked"};

// Sets decimals to 1 and the given id and default; the other fields keep ParamSpec's defaults.
constexpr ParamSpec continuous(std::string_view name, float min, float max, float def, std::uint32_t id) {
    ParamSpec s;
    s.name = name;
    s.min = min;
    s.max = max;
    s.default_value = def;
    s.decimals = 1;
    s.id = ParamId{id};
    return s;
}

// A small table with every kind; ids are not positions.
constexpr ParamSpec PARAMS[] = {
    continuous("Gain", 0.0f, 20.0f, 0.0f, 1),
    ParamSpec::toggle("Auto Gain").with_id(2),
    continuous("Gamma", -1.0f, 1.0f, 0.0f, 3),
    continuous("Bit Depth", 1.0f, 16.0f, 4.0f, 4),
    ParamSpec::stepped("Stereo", MODE_LABELS, 0).with_id(8),
};

// Gives "<parsed>" when parsing succeeds, so a case that expected an error fails with a readable
// string instead of reading error() from a success.
std::string parse_error(std::string_view text) {
    auto r = Preset::parse(text);
    return r ? std::string("<parsed>") : r.error().message;
}

TEST(PresetText, ParseFailuresNameTheLineAndTheText) {
    struct Case {
        std::string_view text;
        std::string_view message;
    };
    // A `name` line is required. Keys are case-sensitive, and an id that does not fit 32 bits is
    // an unknown key. Only format 1 is read. A p<id> value must be a whole number token, so a
    // trailing unit fails. Line numbers count comment, blank and CRLF lines. Bytes that are not
    // UTF-8 fail with a message that names no line.
    const Case cases[] = {
        {"", "no `name = ...` line"},
        {"# skeinframe preset\n\n   \n# only comments\n", "no `name = ...` line"},
        {"format = 1\np1 = 0\n", "no `name = ...` line"},
        {"name A\n", "line 1: expected `key = value`, found \"name A\""},
        {"# head\n\nname A  # trailing\n", "line 3: expected `key = value`, found \"name A\""},
        {" = 1\nname = x\n",
         "line 1: unknown key \"\" (expected `format`, `product`, `version`, `name`, `category`, `author`, "
         "`comment` or `p<id>`)"},
        {"NAME = x\n",
         "line 1: unknown key \"NAME\" (expected `format`, `product`, `version`, `name`, `category`, `author`, "
         "`comment` or `p<id>`)"},
        {"name = x\np4294967296 = 1\n",
         "line 2: unknown key \"p4294967296\" (expected `format`, `product`, `version`, `name`, `category`, "
         "`author`, `comment` or `p<id>`)"},
        {"name = x\np = 1\n",
         "line 2: unknown key \"p\" (expected `format`, `product`, `version`, `name`, `category`, `author`, "
         "`comment` or `p<id>`)"},
        {"name = x\np+ = 1\n",
         "line 2: unknown key \"p+\" (expected `format`, `product`, `version`, `name`, `category`, `author`, "
         "`comment` or `p<id>`)"},
        {"name = x\np-1 = 1\n",
         "line 2: unknown key \"p-1\" (expected `format`, `product`, `version`, `name`, `category`, `author`, "
         "`comment` or `p<id>`)"},
        {"name = x\npx = 1\n",
         "line 2: unknown key \"px\" (expected `format`, `product`, `version`, `name`, `category`, `author`, "
         "`comment` or `p<id>`)"},
        {"format = 2\nname = x\n", "line 1: preset format \"2\" is not supported (this build reads format 1)"},
        {"format = one\nname = x\n", "line 1: preset format \"one\" is not supported (this build reads format 1)"},
        {"format = -1\nname = x\n", "line 1: preset format \"-1\" is not supported (this build reads format 1)"},
        {"name = x\np1 = loud\n", "line 2: \"loud\" is not a number"},
        {"name = x\np1 =\n", "line 2: \"\" is not a number"},
        {"name = x\np1 = 0x10\n", "line 2: \"0x10\" is not a number"},
        {"name = x\np1 = 1,5\n", "line 2: \"1,5\" is not a number"},
        {"name = x\np1 = 1e\n", "line 2: \"1e\" is not a number"},
        {"name = x\np1 = 0.5 dB\n", "line 2: \"0.5 dB\" is not a number"},
        {"name = x\np1 = .\n", "line 2: \".\" is not a number"},
        // Windows line ends: same messages, every line counted.
        {"# skeinframe preset\r\nformat = 1\r\n\r\nname = x\r\np1 = ?\r\n", "line 5: \"?\" is not a number"},
        {"name = x\n\xff\xfe = 1\n", "it isn't UTF-8 text"},
        {"name = caf\xc3\n", "it isn't UTF-8 text"},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_error(c.text), c.message) << "text: " << c.text;
}

// Preset numbers accept exponents and inf or nan spellings, and overflow becomes inf. A `#` ends a
// p<id> value, but it stays inside text fields.
TEST(PresetText, ParseReadsEveryKeyAndValueForm) {
    struct Case {
        std::string_view value;
        float want;
    };
    const Case numbers[] = {
        {"0.5", 0.5f},       {"-3", -3.0f},          {".5", 0.5f},        {"5.", 5.0f},
        {"1e-3", 1e-3f},     {"2E+4", 2e4f},         {"+7", 7.0f},        {"inf", INF},
        {"-Infinity", -INF}, {"INF", INF},           {"0.1", 0.1f},       {"-0", -0.0f},
        {"1e400", INF},      {"0.5  # Gamma", 0.5f}, {"0.5 # = x", 0.5f}, {"100#tight", 100.0f},
    };
    for (const auto& c : numbers) {
        const auto p = Preset::parse("name = n\np3 = " + std::string(c.value) + "\n");
        ASSERT_TRUE(p) << c.value << ": " << p.error().message;
        ASSERT_EQ(p->values.size(), 1u) << c.value;
        EXPECT_EQ(p->values[0].value, c.want) << c.value;
        // EXPECT_EQ treats -0 and 0 as equal, so the sign bit is checked on its own.
        EXPECT_EQ(std::signbit(p->values[0].value), std::signbit(c.want)) << c.value;
    }
    for (std::string_view nan : {"nan", "NaN", "-NAN"}) {
        // No trailing newline is needed on the last line.
        const auto p = Preset::parse("name = n\np3 = " + std::string(nan));
        ASSERT_TRUE(p) << nan;
        EXPECT_TRUE(std::isnan(p->values[0].value)) << nan;
    }

    // "+1" is accepted as format 1. "p0012" and "p+1" read as ids 12 and 1, and blanks around "="
    // are optional. Text values are trimmed, but only the first "=" splits a line.
    const auto p = Preset::parse(
        "  # skeinframe preset\r\n"
        "format = +1\n"
        "name = First\n"
        "product = Tallowin   # not a comment here\n"
        "version=0.3.1\n"
        "name = A # B\n"
        "category = Bass\n"
        "author =  Ann  \n"
        "comment = a = b\n"
        "p0012 = 1\n"
        "p+1 = 2\n"
        "p12 = 3\n"
        "p999 = 4    # an id no table has\n"
        "\n"
        "\t\n"
        "p1=5");
    ASSERT_TRUE(p) << p.error().message;
    EXPECT_EQ(p->name, "A # B") << "the later name wins and keeps its #";
    EXPECT_EQ(p->product, "Tallowin   # not a comment here");
    EXPECT_EQ(p->version, "0.3.1");
    EXPECT_EQ(p->category, "Bass");
    EXPECT_EQ(p->author, "Ann");
    EXPECT_EQ(p->comment, "a = b");
    const std::vector<PresetValue> want = {
        {ParamId{12}, 1}, {ParamId{1}, 2}, {ParamId{12}, 3}, {ParamId{999}, 4}, {ParamId{1}, 5}};
    // values keeps every pair in file order, even repeats and ids the table lacks; choosing among
    // them is left to values_for.
    EXPECT_EQ(p->values, want) << "repeated ids all stay, in order";
}

// Puts a carriage return before each line feed; the two parses must give equal presets.
TEST(PresetText, WindowsLineEndsReadLikeLineFeeds) {
    const std::string_view unix_text = "# skeinframe preset\nformat = 1\nname = Pad\ncomment = soft\np1 = 3\np8 = 2\n";
    std::string dos;
    for (char c : unix_text) {
        if (c == '\n') dos += '\r';
        dos += c;
    }
    const auto a = Preset::parse(unix_text);
    const auto b = Preset::parse(dos);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(b->comment, "soft") << "no carriage return left in a text value";
}

// Text fields are passed through one_line, and blank ones are left out. Each value line carries
// the table's name as a comment, plus ": label" for discrete kinds. Ids outside the table get no
// comment. Numbers use the shortest form that reads back, written without an exponent, so -0 keeps
// its sign and 3e38 is written in full.
TEST(PresetText, WritesTheDocumentedLayout) {
    Preset p = Preset::capture("  Warm\r\n  pad ", PARAMS, std::vector<float>{12.5f, 1.0f, -0.25f, 4.0f, 2.0f});
    p.product = "Tallowin";
    p.version = "0.3.1";
    p.category = " \n ";  // blank: not written
    p.author = "Ann\nB";
    p.comment = "Random, seed 00000";
    p.values.push_back({ParamId{77}, -0.0f});
    p.values.push_back({ParamId{77}, 3e38f});
    p.values.push_back({ParamId{1}, INF});
    p.values.push_back({ParamId{1}, -INF});
    p.values.push_back({ParamId{1}, NaN});
    p.values.push_back({ParamId{1}, 0.0001f});
    EXPECT_EQ(p.to_text(PARAMS),
              "# skeinframe preset\n"
              "format = 1\n"
              "product = Tallowin\n"
              "version = 0.3.1\n"
              "name = Warm pad\n"
              "author = Ann B\n"
              "comment = Random, seed 00000\n"
              "p1 = 12.5  # Gain\n"
              "p2 = 1  # Auto Gain: On\n"
              "p3 = -0.25  # Gamma\n"
              "p4 = 4  # Bit Depth\n"
              "p8 = 2  # Stereo: Linked\n"
              "p77 = -0\n"
              "p77 = 300000000000000000000000000000000000000\n"
              "p1 = inf  # Gain\n"
              "p1 = -inf  # Gain\n"
              "p1 = NaN  # Gain\n"
              "p1 = 0.0001  # Gain\n");
}

// Covers an empty name, names and fields holding "#" or "=", non-ASCII text, the smallest and
// largest floats, the extreme ids, -0 and -inf, and repeated ids. Each must parse back equal.
TEST(PresetText, EveryWrittenPresetReadsBackEqual) {
    std::vector<Preset> presets;
    presets.push_back(Preset::capture("", PARAMS, std::vector<float>{0, 0, 0, 1, 0}));
    presets.push_back(Preset::capture("Lead # 2", PARAMS, std::vector<float>{20, 1, 1, 16, 2}));
    Preset full = Preset::capture("=x= [y]", PARAMS, std::vector<float>{0.1f, 0, -1, 3.3333333f, 1});
    full.product = "Tallowin";
    full.version = "0.3.1-beta+7";
    full.category = "Bass # low";
    full.author = "Ann = B";
    full.comment = "caf\xc3\xa9 \xe2\x80\x94 done";
    full.values.push_back({ParamId{4294967295u}, 1e-45f});
    full.values.push_back({ParamId{0}, 3.4028235e38f});
    full.values.push_back({ParamId{5}, -0.0f});
    full.values.push_back({ParamId{5}, -INF});
    presets.push_back(full);
    Preset odd;
    odd.name = "# looks like a comment";
    odd.values = {{ParamId{1}, 1}, {ParamId{1}, 2}};
    presets.push_back(odd);

    for (const Preset& p : presets) {
        const std::string text = p.to_text(PARAMS);
        const auto back = Preset::parse(text);
        ASSERT_TRUE(back) << text << back.error().message;
        EXPECT_EQ(*back, p) << text;
        for (std::size_t i = 0; i < p.values.size(); ++i) {
            EXPECT_EQ(std::signbit(back->values[i].value), std::signbit(p.values[i].value)) << text;
        }
    }
}

// Fields that one_line folds to nothing are not written, so they read back absent, not empty.
TEST(PresetText, OptionalTextsThatFoldAwayReadBackAbsent) {
    Preset p;
    p.name = "x";
    p.comment = "  \r\n \n";
    p.product = "";
    const auto back = Preset::parse(p.to_text(PARAMS));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->comment.has_value());
    EXPECT_FALSE(back->product.has_value());
}

// Line breaks, with the blanks around them, fold into one space and the ends are trimmed; "a  b"
// shows that blanks inside a line are kept as they are.
TEST(PresetText, OneLineFoldsLineBreaks) {
    struct Case {
        std::string_view in, want;
    };
    const Case cases[] = {
        {"Warm\r\n  pad ", "Warm pad"}, {"   \n\r\t ", ""}, {"", ""}, {"a\rb\nc", "a b c"}, {"a\n\n\nb", "a b"},
        {"\xe2\x80\x83x\xc2\xa0", "x"}, {"a  b", "a  b"},
    };
    for (const auto& c : cases) EXPECT_EQ(skeinframe::one_line(c.in), c.want) << c.in;
}

// The first pair whose value is not NaN wins for each id, and ids the table lacks are skipped.
// Values are clamped, and discrete kinds round. A param with no usable pair takes its default,
// such as 4 for Bit Depth. For example, "p4 = 0" gives 1, the bottom of 1..16.
TEST(PresetValues, MapsOntoTheTableByIdWithClampAndDefaults) {
    struct Case {
        std::string_view lines;
        std::vector<float> want;  // Gain, Auto Gain, Gamma, Bit Depth, Stereo
    };
    const Case cases[] = {
        {"", {0, 0, 0, 4, 0}},
        {"p1 = 12.5\np8 = 1.4\n", {12.5f, 0, 0, 4, 1}},
        {"p1 = 99\np3 = -5\np4 = 0\n", {20, 0, -1, 1, 0}},
        {"p2 = 0.5\np8 = 1.5\n", {0, 1, 0, 4, 2}},  // discrete values round halves away from zero
        {"p2 = 0.49\np8 = -7\n", {0, 0, 0, 4, 0}},
        {"p1 = 3\np1 = 7\n", {3, 0, 0, 4, 0}},    // the first pair wins
        {"p999 = 5\np0 = 1\n", {0, 0, 0, 4, 0}},  // ids the table lacks are ignored
        // The infinities clamp to the range's ends; not-a-number is absent (a later pair or the
        // default).
        {"p1 = inf\np3 = -inf\n", {20, 0, -1, 4, 0}},
        {"p2 = inf\np8 = -inf\np4 = -infinity\n", {0, 1, 0, 1, 0}},
        {"p8 = inf\np1 = -inf\n", {0, 0, 0, 4, 2}},
        {"p4 = nan\np8 = nan\n", {0, 0, 0, 4, 0}},
        {"p1 = nan\np1 = 6\n", {6, 0, 0, 4, 0}},
    };
    for (const auto& c : cases) {
        const auto p = Preset::parse("name = x\n" + std::string(c.lines));
        ASSERT_TRUE(p) << c.lines;
        EXPECT_EQ(p->values_for(PARAMS), c.want) << c.lines;
    }
}

// One pair per table entry, in table order, each with that entry's id; the optional texts stay
// empty.
TEST(PresetValues, CaptureTakesTheTableInOrder) {
    const Preset p = Preset::capture("Now", PARAMS, std::vector<float>{1, 0, 0.5f, 8, 2});
    EXPECT_EQ(p.name, "Now");
    const std::vector<PresetValue> want = {
        {ParamId{1}, 1}, {ParamId{2}, 0}, {ParamId{3}, 0.5f}, {ParamId{4}, 8}, {ParamId{8}, 2}};
    EXPECT_EQ(p.values, want);
    EXPECT_FALSE(p.product || p.version || p.category || p.author || p.comment);
}

// check_factory finds a second "deep" clashing with "Deep" in another folder. A preset that fails
// to parse reports only the parse message. For each remaining preset it reports, in order: a name
// unlike the file's, a category unlike the folder's, unknown ids, out-of-range values (including
// the toggle's 0.5, NaN and inf), then a failed round trip through text. A sound set gives an
// empty list.
TEST(FactoryCheck, ReportsEachProblemInOrder) {
    const FactoryPreset set[] = {
        {"Bass", "Deep", "name = Deep\ncategory = Bass\np1 = 3\n"},
        {"Pads", "deep", "name = deep\n"},
        {"Pads", "Broken", "name Broken\n"},
        {"Pads", "Wrong", "name = Other\ncategory = Bass\np9 = 1\np1 = 25\np2 = 0.5\np3 = nan\n"},
        {"Pads", "Inf", "name = Inf\np4 = inf\n"},
    };
    const std::vector<std::string> want = {
        "factory preset Pads/deep: another preset has this name",
        "factory preset Pads/Broken: line 1: expected `key = value`, found \"name Broken\"",
        "factory preset Pads/Wrong: its `name` is \"Other\"; make it the file's name",
        "factory preset Pads/Wrong: its `category` is \"Bass\" but it is in the \"Pads\" folder",
        "factory preset Pads/Wrong: p9 is not a param id",
        "factory preset Pads/Wrong: p1 (Gain) = 25 is outside 0..=20",
        "factory preset Pads/Wrong: p2 (Auto Gain) = 0.5 is outside 0..=1",
        "factory preset Pads/Wrong: p3 (Gamma) = NaN is outside -1..=1",
        "factory preset Pads/Wrong: does not survive a round trip through text",
        "factory preset Pads/Inf: p4 (Bit Depth) = inf is outside 1..=16",
    };
    EXPECT_EQ(skeinframe::check_factory(set, PARAMS), want);
    const FactoryPreset sound[] = {{"Bass", "Deep", "name = Deep\ncategory = Bass\np1 = 3\np8 = 2\n"}};
    EXPECT_TRUE(skeinframe::check_factory(sound, PARAMS).empty());
}

}  // namespace
