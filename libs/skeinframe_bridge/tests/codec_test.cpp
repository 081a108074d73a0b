// Engine events as 16-byte records: every kind round-trips bit for bit, and malformed records
// are refused.

#include "skeinframe_bridge/codec.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace skeinframe;

// Equal fields with the value compared by its bits, so NaN payloads count.
bool same(const EngineEvent& a, const EngineEvent& b) {
    // Comparing the value bits also separates -0.0 from 0.0, which compare equal as floats.
    return a.tag == b.tag && a.group == b.group && a.param == b.param &&
           std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value);
}

TEST(Codec, EveryEventKindRoundTrips) {
    // Covers each kind plus edge values: the largest index, negative infinity, a NaN, negative
    // zero and the largest 16-bit group and page.
    const EngineEvent events[] = {
        EngineEvent::make_value(ParamIndex{3}, 0.25f),
        EngineEvent::make_value(ParamIndex{0xFFFFFFFFu}, -std::numeric_limits<float>::infinity()),
        EngineEvent::make_value(ParamIndex{0}, std::bit_cast<float>(0x7FC01234u)),  // a NaN with a payload
        EngineEvent::make_value(ParamIndex{9}, -0.0f),
        EngineEvent::gesture_begin(ParamIndex{7}),
        EngineEvent::gesture_end(ParamIndex{0}),
        EngineEvent::page_shown(2, 5),
        EngineEvent::page_shown(65535, 65535),
        EngineEvent::preset_load(),
    };
    for (const EngineEvent& e : events) {
        const codec::Record record = codec::encode(e);
        const Result<EngineEvent> back = codec::decode(record);
        ASSERT_TRUE(back) << back.error().message;
        EXPECT_TRUE(same(*back, e)) << "kind " << int(record[0]);
        // Re-encoding the decoded event must give the same 16 bytes, so decode loses nothing that
        // encode writes.
        EXPECT_EQ(codec::encode(*back), record);
    }
}

TEST(Codec, RecordsAreLittleEndianWords) {
    const codec::Record page = {4, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(codec::encode(EngineEvent::page_shown(2, 5)), page);
    // Word 1 holds parameter 0x01020304 low byte first as 4, 3, 2, 1; word 2 holds 1.0f, bits
    // 0x3F800000, as 0, 0, 0x80, 0x3F; the last word stays zero.
    const codec::Record value = {1, 0, 0, 0, 4, 3, 2, 1, 0, 0, 0x80, 0x3F, 0, 0, 0, 0};
    EXPECT_EQ(codec::encode(EngineEvent::make_value(ParamIndex{0x01020304}, 1.0f)), value);
    const codec::Record end = {3, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(codec::encode(EngineEvent::gesture_end(ParamIndex{8})), end);
    const codec::Record load = {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(codec::encode(EngineEvent::preset_load()), load);
    EngineEvent stray;
    stray.tag = static_cast<EngineEvent::Tag>(9);
    // Tag 9 is no known kind, and encode writes kind 0, which decode refuses below.
    EXPECT_EQ(codec::encode(stray)[0], 0) << "an event of no kind gets kind 0, which no reader takes";
}

TEST(Codec, MalformedRecordsAreRefused) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    const std::vector<std::uint8_t> good(16, 0);
    // Copies part into a record of sixteen zero bytes starting at offset at.
    auto with = [&](std::size_t at, std::vector<std::uint8_t> part) {
        std::vector<std::uint8_t> b = good;
        for (std::size_t i = 0; i < part.size(); ++i) b[at + i] = part[i];
        return b;
    };
    // Group bytes 0, 0, 1, 0 read as 65536, and page bytes 0, 0, 0, 0x80 as 2147483648; each is
    // one beyond a 16-bit field or far past it.
    const Case cases[] = {
        {"no bytes", {}, "an engine event record is 16 bytes, not 0"},
        {"one byte short", std::vector<std::uint8_t>(15, 1), "an engine event record is 16 bytes, not 15"},
        {"one byte long", std::vector<std::uint8_t>(17, 1), "an engine event record is 16 bytes, not 17"},
        {"kind 0", good, "unknown engine event tag 0"},
        {"kind 6", with(0, {6}), "unknown engine event tag 6"},
        {"kind 255", with(0, {255}), "unknown engine event tag 255"},
        {"a page group beyond 16 bits", with(0, {4, 0, 0, 0, 0, 0, 1, 0}),
         "a page-shown record names group 65536 and page 0, which must fit in 16 bits"},
        {"a page beyond 16 bits", with(0, {4, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x80}),
         "a page-shown record names group 1 and page 2147483648, which must fit in 16 bits"},
    };
    for (const Case& c : cases) {
        const Result<EngineEvent> r = codec::decode(c.bytes);
        // An accepted record maps to the word accepted, so a wrong acceptance shows as a mismatch
        // with the expected message.
        EXPECT_EQ(r ? std::string("accepted") : r.error().message, c.error) << c.name;
    }
}

TEST(Codec, BytesAKindLeavesUnusedAreNotLookedAt) {
    // The nines in bytes 1 to 3 show the kind is read from byte 0 alone, and the bytes after the
    // parameter word are ignored for a gesture begin.
    const codec::Record begin = {2, 9, 9, 9, 7, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    const Result<EngineEvent> r = codec::decode(begin);
    ASSERT_TRUE(r);
    EXPECT_TRUE(same(*r, EngineEvent::gesture_begin(ParamIndex{7})));
}

}  // namespace
