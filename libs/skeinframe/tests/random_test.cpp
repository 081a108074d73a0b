/*
 * Pins the seeded random source and what is built on it. Rng::make scrambles a seed into a nonzero
 * state, and next_u64 and next_unit step it. Seed keeps a value below LIMIT with a five-character
 * Crockford base-32 text. uniform draws one value per ParamSpec, and names::name joins an
 * adjective and an object. Exact expected outputs, and state comparisons between twin generators,
 * check how many draws each function consumes, so a change in draw order shows up as a failure.
 */
#include "skeinframe/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace {

using skeinframe::ParamSpec;
using skeinframe::Rng;
using skeinframe::Seed;

TEST(Rng, FollowsSplitMixThenXorshiftStar) {
    struct Case {
        std::uint64_t seed, state;
        std::uint64_t outputs[3];
    };
    // The state after make and the first three outputs are fixed reference values for each seed;
    // any change to the seeding or the step changes them.
    const Case cases[] = {
        {0, 0xe220a8397b1dcdafull, {0x7bbcb40d550682d0ull, 0xde7fe413d00cc9fdull, 0xb3c638353c668c91ull}},
        {1, 0x910a2dec89025cc1ull, {0x4b46a55df3611b9bull, 0xd7e1f1410e763ef4ull, 0x5f14ec66975f9b06ull}},
        {12345, 0x22118258a9d111a0ull, {0x47edfd1cd809b6dcull, 0x34d004209d31c6baull, 0x38b855ac9296d1e9ull}},
    };
    for (const auto& c : cases) {
        Rng rng = Rng::make(c.seed);
        EXPECT_EQ(rng.state, c.state) << c.seed;
        for (std::uint64_t want : c.outputs) EXPECT_EQ(rng.next_u64(), want) << c.seed;
    }
}

TEST(Rng, NeverStartsAtZero) {
    // The one input whose finaliser gives 0.
    Rng rng = Rng::make(0x61C8864680B583EBull);
    // A state of zero is replaced by 1, so the generator never starts at zero.
    EXPECT_EQ(rng.state, 1u);
    EXPECT_NE(rng.next_u64(), 0u);
    EXPECT_NE(rng.state, 0u);
}

