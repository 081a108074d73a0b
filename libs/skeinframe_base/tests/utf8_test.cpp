#include "skeinframe_base/utf8.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using skeinframe::utf8::Broken;

TEST(Utf8, RefusesIllFormedSequences) {
    struct Case {
        std::string_view bytes;
        bool ok;
        std::string_view lossy;
    };
    const Case cases[] = {
        {"plain", true, "plain"},
        {"caf\xc3\xa9", true, "caf\xc3\xa9"},
        {"\xf0\x9f\x8e\xb9", true, "\xf0\x9f\x8e\xb9"},
        {"\xc3", false, "\xef\xbf\xbd"},
        {"\xe2\x82", false, "\xef\xbf\xbd\xef\xbf\xbd"},                  // each byte of a cut-off character
        {"\xc0\xaf", false, "\xef\xbf\xbd\xef\xbf\xbd"},                  // overlong
        {"\xed\xa0\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // surrogate
        {"\xf4\x90\x80\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // past U+10FFFF
        {"a\xffz", false, "a\xef\xbf\xbdz"},
        {std::string_view("a\0b", 3), true, std::string_view("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(skeinframe::is_utf8(c.bytes), c.ok) << c.bytes;
        EXPECT_EQ(skeinframe::utf8_lossy(c.bytes), c.lossy) << c.bytes;
    }
}

// The lengths of the characters the decoder finds, walking the whole text.
std::vector<std::size_t> lengths(std::string_view s, Broken broken) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = skeinframe::utf8::decode_at(s, i, broken);
        out.push_back(c.length);
        i += c.length;
    }
    return out;
}

TEST(Utf8, BrokenSequenceIsOneCharacterOrOnePerByteAsAsked) {
    using L = std::vector<std::size_t>;
    struct Case {
        std::string_view bytes;
        L maximal;
        L each;
    };
    const Case cases[] = {
        {"\xe2\x82", L{2}, L{1, 1}},                // a character cut off after two of its three bytes
        {"\xe2\x82z", L{2, 1}, L{1, 1, 1}},         // ... and followed by another
        {"\xf0\x9f\x8e", L{3}, L{1, 1, 1}},         // four-byte character cut after three
        {"\xed\xa0\x80", L{1, 1, 1}, L{1, 1, 1}},   // a surrogate has no valid prefix
        {"a\xff\xc3\xa9", L{1, 1, 2}, L{1, 1, 2}},  // a byte that starts nothing, then a whole character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lengths(c.bytes, Broken::MaximalSubpart), c.maximal) << c.bytes;
        EXPECT_EQ(lengths(c.bytes, Broken::EachByte), c.each) << c.bytes;
    }
    EXPECT_EQ(skeinframe::utf8::decode_at("\xe2\x82", 0, Broken::MaximalSubpart).value, U'\uFFFD');
    EXPECT_EQ(skeinframe::utf8::decode_at("\xc3\xa9", 0, Broken::EachByte).value, U'\u00E9');
}

}  // namespace
