#include "skeinframe_core/pixel_font.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skeinframe {
namespace {

using raster::Colour;
using raster::Pixmap;
using raster::Rgba8;
using raster::Transform;

constexpr Colour WHITE{1, 1, 1, 1};

Pixmap blank(std::uint32_t w, std::uint32_t h) {
    auto p = Pixmap::make(w, h);
    EXPECT_TRUE(p.has_value());
    return std::move(*p);
}

// The pixmap as rows of '#' (painted) and '.' (transparent).
std::vector<std::string> mask(const Pixmap& p) {
    std::vector<std::string> rows;
    for (std::uint32_t y = 0; y < p.height(); ++y) {
        std::string row;
        for (std::uint32_t x = 0; x < p.width(); ++x) row += p.rgba_at(x, y).a != 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> drawn(std::uint32_t w, std::uint32_t h, std::string_view text, const Transform& t, float x,
                               float y, float px) {
    Pixmap p = blank(w, h);
    text::draw(p, text, WHITE, t, x, y, px);
    return mask(p);
}

TEST(PixelFontWidth, FourCellsPerCharacterLessTheLastGap) {
    struct Case {
        std::string_view text;
        float px;
        float width;
    };
    const Case cases[] = {
        {"", 1.5f, 0.0f},
        {"v0.3.1", 1.5f, 34.5f},  // six characters of a version text
        {"a", 1.0f, 3.0f},
        {"ab", 2.0f, 14.0f},
        {"\xC3\xA9", 2.0f, 6.0f},  // é is one character of two bytes
        {"\xE2\x82\xAC"
         "1",
         1.0f, 7.0f},          // € and a digit
        {"\xFF", 1.0f, 3.0f},  // an ill-formed byte counts as one character
        {"a\xE2\x82"
         "b",
         1.0f, 11.0f},                  // a cut-off sequence is one broken character
        {"\xF0\x9F\x8E", 1.0f, 3.0f},   // ... however many of its bytes are there
        {"\xE0\x80\x80", 1.0f, 11.0f},  // an overlong start: three broken bytes
        {"\xED\xA0\x80", 1.0f, 11.0f},  // a surrogate: three broken bytes
        {"\xC3\xA9\x80", 1.0f, 7.0f},   // a stray continuation after a whole character
        {"a b", 1.0f, 11.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(text::width(c.text, c.px), c.width) << "text \"" << c.text << "\" at px " << c.px;
    }
}

TEST(PixelFontGlyphs, TableRowsAndCharactersWithoutGlyphs) {
    struct Case {
        char32_t c;
        text::PixelGlyph rows;
    };
    // clang-format off
    const Case cases[] = {
        {U'+', {0, 2, 7, 2, 0}}, {U'/', {1, 1, 2, 4, 4}}, {U'0', {7, 5, 5, 5, 7}}, {U'9', {7, 5, 7, 1, 7}},
        {U':', {0, 2, 0, 2, 0}}, {U'a', {2, 5, 7, 5, 5}}, {U'm', {5, 7, 7, 5, 5}}, {U'q', {2, 5, 5, 6, 3}},
        {U'z', {7, 1, 2, 4, 7}}, {U'A', {2, 5, 7, 5, 5}}, {U'Z', {7, 1, 2, 4, 7}},
        // without a glyph: inside the table's range and outside it
        {U',', {}}, {U';', {}}, {U'<', {}}, {U'@', {}}, {U'[', {}}, {U'`', {}},
        {U' ', {}}, {U'*', {}}, {U'{', {}}, {U'\u00E9', {}}, {U'\uFFFD', {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::pixel_glyph(c.c), c.rows) << "character U+" << std::hex << std::uint32_t(c.c);
    }
}
// clang-format on

TEST(PixelFontDraw, LitSquaresAtScaleOne) {
    // "a" then "1": cells 4 pixels apart, bit 4 is the left column.
    const std::vector<std::string> want = {
        ".........", "..#...#..", ".#.#.##..", ".###..#..", ".#.#..#..", ".#.#.###.", ".........",
    };
    EXPECT_EQ(drawn(9, 7, "a1", Transform::identity(), 1, 1, 1), want);
}

TEST(PixelFontDraw, ScaleTwoByTransformOrByPixelSize) {
    const std::vector<std::string> want = {
        "######", "######", "....##", "....##", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..",
    };
    EXPECT_EQ(drawn(6, 10, "7", Transform::from_scale(2, 2), 0, 0, 1), want) << "transform scale 2";
    EXPECT_EQ(drawn(6, 10, "7", Transform::identity(), 0, 0, 2), want) << "px 2";
    // the second cell starts 4 × px further on under the transform as well
    const std::vector<std::string> two = drawn(14, 10, "-.", Transform::from_scale(2, 2), 0, 0, 1);
    EXPECT_EQ(two[4], "######........") << "'-' middle row";
    EXPECT_EQ(two[8], "..........##..") << "'.' bottom row";
    EXPECT_EQ(two[9], "..........##..");
}

TEST(PixelFontDraw, UppercaseDrawsAsLowercase) {
    for (char c = 'A'; c <= 'Z'; ++c) {
        const std::string upper(1, c), lower(1, char(c - 'A' + 'a'));
        EXPECT_EQ(drawn(4, 5, upper, Transform::identity(), 0, 0, 1), drawn(4, 5, lower, Transform::identity(), 0, 0, 1))
            << "letter " << c;
    }
}

TEST(PixelFontDraw, CharactersWithoutGlyphsTakeTheirCell) {
    // a space between two letters leaves one whole empty cell
    const std::vector<std::string> spaced = drawn(11, 5, "l l", Transform::identity(), 0, 0, 1);
    EXPECT_EQ(spaced[4], "###.....###");
    EXPECT_EQ(spaced[0], "#.......#..");
    // so do a sign without a glyph and a non-ASCII character
    EXPECT_EQ(drawn(11, 5, "l,l", Transform::identity(), 0, 0, 1), spaced);
    EXPECT_EQ(drawn(11, 5, "l\xC3\xA9l", Transform::identity(), 0, 0, 1)[4], "###.....###") << "é is one cell";
    // a text of one non-ASCII character draws nothing
    const std::vector<std::string> empty(5, std::string(6, '.'));
    EXPECT_EQ(drawn(6, 5, "\xC3\xA9", Transform::identity(), 0, 0, 1), empty);
    EXPECT_EQ(drawn(6, 5, "", Transform::identity(), 0, 0, 1), empty);
}

TEST(PixelFontDraw, ClippedAtThePixmapEdges) {
    // two cells hang over the left edge: only the right column of the "8" and the "1" remain
    const std::vector<std::string> left = {
        "#..#", "#.##", "#..#", "#..#", "#.##",
    };
    EXPECT_EQ(drawn(4, 5, "81", Transform::identity(), -2, 0, 1), left);
    // over the right and bottom edges: the top left corner of "0" at (2, 3)
    const std::vector<std::string> corner = {
        "....", "....", "....", "..##", "..#.",
    };
    EXPECT_EQ(drawn(4, 5, "0", Transform::identity(), 2, 3, 1), corner);
    // entirely outside, or at a size that is not positive: nothing
    const std::vector<std::string> empty(5, std::string(4, '.'));
    EXPECT_EQ(drawn(4, 5, "888", Transform::identity(), 1000, -1000, 1), empty);
    EXPECT_EQ(drawn(4, 5, "888", Transform::identity(), 0, 0, 0), empty);
    EXPECT_EQ(drawn(4, 5, "888", Transform::identity(), 0, 0, -1), empty);
}

TEST(PixelFontDraw, UnsmoothedSourceOverPaint) {
    // at the badge's 1.5-unit squares every pixel is either untouched or fully painted
    Pixmap p = blank(40, 12);
    p.fill(Colour{0, 0, 0, 1});
    text::draw(p, "v0.3.1", Colour{1, 1, 1, 0.5f}, Transform::from_translate(0.25f, 0.5f), 1, 1, 1.5f);
    const Rgba8 black{0, 0, 0, 255};
    int painted = 0;
    for (std::uint32_t y = 0; y < p.height(); ++y) {
        for (std::uint32_t x = 0; x < p.width(); ++x) {
            const Rgba8 px = p.rgba_at(x, y);
            if (px == black) continue;
            ++painted;
            // half-transparent white over opaque black
            EXPECT_EQ(px.a, 255) << x << "," << y;
            EXPECT_NEAR(px.r, 128, 1) << x << "," << y;
            EXPECT_EQ(px.r, px.g);
            EXPECT_EQ(px.r, px.b);
        }
    }
    EXPECT_GT(painted, 40);
}

}  // namespace
}  // namespace skeinframe