TEST(Rng, UnitDrawsStayBelowOne) {
    Rng rng = Rng::make(7);
    for (int i = 0; i < 10000; ++i) {
        const float u = rng.next_unit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
    // Built directly rather than through make, so the state can be set to any value.
    Rng top{0};
    top.state = 1;  // whatever the state, the scale keeps 24 bits
    EXPECT_LT(top.next_unit(), 1.0f);
}

TEST(Seed, TextIsFiveCrockfordCharacters) {
    struct Case {
        std::uint32_t value;
        std::string_view text;
    };
    // Each character holds five bits, most significant first: 3, 10, 11, 7 and 23 give 3, A, B, 7
    // and Q. LIMIT - 1 is 25 bits all set, written ZZZZZ, which makes LIMIT 2^25.
    const Case cases[] = {
        {0, "00000"},  {Seed::LIMIT - 1, "ZZZZZ"},
        {1, "00001"},  {31, "0000Z"},
        {32, "00010"}, {(3u << 20) | (10u << 15) | (11u << 10) | (7u << 5) | 23u, "3AB7Q"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Seed{c.value}.text(), c.text) << c.value;
        // parse must invert text for every case, the edges included.
        EXPECT_EQ(Seed::parse(c.text), Seed{c.value}) << c.text;
    }
}

TEST(Seed, ParseReadsEitherCaseAndTheLookAlikes) {
    struct Case {
        std::string_view text;
        std::optional<std::string_view> want;
    };
    // clang-format off
    const Case cases[] = {
        {"zzzzz", "ZZZZZ"}, {"O0IL1", "00111"}, {" 3AB7Q ", "3AB7Q"}, {"oooOo", "00000"},
        {"U0000", std::nullopt}, {"0000", std::nullopt}, {"000000", std::nullopt}, {"", std::nullopt},
        {"0000-", std::nullopt}, {"0 000", std::nullopt}, {"\xc3\x89""000", std::nullopt},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto got = Seed::parse(c.text);
        EXPECT_EQ(got ? std::optional<std::string>(got->text()) : std::nullopt,
                  c.want ? std::optional<std::string>(*c.want) : std::nullopt)
            << c.text;
    }
}

TEST(Seed, TheSameSeedGivesTheSameSequence) {
    // from_output reduces a 64-bit output to a seed below LIMIT; with every bit set it gives the
    // largest seed, LIMIT - 1.
    const Seed seed = Seed::from_output(0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(seed.value, Seed::LIMIT - 1);
    // rng() depends only on the seed's value, so a seed rebuilt from the bare number replays the
    // same draws.
    Rng a = seed.rng(), b = Seed{seed.value}.rng();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a.next_u64(), b.next_u64());
}

constexpr std::string_view STEREO_LABELS[3] = {"Mono", "Separate", "Linked"};
// A stepped spec with one label, whose draw is taken modulo 1.
constexpr std::string_view NO_LABELS[1] = {"only"};

// Builds a continuous spec from just a name, range and taper; every other field keeps ParamSpec's
// default.
constexpr ParamSpec continuous(std::string_view name, float min, float max, skeinframe::Taper taper) {
    ParamSpec s;
    s.name = name;
    s.min = min;
    s.max = max;
    s.taper = taper;
    return s;
}

// The tests read v[0] to v[4] as Gain, Auto Gain, Bit Depth, Stereo and Smoothing, so this order
// matters.
constexpr ParamSpec PARAMS[] = {
    continuous("Gain", 0, 20, skeinframe::Taper::linear()),      ParamSpec::toggle("Auto Gain"),
    continuous("Bit Depth", 1, 16, skeinframe::Taper::exp(4)),   ParamSpec::stepped("Stereo", STEREO_LABELS, 0),
    continuous("Smoothing", 0, 100, skeinframe::Taper::exp(20)),
};

TEST(Uniform, DrawsEachKindOverItsRangeShapedByTheTaper) {
    Rng rng = Rng::make(99);
    std::set<float> toggles, stereo;
    int depth_below_mid = 0, smoothing_below_mid = 0;
    constexpr int N = 4000;
    for (int i = 0; i < N; ++i) {
        const auto v = skeinframe::uniform(rng, PARAMS);
        ASSERT_EQ(v.size(), std::size(PARAMS));
        ASSERT_GE(v[0], 0.0f);
        ASSERT_LE(v[0], 20.0f);
        ASSERT_GE(v[2], 1.0f);
        ASSERT_LE(v[2], 16.0f);
        ASSERT_GE(v[4], 0.0f);
        ASSERT_LE(v[4], 100.0f);
        toggles.insert(v[1]);
        stereo.insert(v[3]);
        // Bit Depth's Exp(4) taper over 1 to 16 puts position 0.5 at 4, and Smoothing's Exp(20)
        // over 0 to 100 puts it at 20. Counting draws below those values therefore tests each
        // taper's shape; N / 20 allows 200 either side of 2000.
        depth_below_mid += v[2] < 4.0f;
        smoothing_below_mid += v[4] < 20.0f;
    }
    EXPECT_EQ(toggles, (std::set<float>{0, 1}));
    EXPECT_EQ(stereo, (std::set<float>{0, 1, 2}));
    // The middle of each Exp taper sits at position 0.5: about half the draws fall below it.
    EXPECT_NEAR(depth_below_mid, N / 2, N / 20);
    EXPECT_NEAR(smoothing_below_mid, N / 2, N / 20);
}

TEST(Uniform, TheDrawUsesOneOutputPerParameter) {
    // Continuous: the unit draw through denormalize; toggle and labelled stepped: output modulo n.
    Rng a = Rng::make(5), b = Rng::make(5);
    // b repeats by hand the one call uniform makes per spec, and equal states afterwards show that
    // uniform consumed no extra draws.
    const auto v = skeinframe::uniform(a, PARAMS);
    EXPECT_EQ(v[0], PARAMS[0].denormalize(b.next_unit()));
    EXPECT_EQ(v[1], static_cast<float>(b.next_u64() % 2));
    EXPECT_EQ(v[2], PARAMS[2].denormalize(b.next_unit()));
    EXPECT_EQ(v[3], static_cast<float>(b.next_u64() % 3));
    EXPECT_EQ(v[4], PARAMS[4].denormalize(b.next_unit()));
    EXPECT_EQ(a.state, b.state);
    const ParamSpec single[] = {ParamSpec::stepped("One", NO_LABELS, 0)};
    // With one label the modulo is 1, so the only value drawn is 0.
    EXPECT_EQ(skeinframe::uniform(a, single), std::vector<float>{0.0f});
}

TEST(RandomNames, WordListsHaveTheirSizesAndShape) {
    struct Case {
        std::span<const std::string_view> words;
        std::size_t size;
        std::string_view first, last;
    };
    const Case cases[] = {
        {skeinframe::names::adjectives(), 824, "Absent", "Zesty"},
        {skeinframe::names::objects(), 193, "Apron", "Zipper"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.words.size(), c.size);
        EXPECT_EQ(c.words.front(), c.first);
        EXPECT_EQ(c.words.back(), c.last);
        EXPECT_TRUE(std::is_sorted(c.words.begin(), c.words.end()));
        EXPECT_EQ(std::adjacent_find(c.words.begin(), c.words.end()), c.words.end()) << "no word twice";
        for (std::string_view w : c.words) {
            // Each word is 3 to 9 characters, with one capital followed by lower-case ASCII
            // letters.
            EXPECT_TRUE(w.size() >= 3 && w.size() <= 9) << w;
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(w[0]))) << w;
            EXPECT_TRUE(std::all_of(w.begin() + 1, w.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; })) << w;
        }
    }
}

TEST(RandomNames, NameIsAnAdjectiveAndAnObjectFromTwoOutputs) {
    Rng a = Rng::make(3), b = Rng::make(3);
    // name takes two next_u64 outputs in order: the first indexes the 824 adjectives and the
    // second the 193 objects, joined by one space. Replaying seed 3 on b checks both, and equal
    // states show no third draw.
    const std::string name = skeinframe::names::name(a);
    const std::uint64_t first = b.next_u64(), second = b.next_u64();
    EXPECT_EQ(name, std::string(skeinframe::names::adjectives()[first % 824]) + " " +
                        std::string(skeinframe::names::objects()[second % 193]));
    EXPECT_EQ(a.state, b.state);
}

}  // namespace
