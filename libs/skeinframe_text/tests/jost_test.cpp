#include "skeinframe_text/jost.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

// Tests run in the library's source folder.
TEST(Jost, TheBuiltInTypefaceIsTheCommittedFontFile) {
    std::ifstream in("../../assets/fonts/Jost_500Medium.ttf", std::ios::binary);
    ASSERT_TRUE(in) << "the committed font file";
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(skeinframe::JOST_MEDIUM.size(), file.size());
    EXPECT_TRUE(std::equal(file.begin(), file.end(), skeinframe::JOST_MEDIUM.begin()));
    // A TrueType outline font begins with the version 1.0 tag.
    EXPECT_EQ(std::vector<std::uint8_t>(skeinframe::JOST_MEDIUM.begin(), skeinframe::JOST_MEDIUM.begin() + 4),
              (std::vector<std::uint8_t>{0, 1, 0, 0}));
}

TEST(Jost, IsAConstantFitForStaticTables) {
    static constexpr std::span<const std::uint8_t> font = skeinframe::JOST_MEDIUM;
    static_assert(font.size() > 1000);
    EXPECT_EQ(font.data(), skeinframe::JOST_MEDIUM.data());
}
