/*
 * Tests Text's measuring, glyph caching and drawing with the embedded Jost face, and the
 * text_blend helpers from the library's own blend header. A width is the sum of glyph advances at
 * size × scale rounded to quarter pixels, then given back in logical units. Drawing places each
 * glyph at the rounded device pen and baseline and blends its coverage over the pixmap. Most tests
 * build a fresh Text so that its cache starts empty. The caching test instead runs its steps in
 * order on one Text.
 */
#include "skeinframe_text/text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../src/blend.hpp"
#include "platform_font_testing/sfnt_edit.hpp"
#include "text_test_support.hpp"

namespace skeinframe {
namespace {

using namespace text_test;

// Used as sizes and as colour channels in the cases below.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
const Colour DARK = Colour::rgba8(24, 26, 30);
const Colour LIGHT = Colour::rgba8(230, 232, 236);

// Jost's advances in font units (1000 per em): A 690, V 690, T 504, o 564, the missing glyph 500.
TEST(Text, WidthIsTheSumOfUnroundedAdvancesInLogicalUnits) {
    // Worked: "AVTo" is 690 + 690 + 504 + 564 = 2448 units, × 11 / 1000 = 26.928; at 11.2 px the
    // size rounds to 45 quarters, 11.25 px, so "A" is 690 × 11.25 / 1000 = 7.7625; the cut-off
    // case is 7.59 + 5.5 = 13.09.
    const struct {
        const char* text;
        float size, scale, width;
    } cases[] = {
        {"", 11, 1, 0},
        {"A", 11, 1, 7.59f},
        {"AVTo", 11, 1, 26.928f},
        {"AVTo", 11, 2, 26.928f},     // measured at 22 px, answered in logical units
        {"AVTo", 11, 1.5f, 26.928f},  // 16.5 px
        {"A", 11.1f, 1, 7.59f},       // glyphs at 11 px: 44 quarter pixels
        {"A", 11.2f, 1, 7.7625f},     // 45 quarter pixels
        {"A", 5.5f, 2, 3.795f},
        {"\xEE\x80\x80", 11, 1, 5.5f},  // U+E000, which the font lacks: the missing glyph's width
        {"A\xE2\x82", 11, 1, 13.09f},   // a cut-off sequence is one character without a glyph
        {"A", -4, 1, 0},
        {"A", NaN, 1, 0},
    };
    for (const auto& c : cases) {
        // A fresh Text for each case, so no case depends on another's cache.
        Text t;
        EXPECT_FLOAT_EQ(t.width(jost(), c.text, c.size, c.scale), c.width)
            << c.text << " at " << c.size << " × " << c.scale;
    }
}

TEST(Text, GlyphsAreCachedByCharacterFaceIdAndQuarterPixel) {
    const Face same_font_other_id = Face::make(JOST_MEDIUM, 1);
    const Face same_id_other_object = Face::make(JOST_MEDIUM, 0);
    Text t;
    Pixmap p = filled(40, 20, DARK);
    // The steps share one Text, and each count is the running total. The key uses the face's id,
    // not the Face object: a second Face with id 0 adds nothing, while id 1 with the same bytes
    // adds an entry. 5.5 × 2 × 4 = 44 quarters matches 11 × 1.
    const struct {
        const Face& face;
        const char* text;
        float size, scale;
        std::size_t cached;
    } steps[] = {
        {jost(), "a", 11, 1, 1},
        {jost(), "a", 11.1f, 1, 1},  // 44.4 quarters round to 44
        {jost(), "a", 11.2f, 1, 2},  // 44.8 round to 45
        {jost(), "a", 5.5f, 2, 2},   // 11 px again
        {jost(), "a", 11, 2, 3},
        {same_font_other_id, "a", 11, 1, 4},
        {same_id_other_object, "a", 11, 1, 4},
        {jost(), "aaa", 11, 1, 4},
        {jost(), "\xEE\x80\x80\xEE\x80\x81", 11, 1, 6},  // both missing, still one entry per character
        {jost(), "b", -1, 1, 7},
        {jost(), "b", NaN, 1, 7},  // negative and NaN sizes are both 0 quarters
        {jost(), "b", 1e30f, 1, 8},
    };
    for (const auto& s : steps) {
        // Measuring alone fills the cache, without any drawing.
        t.width(s.face, s.text, s.size, s.scale);
        EXPECT_EQ(t.cached(), s.cached) << s.text << " at " << s.size << " × " << s.scale << " of face " << s.face.id();
    }
    // Drawing shares the glyphs that measuring cached.
    t.draw(p, "a", {jost(), LIGHT, 11}, Transform::identity(), 2, 15);
    // Both draws ask for 'a' at 44 quarters, which measuring already cached, so the count stays at
    // 8.
    t.draw(p, "a", {jost(), LIGHT, 5.5f}, Transform::from_scale(2, 2), 2, 15);
    EXPECT_EQ(t.cached(), 8u);
    EXPECT_EQ(debug_text(t), "Text { cached: 8 }");
    EXPECT_EQ(debug_text(Text{}), "Text { cached: 0 }");
}

TEST(Text, ASizeBeyondTheRasteriserStillAdvancesThePen) {
    Text t;
    // 2000 × 690 / 1000 = 1380: the advance counts even though the glyph's coverage at this size
    // is empty.
    EXPECT_FLOAT_EQ(t.width(jost(), "A", 2000, 1), 1380);
    EXPECT_TRUE(t.glyph(jost(), U'A', 2000).coverage.empty());
}

// Our Jost file's missing glyph (.notdef, glyph 0) has no contours and advances 500 units.
TEST(Text, AMissingCharacterDrawsAndAdvancesByTheMissingGlyph) {
    Text t;
    // The font's glyph 0, rasterised directly, is the reference for what Text returns for
    // characters the font lacks.
    const auto notdef = jost().font().rasterize(0, 11);
    ASSERT_TRUE(notdef);
    for (char32_t c : {U'\uE000', U'\U000F0000', U'\uFFFD'}) {
        const font::Glyph& missing = t.glyph(jost(), c, 11);
        EXPECT_EQ(missing.metrics, notdef->metrics) << std::uint32_t(c);
        EXPECT_EQ(missing.coverage, notdef->coverage) << std::uint32_t(c);
    }
    // 500 × 11 / 1000 = 5.5.
    EXPECT_FLOAT_EQ(notdef->metrics.advance, 5.5f);

    // The letter after a missing character sits one missing glyph's advance further on.
    Pixmap with_gap = filled(40, 20, DARK), shifted = filled(40, 20, DARK);
    // 3 for the pen, 5.5 for the missing glyph and 564 × 11 / 1000 = 6.204 for 'o'.
    EXPECT_FLOAT_EQ(t.draw(with_gap, "\xEE\x80\x80o", {jost(), LIGHT, 11}, Transform::identity(), 3, 15),
                    3 + 5.5f + 6.204f);
    t.draw(shifted, "o", {jost(), LIGHT, 11}, Transform::identity(), 3 + 5.5f, 15);
    // Checks that 'o' inks pixels, so equal pixmaps cannot come from two blank drawings.
    EXPECT_GT(inked(shifted, shifted.rgba_at(0, 0)), 10u);
    EXPECT_EQ(first_difference(with_gap, shifted), std::nullopt);
}

TEST(Text, GlyphsArePlacedAtTheRoundedPenAndTheRoundedBaseline) {
    // Worked: with scale 2 and shift (3, 1), pen 5 maps to 5 × 2 + 3 = 13 and baseline 10 to 10 ×
    // 2 + 1 = 21.
    const struct {
        float x, baseline;
        Transform transform;
        std::int32_t pen_column, baseline_row;  // round(x × sx + tx), round(baseline × sx + ty)
    } cases[] = {
        {10, 20, {}, 10, 20},
        {10.4f, 20.4f, {}, 10, 20},
        {10.5f, 20.5f, {}, 11, 21},  // halves away from zero
        {5, 10, {2, 0, 0, 2, 3, 1}, 13, 21},
        {4.2f, 8.2f, {1.5f, 0, 0, 1.5f, 0.5f, -0.5f}, 7, 12},  // 6.8 and 11.8
    };
    for (const auto& c : cases) {
        Text t;
        const Colour ink = Colour::rgba8(255, 255, 255);
        Pixmap p = filled(60, 40, Colour::rgba8(0, 0, 0));
        t.draw(p, "H", {jost(), ink, 11}, c.transform, c.x, c.baseline);
        // Fetched at the device size 11 × sx, the glyph the draw used, so its left bearing fixes
        // where the ink starts.
        const font::Glyph& h = t.glyph(jost(), U'H', 11 * c.transform.sx);
        // 'H' stands on the baseline: its ink ends on the row above it, and its stems are solid.
        std::int64_t left = 1 << 20, bottom = -1;
        // Finds the leftmost column and lowest row with any red, which only the white ink adds to
        // the black pixmap.
        for (std::uint32_t y = 0; y < p.height(); ++y)
            for (std::uint32_t x = 0; x < p.width(); ++x)
                if (p.rgba_at(x, y).r != 0)
                    left = std::min<std::int64_t>(left, x), bottom = std::max<std::int64_t>(bottom, y);
        EXPECT_EQ(left, c.pen_column + h.metrics.left) << c.x << ", " << c.baseline;
        EXPECT_EQ(bottom, c.baseline_row - 1) << c.x << ", " << c.baseline;
        // One pixel in from the leftmost column and one up from the lowest row lies inside the
        // left stem, so it must be fully covered white.
        EXPECT_EQ(p.rgba_at(std::uint32_t(left + 1), std::uint32_t(bottom - 1)), (Rgba8{255, 255, 255, 255}));
    }
}

TEST(Text, DrawingEndsWherePenAndWidthSay) {
    for (float scale : {1.0f, 1.5f, 2.0f}) {
        Text t;
        Pixmap p = filled(400, 60, DARK);
        // The shift (7, 3) moves the pixels but not the returned end, which stays in logical
        // units.
        const Transform at{scale, 0, 0, scale, 7, 3};
        const char* text = "Bit Depth 7.25 — Tallowin";
        const float end = t.draw(p, text, {jost(), LIGHT, 11}, at, 12.5f, 20);
        // A small tolerance is allowed between the two float results.
        EXPECT_NEAR(end, 12.5f + t.width(jost(), text, 11, scale), 1e-4f) << scale;
        // Empty text returns the pen unchanged.
        EXPECT_EQ(t.draw(p, "", {jost(), LIGHT, 11}, at, 12.5f, 20), 12.5f);
    }
}

TEST(Text, PairKerningFromTheFacesTableMovesThePen) {
    const font::Font& plain = jost().font();
    const auto a = std::uint16_t(plain.glyph_index(U'A')), v = std::uint16_t(plain.glyph_index(U'V'));
    // A kerning pair for A followed by V only, −80 units: −80 × 11 / 1000 = −0.88 at 11 px,
    // against the pair's 1380 units = 15.18.
    const auto bytes = sfnt_edit::with_kerning(JOST_MEDIUM, {{a, v, -80}});
    const Face kerned = Face::make(bytes, 9);
    Text t;
    EXPECT_FLOAT_EQ(t.width(kerned, "AV", 11, 1), 15.18f - 0.88f);
    EXPECT_FLOAT_EQ(t.width(kerned, "AV", 11, 2), 15.18f - 0.88f);
    // The pair is ordered, so V before A is not kerned.
    EXPECT_FLOAT_EQ(t.width(kerned, "VA", 11, 1), 15.18f);
    EXPECT_FLOAT_EQ(t.width(jost(), "AV", 11, 1), 15.18f) << "Jost has no kerning table";

    // The second glyph is placed at the kerned pen: 7.59 − 0.88 = 6.71 rounds to 7, not 8.
    Pixmap drawn = filled(40, 20, DARK), alone = filled(40, 20, DARK), first = filled(40, 20, DARK);
    // 15.18 − 0.88 = 14.3.
    EXPECT_FLOAT_EQ(t.draw(drawn, "AV", {kerned, LIGHT, 11}, Transform::identity(), 0, 15), 14.3f);
    t.draw(first, "A", {kerned, LIGHT, 11}, Transform::identity(), 0, 15);
    t.draw(first, "V", {kerned, LIGHT, 11}, Transform::identity(), 6.71f, 15);
    EXPECT_EQ(first_difference(drawn, first), std::nullopt);
    t.draw(alone, "AV", {jost(), LIGHT, 11}, Transform::identity(), 0, 15);
    // The unkerned face puts V one pixel further right, so the two drawings must differ.
    EXPECT_NE(first_difference(drawn, alone), std::nullopt);
}

TEST(TextBlend, SourceBytesPremultiplyUnlessTheColourIsOpaque) {
    // Worked: alpha 0.5 turns 1 and 0.5 into 127.5 and 63.75, which round to 128 and 64; alpha 1
    // and alpha 2 both leave the channels unmultiplied, and NaN alpha gives all zeros.
    const struct {
        Colour colour;
        Rgba8 bytes;
    } cases[] = {
        {{1, 0.5f, 0.25f, 1}, {255, 128, 64, 255}},
        {{1, 0.5f, 0, 0.5f}, {128, 64, 0, 128}},
        {{0.2f, 0.4f, 0.6f, 0}, {0, 0, 0, 0}},
        {{4, 0, 0, 0.25f}, {255, 0, 0, 64}},     // c × a clamped to 1, above the alpha
        {{2, -1, 0.5f, 1}, {255, 0, 128, 255}},  // opaque: clamped only as bytes
        {{NaN, 1, 0, 1}, {0, 255, 0, 255}},
        {{INF, 0.5f, 0, 0.5f}, {0, 64, 0, 128}},  // a non-finite product gives 0
        {{1, 1, 1, 2}, {255, 255, 255, 255}},
        {{1, 1, 1, NaN}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_blend::source_bytes(c.colour), c.bytes)
            << c.colour.r << " " << c.colour.g << " " << c.colour.b << " " << c.colour.a;
    }
}

TEST(TextBlend, CoverageBlendsInIntegerStepsWithoutExceedingAlpha) {
    // For an opaque source over an opaque target the results mix the two by m / 255: red 10 + (200
    // − 10) × 128 / 255 ≈ 105.4 gives 105, and m of 1 moves 10 to 11.
    const struct {
        std::uint8_t m;
        Rgba8 source, destination, result;
    } cases[] = {
        {255, {255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}},
        {128, {255, 255, 255, 255}, {0, 0, 0, 255}, {128, 128, 128, 255}},
        {128, {200, 100, 50, 255}, {10, 20, 30, 255}, {105, 60, 40, 255}},
        {1, {200, 100, 50, 255}, {10, 20, 30, 255}, {11, 20, 30, 255}},
        {255, {128, 64, 0, 128}, {0, 0, 0, 0}, {128, 64, 0, 128}},
        {255, {128, 64, 0, 128}, {255, 255, 255, 255}, {255, 191, 127, 255}},
        {200, {128, 64, 0, 128}, {40, 40, 40, 80}, {124, 74, 24, 149}},
        {255, {255, 0, 0, 64}, {0, 0, 0, 0}, {64, 0, 0, 64}},  // a channel above alpha is held to it
        {90, {0, 0, 0, 0}, {12, 34, 56, 78}, {12, 34, 56, 78}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_blend::over(c.m, c.source, c.destination), c.result)
            << int(c.m) << " of " << text(c.source) << " over " << text(c.destination);
    }
}

TEST(Text, DrawnPixelsAreTheCoverageBlendedOverTheTarget) {
    const Colour ink{1, 0.5f, 0, 0.5f};  // bytes (128, 64, 0, 128)
    const Colour under = Colour::rgba8(40, 60, 80);
    Text t;
    Pixmap p = filled(20, 30, under);
    const Rgba8 before = p.rgba_at(0, 0);
    t.draw(p, "l", {jost(), ink, 30}, Transform::identity(), 5, 25);
    const font::Glyph& l = t.glyph(jost(), U'l', 30);
    // x0 is the pen plus the left bearing; y0, the glyph's top row, is the baseline 25 less bottom
    // plus height.
    const std::int32_t x0 = 5 + l.metrics.left, y0 = 25 - (l.metrics.bottom + std::int32_t(l.metrics.height));
    std::size_t full = 0, partial = 0;
    for (std::uint32_t y = 0; y < p.height(); ++y) {
        for (std::uint32_t x = 0; x < p.width(); ++x) {
            const std::int32_t k = std::int32_t(x) - x0, i = std::int32_t(y) - y0;
            const bool inside =
                k >= 0 && i >= 0 && k < std::int32_t(l.metrics.width) && i < std::int32_t(l.metrics.height);
            // Coverage is read row by row, metrics.width bytes to a row; pixels outside the glyph
            // box have zero coverage and must keep the background.
            const std::uint8_t m = inside ? l.coverage[std::size_t(i) * l.metrics.width + std::size_t(k)] : 0;
            full += m == 255, partial += m > 0 && m < 255;
            const Rgba8 expected = m == 0 ? before : text_blend::over(m, {128, 64, 0, 128}, before);
            ASSERT_EQ(p.rgba_at(x, y), expected) << x << ", " << y << " at coverage " << int(m);
        }
    }
    EXPECT_GT(full, 0u);
    // Both fully and partly covered pixels must occur, so the comparison above has checked both
    // kinds of blend.
    EXPECT_GT(partial, 0u);
    // Fixes the full-coverage bytes: red 128 + 40 × (255 − 128) / 255 ≈ 147.9 gives 148, green 64
    // + 60 × 127 / 255 ≈ 93.9 gives 94, blue 80 × 127 / 255 ≈ 39.8 gives 40.
    EXPECT_EQ(text_blend::over(255, {128, 64, 0, 128}, before), (Rgba8{148, 94, 40, 255}));
}

TEST(Text, TransparentInkLeavesThePixmapAsItWasAndOpaqueInkKeepsItOpaque) {
    Text t;
    Pixmap clear = filled(120, 30, Colour::rgba8(90, 20, 200, 140)),
           ref = filled(120, 30, Colour::rgba8(90, 20, 200, 140));
    // Ink with alpha 0 over a half-transparent background must leave every byte as it was.
    t.draw(clear, "Tallowin", {jost(), {1, 1, 1, 0}, 11}, Transform::from_scale(2, 2), 2, 12);
    EXPECT_EQ(first_difference(clear, ref), std::nullopt);

    Pixmap opaque = filled(120, 30, DARK);
    t.draw(opaque, "Tallowin", {jost(), Colour::rgba8(250, 180, 60), 11}, Transform::from_scale(2, 2), 2, 12);
    EXPECT_GT(inked(opaque, ref.rgba_at(0, 0)), 100u);
    // Opaque ink over an opaque background must leave every alpha at 255, however partly a pixel
    // is covered.
    for (std::uint32_t y = 0; y < opaque.height(); ++y)
        for (std::uint32_t x = 0; x < opaque.width(); ++x) ASSERT_EQ(opaque.rgba_at(x, y).a, 255) << x << ", " << y;
}

}  // namespace
}  // namespace skeinframe
