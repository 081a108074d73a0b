/*
 * Checks that the embedded JOST_MEDIUM bytes match the committed font file exactly, and that the
 * span can start a static constexpr table.
 */
#include "skeinframe_text/jost.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform_font_testing/sfnt_edit.hpp"

TEST(Jost, TheBuiltInTypefaceIsTheCommittedFontFile) {
    const std::vector<std::uint8_t> file = skeinframe::sfnt_edit::committed_jost();
    ASSERT_FALSE(file.empty()) << "the committed font file";
    // Sizes are compared first, because std::equal reads as many bytes from JOST_MEDIUM as the
    // committed file holds.
    ASSERT_EQ(skeinframe::JOST_MEDIUM.size(), file.size());
    EXPECT_TRUE(std::equal(file.begin(), file.end(), skeinframe::JOST_MEDIUM.begin()));
    // A TrueType outline font begins with the version 1.0 tag.
    EXPECT_EQ(std::vector<std::uint8_t>(skeinframe::JOST_MEDIUM.begin(), skeinframe::JOST_MEDIUM.begin() + 4),
              (std::vector<std::uint8_t>{0, 1, 0, 0}));
}

TEST(Jost, IsAConstantFitForStaticTables) {
    // This compiles only if JOST_MEDIUM is a constant expression.
    static constexpr std::span<const std::uint8_t> font = skeinframe::JOST_MEDIUM;
    static_assert(font.size() > 1000);
    EXPECT_EQ(font.data(), skeinframe::JOST_MEDIUM.data());
}
