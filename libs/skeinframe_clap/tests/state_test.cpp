/*
 * Tests the parameter-state blob: encode writes a little-endian blob of magic "KNFM", version,
 * record count N, N id/value records, then the zoom, a UI-pair count M and M length-prefixed
 * key/value texts; decode reads it back against the table's ids. Blob assembles the expected bytes
 * field by field, so each test can spell out a layout by hand. The decode tests check each
 * malformed input against its exact error text, and check that older versions, unknown ids,
 * unusual zooms and bad UTF-8 are read without failing.
 */
#include "skeinframe_clap/state.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace skeinframe::state {
namespace {

// A small table with ids that are not positions: 4, 2, 9.
constexpr std::string_view LABELS[3] = {"A", "B", "C"};
const std::array<ParamSpec, 3> TABLE = {
    ParamSpec::toggle("One").with_id(4),
    ParamSpec::stepped("Two", LABELS, 1).with_id(2),
    ParamSpec::toggle("Three", true).with_id(9),
};

// Dereferences the made ids directly, since TABLE's ids 4, 2 and 9 are distinct and the tests rely
// on the mapping existing.
ParamIds ids() { return *ParamIds::make(TABLE); }

// Builds blobs field by field.
struct Blob {
    std::vector<std::uint8_t> bytes;
    Blob& raw(std::string_view s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Blob& u16(std::uint16_t v) {
        bytes.push_back(std::uint8_t(v));
        bytes.push_back(std::uint8_t(v >> 8));
        return *this;
    }
    Blob& u32(std::uint32_t v) {
        // Low byte first, matching the little-endian order that u16 uses and that the encoder is
        // expected to write.
        for (int s = 0; s < 32; s += 8) bytes.push_back(std::uint8_t(v >> s));
        return *this;
    }
    // Writes the float's exact bit pattern, so comparisons are byte for byte rather than by value.
    Blob& f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }
    // A text is a u16 byte length followed by the raw bytes, so "Warm" becomes 04 00 then four
    // bytes.
    Blob& text(std::string_view s) { return u16(std::uint16_t(s.size())).raw(s); }
    Blob& head(std::uint32_t version, std::uint32_t n) { return raw("KNFM").u32(version).u32(n); }
};

// Returns "ok" on success, so success and failure cases can share one string comparison.
std::string error_of(const std::vector<std::uint8_t>& bytes) {
    const auto r = decode(bytes, ids());
    return r ? "ok" : r.error().message;
}

TEST(StateEncode, WritesRecordsInTableOrderThenZoomAndPairs) {
    const float values[3] = {1.0f, 2.0f, 0.0f};
    const UiPair pairs[1] = {{"preset.name", "Warm"}};
    // Expects version 3, records in table order with their ids (4, 2, 9) rather than their
    // positions, then the zoom 1.5 and one pair.
    const auto bytes = encode(TABLE, values, 1.5f, pairs);
    const auto expected = Blob{}
                              .head(3, 3)
                              .u32(4)
                              .f32(1.0f)
                              .u32(2)
                              .f32(2.0f)
                              .u32(9)
                              .f32(0.0f)
                              .f32(1.5f)
                              .u32(1)
                              .text("preset.name")
                              .text("Warm")
                              .bytes;
    EXPECT_EQ(bytes, expected);
}

TEST(StateEncode, MissingValuesAreWrittenAsDefaults) {
    const float values[1] = {1.0f};
    const auto bytes = encode(TABLE, values, 1.0f, {});
    // Only One's value is given, so Two is written as its default label index 1 and Three as 1.0,
    // its default of true.
    const auto expected = Blob{}.head(3, 3).u32(4).f32(1.0f).u32(2).f32(1.0f).u32(9).f32(1.0f).f32(1.0f).u32(0).bytes;
    EXPECT_EQ(bytes, expected);
}

TEST(StateEncode, CutsLongTextsAtACharacterBoundary) {
    struct Case {
        std::string text;
        std::size_t kept;
    };
    const Case cases[] = {
        {std::string(70000, 'a'), 65535},
        {std::string(65534, 'a') + "\xC3\xA9", 65534},
        {std::string(65533, 'a') + "\xC3\xA9", 65535},
        {std::string(65533, 'a') + "\xE2\x82\xAC", 65533},
        {std::string(65535, 'a'), 65535},
    };
    for (const Case& c : cases) {
        const UiPair pairs[1] = {{"k", c.text}};
        const auto bytes = encode({}, {}, 1.0f, pairs);
        // "KNFM", version, N = 0, zoom, M, then the key "k" (2 + 1 bytes) and the value.
        ASSERT_GE(bytes.size(), 25u);
        // The value's length sits at offset 23: 12 header bytes, 4 zoom, 4 M, then 2 + 1 for the
        // key. For 65533 'a' plus a 3-byte character, 65536 bytes would not fit; cutting at 65535
        // would split the character, so 65533 are kept.
        const std::size_t len = bytes[23] | (bytes[24] << 8);
        EXPECT_EQ(len, c.kept) << c.text.size();
        EXPECT_EQ(bytes.size(), 25 + len);
    }
}

TEST(StateDecode, RoundTripsWhatEncodeWrites) {
    const float values[3] = {1.0f, 2.0f, 1.0f};
    const UiPair pairs[2] = {{"preset.name", "Bass"}, {"preset.modified", "1"}};
    const auto r = decode(encode(TABLE, values, 2.0f, pairs), ids());
    ASSERT_TRUE(r) << r.error().message;
    const std::vector<std::pair<ParamIndex, float>> expected{
        {ParamIndex{0}, 1.0f}, {ParamIndex{1}, 2.0f}, {ParamIndex{2}, 1.0f}};
    // Decode reports table positions, not stored ids: id 4 becomes index 0 and id 9 becomes index
    // 2.
    EXPECT_EQ(r->values, expected);
    EXPECT_EQ(r->zoom, 2.0f);
    EXPECT_EQ(r->ui, std::vector<UiPair>(std::begin(pairs), std::end(pairs)));
}

TEST(StateDecode, FailsWithTheTextOfEachFault) {
    const std::string truncated = "state is truncated";
    const std::string bad_magic = "not skeinframe state (bad magic)";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string expected;
    };
    // Version 1 has no zoom or pairs; ids 1000 and up are absent from the table, so only the
    // framing is tested. Ten records make 12 + 10 × 8 = 92 bytes, and dropping one byte cuts the
    // last record short.
    const auto v1 = [](std::uint32_t n, std::size_t records) {
        Blob b;
        b.head(1, n);
        for (std::size_t i = 0; i < records; ++i) b.u32(1000 + std::uint32_t(i)).f32(0.0f);
        return b.bytes;
    };
    auto v1_91 = v1(10, 10);
    v1_91.pop_back();
    // A version-3 blob of n empty pairs; one without pairs grown with trailing bytes to n bytes.
    const auto with_pairs = [](std::uint32_t n) {
        Blob b;
        b.head(3, 0).f32(1).u32(n);
        for (std::uint32_t i = 0; i < n; ++i) b.u16(0).u16(0);
        return b.bytes;
    };
    // The 0xAB fill lands after a complete version-3 blob, where decode ignores trailing bytes, so
    // only the size limit can fail.
    const auto padded = [](std::size_t n) {
        auto bytes = Blob{}.head(3, 0).f32(1).u32(0).bytes;
        bytes.resize(n, 0xAB);
        return bytes;
    };
    // 0x20000000 records of 8 bytes each come to 2^32 bytes, which wraps to 0 in 32 bits; the case
    // expects truncation regardless.
    const Case cases[] = {
        {"three bytes", Blob{}.raw("KNF").bytes, bad_magic},
        {"empty", {}, bad_magic},
        {"magic in lower case", Blob{}.raw("knfm").u32(3).u32(0).f32(1).u32(0).bytes, bad_magic},
        {"magic reversed", Blob{}.raw("MFNK").u32(3).u32(0).f32(1).u32(0).bytes, bad_magic},
        {"eight valid bytes", Blob{}.raw("KNFM").u32(3).bytes, truncated},
        {"version 4", Blob{}.head(4, 0).bytes, "state version 4 is newer than this build supports (3)"},
        {"version 0", Blob{}.head(0, 0).bytes, "state version 0 is newer than this build supports (3)"},
        {"version 1, N 10, 92 bytes", v1(10, 10), "ok"},
        {"version 1, N 10, 91 bytes", v1_91, truncated},
        {"version 2 without its zoom", Blob{}.head(2, 0).bytes, truncated},
        {"version 3 without M", Blob{}.head(3, 0).f32(1).bytes, truncated},
        {"N beyond every byte", Blob{}.head(3, 0xFFFFFFFFu).f32(1).u32(0).bytes, truncated},
        {"N whose bytes would wrap 32 bits", Blob{}.head(1, 0x20000000u).u32(0).u32(0).bytes, truncated},
        {"M beyond the bytes", Blob{}.head(3, 0).f32(1).u32(5).text("k").text("v").bytes, truncated},
        {"M beyond the pair limit", Blob{}.head(3, 0).f32(1).u32(0xFFFFFFFFu).bytes,
         "state has 4294967295 UI-state pairs, more than 4096"},
        {"M one past the pair limit, every pair there", with_pairs(MAX_UI_PAIRS + 1),
         "state has 4097 UI-state pairs, more than 4096"},
        {"M at the pair limit", with_pairs(MAX_UI_PAIRS), "ok"},
        {"one byte over the size limit", padded(MAX_BLOB + 1), "state is larger than 1048576 bytes"},
        {"the size limit exactly", padded(MAX_BLOB), "ok"},
        {"a key running past the end", Blob{}.head(3, 0).f32(1).u32(1).u16(5).raw("abc").bytes, truncated},
        {"a value running past the end", Blob{}.head(3, 0).f32(1).u32(1).text("k").u16(0xFFFF).bytes, truncated},
        {"a pair without its value", Blob{}.head(3, 0).f32(1).u32(1).text("k").bytes, truncated},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of(c.bytes), c.expected) << c.name;
}

