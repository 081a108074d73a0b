#include "skeinframe_model/text_lines.hpp"
#include "skeinframe_model/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    struct Case { std::string_view text; V want; };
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

TEST(Utf8, RefusesIllFormedSequences) {
    struct Case { std::string_view bytes; bool ok; std::string_view lossy; };
    const Case cases[] = {
        {"plain", true, "plain"},
        {"caf\xc3\xa9", true, "caf\xc3\xa9"},
        {"\xf0\x9f\x8e\xb9", true, "\xf0\x9f\x8e\xb9"},
        {"\xc3", false, "\xef\xbf\xbd"},
        {"\xc0\xaf", false, "\xef\xbf\xbd\xef\xbf\xbd"},          // overlong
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

}  // namespace
