/*
 * Checks how TextLines splits text: after each line feed, with a carriage return dropped only when
 * it stands directly before the line feed, a lone one kept, and a last line without a line feed
 * still yielded.
 */
#include "skeinframe_model/text_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects the texts that next() yields until it comes back empty, checking on the way that the
// line numbers run 1, 2, 3 without gaps.
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> out;
    skeinframe::TextLines lines(text);
    std::size_t expect_number = 1;
    while (auto l = lines.next()) {
        EXPECT_EQ(l->number, expect_number++);
        out.emplace_back(l->text);
    }
    return out;
}

TEST(TextLines, SplitsAfterLineFeedsDroppingTheCarriageReturnBeforeThem) {
    using V = std::vector<std::string>;
    struct Case {
        std::string_view text;
        V want;
    };
    const Case cases[] = {
        {"", V{}},
        {"a", V{"a"}},
        {"a\n", V{"a"}},
        {"a\n\n", V{"a", ""}},
        {"\n", V{""}},
        {"a\r\nb\r\n", V{"a", "b"}},
        {"a\rb\n", V{"a\rb"}},
        {"a\r", V{"a\r"}},
        {"a\r\r\n", V{"a\r"}},
        {"a\nb", V{"a", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(lines_of(c.text), c.want) << c.text;
}

}  // namespace