TEST(StateDecode, ReadsOlderVersionsAndIgnoresTrailingBytes) {
    // Version 1 yields no zoom and no pairs, and the trailing "tail" bytes are ignored.
    const auto v1 = decode(Blob{}.head(1, 1).u32(2).f32(2.0f).raw("tail").bytes, ids());
    ASSERT_TRUE(v1);
    EXPECT_EQ(v1->values.size(), 1u);
    EXPECT_FALSE(v1->zoom);
    EXPECT_TRUE(v1->ui.empty());

    // Version 2 ends at the zoom, so the following 7 is trailing data rather than a pair count.
    const auto v2 = decode(Blob{}.head(2, 0).f32(1.5f).u32(7).bytes, ids());
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->zoom, 1.5f);
    EXPECT_TRUE(v2->ui.empty());

    const auto v3 = decode(Blob{}.head(3, 0).f32(1.0f).u32(1).text("a").text("b").raw("junk").bytes, ids());
    ASSERT_TRUE(v3);
    EXPECT_EQ(v3->ui.size(), 1u);
}

TEST(StateDecode, SkipsUnknownIdsAndSnapsTheZoom) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const auto blob = [](float zoom) {
        // Ids 11 and 0xFFFFFFFF are not in the table and are skipped, leaving only id 9, at index
        // 2.
        return Blob{}.head(2, 3).u32(11).f32(5.0f).u32(0xFFFFFFFFu).f32(5.0f).u32(9).f32(0.0f).f32(zoom).bytes;
    };
    struct Case {
        float stored;
        std::optional<float> zoom;
    };
    // Finite zooms are snapped (1.1 and 1.125 to 1.0, 1.8 to 2.0); infinities and NaN give no zoom
    // at all, while the blob still decodes.
    const Case cases[] = {{1.1f, 1.0f},         {1.125f, 1.0f},
                          {1.8f, 2.0f},         {inf, std::nullopt},
                          {-inf, std::nullopt}, {std::numeric_limits<float>::quiet_NaN(), std::nullopt}};
    for (const Case& c : cases) {
        const auto r = decode(blob(c.stored), ids());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->zoom, c.zoom) << c.stored;
        const std::vector<std::pair<ParamIndex, float>> expected{{ParamIndex{2}, 0.0f}};
        EXPECT_EQ(r->values, expected);
    }
}

TEST(StateDecode, RepairsInvalidUtf8) {
    // The stray 0xFF and the lone lead byte 0xC3 are each replaced by U+FFFD (EF BF BD) rather
    // than making decode fail.
    const auto r = decode(Blob{}.head(3, 0).f32(1.0f).u32(1).text("k\xFF").text("\xC3").bytes, ids());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ui[0].first, "k\xEF\xBF\xBD");
    EXPECT_EQ(r->ui[0].second, "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace skeinframe::state
