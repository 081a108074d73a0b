// The parameter extension of a loaded instance: descriptions, values and texts of all ten.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "test_host.hpp"

namespace host {
namespace {

// Continuous parameters carry only the automatable flag. The four choice parameters (Auto Gain,
// Crush Mode, Stereo, Detect) are also stepped and enums.
constexpr clap_param_info_flags AUTO = CLAP_PARAM_IS_AUTOMATABLE;
constexpr clap_param_info_flags CHOICE = CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_ENUM | CLAP_PARAM_IS_AUTOMATABLE;

// One parameter as the host must see it: its id, name, flags, range and default, and the text the
// plug-in must give for that default.
struct Row {
    clap_id id;
    const char* name;
    clap_param_info_flags flags;
    double min, max, def;
    const char* default_text;
};
// The product's table as the host must see it.
const Row ROWS[10] = {
    {1, "Gain", AUTO, 0, 20, 0, "0.0 dB"},      {2, "Auto Gain", CHOICE, 0, 1, 0, "Off"},
    {3, "Gamma", AUTO, -1, 1, 0, "1.00"},       {4, "Bit Depth", AUTO, 1, 16, 4, "4.0 bits"},
    {5, "Smoothing", AUTO, 0, 100, 0, "0 %"},   {6, "Crush Mode", CHOICE, 0, 1, 0, "Asymmetric"},
    {7, "Mix", AUTO, 0, 100, 100, "100 %"},     {8, "Stereo", CHOICE, 0, 2, 2, "Linked"},
    {9, "Decay", AUTO, 1, 5000, 115, "115 ms"}, {10, "Detect", CHOICE, 0, 1, 1, "Range"},
};

// Fills the buffer with 0x7f first, so a text written without a terminator keeps stray 0x7f bytes
// and fails the comparison. "<false>" marks a refusal and matches no real text. A small capacity
// checks truncation: at 4, Decay 115 must give "115".
std::string text(Plugin& p, clap_id id, double value, std::uint32_t capacity = 64) {
    std::string buf(capacity, '\x7f');
    if (!p.params->value_to_text(p.raw, id, value, buf.data(), capacity)) return "<false>";
    return buf.c_str();
}

// Returns nullopt when the plug-in refuses the text. The 0 in v is never returned on refusal.
std::optional<double> parse(Plugin& p, clap_id id, const char* t) {
    double v = 0;
    if (!p.params->text_to_value(p.raw, id, t, &v)) return std::nullopt;
    return v;
}

TEST(Params, DescribesAllTenParameters) {
    TestHost host;
    Plugin p(host);
    ASSERT_EQ(p.params->count(p.raw), 10u);
    for (std::uint32_t i = 0; i < 10; ++i) {
        const Row& r = ROWS[i];
        clap_param_info info{};
        // Fills info with 0xAB bytes so that any field get_info leaves unwritten shows up as
        // garbage. This is why the null cookie and empty module must be written explicitly.
        std::memset(&info, 0xAB, sizeof info);
        ASSERT_TRUE(p.params->get_info(p.raw, i, &info)) << i;
        EXPECT_EQ(info.id, r.id) << r.name;
        EXPECT_STREQ(info.name, r.name);
        EXPECT_EQ(info.flags, r.flags) << r.name;
        EXPECT_EQ(info.cookie, nullptr) << r.name;
        EXPECT_STREQ(info.module, "") << r.name;
        EXPECT_EQ(info.min_value, r.min) << r.name;
        EXPECT_EQ(info.max_value, r.max) << r.name;
        EXPECT_EQ(info.default_value, r.def) << r.name;
        EXPECT_EQ(p.value(r.id), r.def) << r.name << ": a new instance stands at the default";
        EXPECT_EQ(text(p, r.id, r.def), r.default_text) << r.name;
    }
    clap_param_info info{};
    // Indexes run from 0 to 9, so 10 is one past the end and 0xFFFFFFFF is the largest index.
    EXPECT_FALSE(p.params->get_info(p.raw, 10, &info));
    EXPECT_FALSE(p.params->get_info(p.raw, 0xFFFFFFFFu, &info));
    // Ids run from 1 to 10, so 0 and 11 sit just outside the range. Every lookup by an unknown id
    // must be refused.
    for (clap_id unknown : {0u, 11u, 42u, 0xFFFFFFFFu}) {
        EXPECT_EQ(p.value(unknown), std::nullopt) << unknown;
        EXPECT_EQ(text(p, unknown, 0.0), "<false>") << unknown;
        EXPECT_EQ(parse(p, unknown, "1"), std::nullopt) << unknown;
    }
}

TEST(Params, WritesAndReadsValueTexts) {
    TestHost host;
    Plugin p(host);
    struct Case {
        clap_id id;
        double value;
        const char* text;
    };
    // Gamma's -1, 0 and 1 read 0.10, 1.00 and 10.00. Bit Depth shows one decimal (12.25 gives
    // 12.2). Smoothing and Mix show whole percents. Stereo 1.4 reads as its step 1, "Separate".
    const Case cases[] = {
        {1, 12.5, "12.5 dB"},    {2, 1, "On"},         {3, 1, "10.00"},      {3, -1, "0.10"},
        {4, 12.25, "12.2 bits"}, {5, 50.5, "50 %"},    {6, 1, "Symmetric"},  {7, 33.3, "33 %"},
        {8, 0, "Mono"},          {8, 1.4, "Separate"}, {9, 5000, "5000 ms"}, {10, 0, "Peak"},
    };
    for (const Case& c : cases) EXPECT_EQ(text(p, c.id, c.value), c.text) << c.id << " " << c.value;

    // The 4-byte buffer holds "115" and the terminator, so " ms" is dropped.
    EXPECT_EQ(text(p, 9, 115, 4), "115") << "Decay 115 into 4 bytes keeps three characters";
    // A zero-size buffer must be refused before any byte is written, which the 'x' in untouched
    // checks.
    char untouched[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(p.params->value_to_text(p.raw, 9, 115, untouched, 0)) << "a zero-size buffer";
    EXPECT_EQ(untouched[0], 'x');
    EXPECT_FALSE(p.params->value_to_text(p.raw, 9, 115, nullptr, 8));

    EXPECT_EQ(parse(p, 6, "symmetric"), 1.0) << "labels match without regard to ASCII case";
    EXPECT_EQ(parse(p, 10, "Peak"), 0.0);
    // 30 lies above Gain's maximum of 20, so the parsed value is held at 20.
    EXPECT_EQ(parse(p, 1, "30"), 20.0) << "clamped";
    EXPECT_EQ(parse(p, 9, "115 ms"), 115.0);
    EXPECT_EQ(parse(p, 8, "Separate"), 1.0);
    EXPECT_EQ(parse(p, 1, "loud"), std::nullopt);
    EXPECT_EQ(parse(p, 1, "\xC3\x28"), std::nullopt) << "not UTF-8";
    EXPECT_EQ(parse(p, 1, ""), std::nullopt);
}

TEST(Params, TextsReadBackToTheSameText) {
    TestHost host;
    Plugin p(host);
    for (const Row& r : ROWS) {
        for (int step = 0; step <= 40; ++step) {
            // Gives 41 evenly spaced values, with both ends included. For Decay (1 to 5000), step
            // 20 gives 2500.5. The check compares text with text rather than value with value,
            // because the text rounds.
            const double v = r.min + (r.max - r.min) * step / 40.0;
            const std::string t = text(p, r.id, v);
            const std::optional<double> back = parse(p, r.id, t.c_str());
            ASSERT_TRUE(back) << r.name << " " << t;
            EXPECT_EQ(text(p, r.id, *back), t) << r.name << " " << v;
            EXPECT_GE(*back, r.min) << r.name;
            EXPECT_LE(*back, r.max) << r.name;
        }
    }
}

TEST(Params, ValuesTheHostSetsAreWhatItReadsBack) {
    TestHost host;
    Plugin p(host);
    InputList in;
    // Bit Depth 9.5 is in range. Stereo 1.6 rounds to step 2. Mix -5 lies below 0. Auto Gain 0.5
    // is exactly halfway between its steps.
    in.value(0, 4, 9.5).value(0, 8, 1.6).value(0, 7, -5).value(0, 2, 0.5);
    OutputList out;
    // The instance is not active, so the values arrive through a flush.
    p.flush(in, out);
    EXPECT_EQ(p.value(4), 9.5);
    EXPECT_EQ(p.value(8), 2.0) << "rounded for a stepped parameter";
    EXPECT_EQ(p.value(7), 0.0) << "clamped";
    EXPECT_EQ(p.value(2), 1.0) << "rounded half away from zero";
    EXPECT_TRUE(out.events.empty()) << "host values are not echoed back";

    // A value that is not finite never reaches the model (nor, so, a saved state).
    const auto before = p.save();
    // NaN, +infinity and -infinity must each be dropped. Bit Depth keeps 9.5, and Decay and Gain
    // keep their defaults of 115 and 0.
    in.clear()
        .value(0, 4, std::numeric_limits<double>::quiet_NaN())
        .value(0, 9, std::numeric_limits<double>::infinity())
        .value(0, 1, -std::numeric_limits<double>::infinity());
    p.flush(in, out);
    EXPECT_EQ(p.value(4), 9.5);
    EXPECT_EQ(p.value(9), 115.0);
    EXPECT_EQ(p.value(1), 0.0);
    // The saved bytes are identical, so no dropped value reached the state either.
    EXPECT_EQ(p.save(), before);

    ASSERT_TRUE(p.activate(48000));
    in.clear().value(0, 1, 6.0).value(0, 4, std::numeric_limits<double>::quiet_NaN());
    p.flush(in, out);
    EXPECT_EQ(p.value(1), 6.0) << "an active flush publishes to the editor too";
    EXPECT_EQ(p.value(4), 9.5);
}

}  // namespace
}  // namespace host
