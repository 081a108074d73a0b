/*
 * Checks write_text and read_text. write_text fills a span that includes room for the terminating
 * zero, cuts at a byte count without leaving part of a UTF-8 sequence, and returns the bytes
 * written before that zero. read_text returns the text up to the first zero, or the whole field if
 * it has none. A zero-sized span is never written to.
 */
#include "platform_clap/fixed_text.hpp"

#include "platform_clap/id.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace clap = skeinframe::clap;

// For example, "a€b" into 4 leaves three bytes of text; 'a' plus two of the euro sign's three
// bytes would split it, so the cut falls back to "a". Continuation bytes with no lead byte are
// kept as plain bytes.
TEST(FixedText, WriteCutsToTheCapacityWithoutSplittingASequence) {
    struct Case {
        std::string_view text;
        std::size_t capacity;
        std::string_view want;
    };
    // clang-format off
    const Case cases[] = {
        {"main", 8, "main"},
        {"main", 5, "main"},                                  // exactly fits with its zero
        {"115 ms", 4, "115"},                                 // ASCII cut
        {"", 4, ""},
        {"abc", 1, ""},                                       // room for the zero only
        {"ab\xC3\xA9", 4, "ab"},                              // 2-byte sequence straddles
        {"ab\xC3\xA9", 5, "ab\xC3\xA9"},
        {"a\xE2\x82\xAC" "b", 3, "a"},                        // 3-byte sequence, cut after 1 byte
        {"a\xE2\x82\xAC" "b", 4, "a"},                        // ... after 2 bytes
        {"a\xE2\x82\xAC" "b", 5, "a\xE2\x82\xAC"},
        {"\xF0\x9F\x8E\x9B" "x", 4, ""},                      // 4-byte sequence, cut after 3 bytes
        {"\xF0\x9F\x8E\x9B" "x", 5, "\xF0\x9F\x8E\x9B"},
        {"a\x80\x80\x80\x80\x80", 4, "a\x80\x80"},            // stray continuation bytes kept
        {"a\xC3\xA9\x80\x80", 5, "a\xC3\xA9\x80"},            // stray byte after a whole sequence
    };
    // clang-format on
    for (const auto& c : cases) {
        // The fill byte shows any write beyond the capacity; the buffer is longer than every
        // capacity used.
        std::array<char, 16> buf;
        buf.fill('#');
        const std::size_t n = clap::write_text({buf.data(), c.capacity}, c.text);
        const std::string label = std::string(c.text) + " into " + std::to_string(c.capacity);
        EXPECT_EQ(std::string_view(buf.data(), n), c.want) << label;
        // The zero sits directly after the returned length, never further on.
        EXPECT_EQ(buf[n], '\0') << label;
        EXPECT_EQ(buf[c.capacity], '#') << label << ": wrote past the capacity";
    }
}

TEST(FixedText, WriteIntoNothingTouchesNothing) {
    char cell = '#';
    // With capacity zero there is not even room for the zero, so the call writes nothing and
    // returns 0.
    EXPECT_EQ(clap::write_text({&cell, 0}, "text"), 0u);
    EXPECT_EQ(cell, '#');
}

TEST(FixedText, NameFieldKeepsAtMost255Bytes) {
    char name[clap::CLAP_NAME_SIZE];
    const std::string long_name(300, 'x');
    // 255 bytes of text plus the zero fill the 256-byte CLAP name field.
    EXPECT_EQ(clap::write_text(name, long_name), 255u);
    EXPECT_EQ(clap::read_text(name), std::string_view(long_name).substr(0, 255));
}

TEST(FixedText, ReadStopsAtTheFirstZeroOrTheFieldsEnd) {
    const char with_zero[8] = {'m', 'a', 'i', 'n', '\0', 'x', 'y', 'z'};
    const char without_zero[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(clap::read_text(with_zero), "main");
    EXPECT_EQ(clap::read_text(without_zero), "abcd");
    // An empty span reads as empty text.
    EXPECT_EQ(clap::read_text(std::span<const char>{}), "");
}
