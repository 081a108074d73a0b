/*
 * Checks Font against the committed Jost Medium file and against edited copies of it. The tests
 * cover parsing and its refusals, the cmap and metric figures, advances, unhinted rasterisation in
 * 1/64-pixel size steps, and kerning. The file's bytes are read once and shared, but each test
 * parses its own Font from them. The edited copies come from sfnt_edit, so kerning and missing
 * line metrics are tried on a real font.
 */
#include "platform_font/font.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "platform_font_testing/sfnt_edit.hpp"

namespace skeinframe::font {
namespace {

using sfnt_edit::Bytes;

// Read on the first call and shared by every test after it; the tests copy or slice it and never
// change it.
const Bytes& jost() {
    static const Bytes bytes = sfnt_edit::committed_jost();
    return bytes;
}

// A refused parse is recorded as a non-fatal failure carrying the parser's own message, so the
// reason shows in the test log.
Font parse_jost() {
    auto f = Font::parse(jost());
    if (!f) ADD_FAILURE() << f.error().message;
    return std::move(f).value();
}

// Sums every coverage byte and divides by 255, so a fully covered pixel counts as 1 and the result
// is the glyph's ink in pixels.
double ink(const Glyph& g) { return std::accumulate(g.coverage.begin(), g.coverage.end(), 0.0) / 255.0; }

// The figures are those of our Jost Medium file (the 61,652-byte release): its maxp, head and
// hhea tables, its cmap, and the hmtx advances of 'A' (690) and of the missing glyph (500).
TEST(Font, ReadsTheCommittedJostFile) {
    // The size check stops the test first if the file is not the release whose figures follow.
    ASSERT_EQ(jost().size(), 61652u);
    const Font f = parse_jost();
    EXPECT_EQ(f.glyph_count(), 535u);
    EXPECT_EQ(f.units_per_em(), 1000);
    EXPECT_EQ(f.line_metrics(), (LineMetrics{1070, -375, 0}));
    EXPECT_FALSE(f.has_kerning());
    // Without a kerning table every pair kerns by 0.
    EXPECT_EQ(f.kerning(f.glyph_index(U'A'), f.glyph_index(U'V')), 0);
    EXPECT_EQ(f.glyph_index(U'A'), 3u);
    EXPECT_EQ(f.glyph_index(U' '), 1u);
    EXPECT_EQ(f.glyph_index(U'\uE000'), 0u) << "a private-use character maps to the missing glyph";
    // The highest Unicode code point, unmapped in this font, also gets glyph 0.
    EXPECT_EQ(f.glyph_index(U'\U0010FFFF'), 0u);
}

TEST(Font, BytesThatAreNoTrueTypeFontAreRefusedWithOurOwnTexts) {
    // The expected texts below separate bytes with no font header ("not a font file") from a real
    // header whose data is cut off ("damaged font file").
    const Bytes garbage(4000, 0x5A);
    const Bytes cut(jost().begin(), jost().begin() + 400);
    // 30,000 of the 61,652 bytes: the cut falls inside the glyph outlines rather than in the table
    // directory.
    const Bytes cut_in_outlines(jost().begin(), jost().begin() + 30000);
    // A BDF bitmap font in text form, which has to be refused with its own text rather than as
    // damaged or unknown bytes.
    const std::string bdf =
        "STARTFONT 2.1\nFONT dot\nSIZE 8 75 75\nFONTBOUNDINGBOX 1 1 0 0\nCHARS 1\nSTARTCHAR a\nENCODING 97\n"
        "SWIDTH 500 0\nDWIDTH 1 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n";
    const struct {
        const char* what;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"no bytes", {}, "not a font file"},
        {"no font", garbage, "not a font file"},
        {"cut short", cut, "damaged font file"},
        {"cut in its outlines", cut_in_outlines, "damaged font file"},
        {"a bitmap font", Bytes(bdf.begin(), bdf.end()), "not a TrueType outline font"},
    };
    // ASSERT_FALSE ends the test at the first case that parses, because error() is read on the
    // next line.
    for (const auto& c : cases) {
        const auto f = Font::parse(c.bytes);
        ASSERT_FALSE(f) << c.what;
        EXPECT_EQ(f.error().message, c.error) << c.what;
    }
}

TEST(Font, KeepsItsOwnCopyOfTheBytes) {
    std::optional<Font> f;
    {
        Bytes copy = jost();
        auto parsed = Font::parse(copy);
        ASSERT_TRUE(parsed);
        f.emplace(std::move(parsed).value());
        // Zeroing the caller's bytes after parsing: had the Font kept a view of them, the 'g'
        // below would rasterise from zeros and show no ink.
        std::ranges::fill(copy, 0);
    }
    const auto g = f->rasterize(f->glyph_index(U'g'), 20);
    ASSERT_TRUE(g);
    EXPECT_GT(ink(*g), 10.0);
}

TEST(Font, AdvancesAreTheFontUnitsScaledWithoutRounding) {
    const Font f = parse_jost();
    const std::uint32_t a = f.glyph_index(U'A');  // 690 units
    // Each advance is 690 units × size / 1000, e.g. 11 px gives 7.59 and 4096 px gives 2826.24.
    // Sizes that are zero, negative or not finite give 0, and 1/256 px also expects 0 rather than
    // 0.0027. The 1e30 case shows advances have no 1024 px cap, unlike rasterize.
    const struct {
        float size;
        float advance;
    } cases[] = {
        {11, 7.59f},
        {11.25f, 7.7625f},
        {22, 15.18f},
        {0.25f, 0.1725f},
        {0, 0},
        {1.0f / 256, 0},
        {-3, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
        {4096, 2826.24f},
        {1e30f, 6.9e29f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(f.advance(a, c.size), c.advance) << c.size;
        // rasterize refuses sizes outside 0 to 1024, so the metrics check runs only for the sizes
        // it accepts.
        if (const auto g = f.rasterize(a, c.size)) {
            EXPECT_EQ(g->metrics.advance, f.advance(a, c.size)) << c.size;
        }
    }
    EXPECT_EQ(f.advance(a, 11), 7.59f) << "the nearest float, not a 1/64 pixel step";
    // The missing glyph's 500 units at 10 px give 500 × 10 / 1000 = 5 px.
    EXPECT_FLOAT_EQ(f.advance(0, 10), 5.0f) << "the missing glyph";
    // glyph_count() is one past the last glyph index, so it is out of range and gives 0.
    EXPECT_EQ(f.advance(f.glyph_count(), 10), 0.0f);
}

TEST(Font, GlyphsSitOnTheBaselineWithUnhintedEdges) {
    const Font f = parse_jost();
    // 'H' spans 0..700 units up: at 11 px its top edge is at 7.7 px, inside the eighth row.
    const auto h = f.rasterize(f.glyph_index(U'H'), 11);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->metrics.bottom, 0);
    EXPECT_EQ(h->metrics.height, 8u);
    // One coverage byte per pixel, stored row after row, top row first.
    EXPECT_EQ(h->coverage.size(), std::size_t(h->metrics.width) * h->metrics.height);
    const auto top_row = std::max_element(h->coverage.begin(), h->coverage.begin() + h->metrics.width);
    EXPECT_NEAR(*top_row, 0.7 * 255, 8) << "an edge left where the outline puts it, not snapped to the pixel grid";
    const auto bottom_row = std::max_element(h->coverage.end() - h->metrics.width, h->coverage.end());
    // The baseline lies on a pixel edge (bottom is 0), so the bottom row of the stem is fully
    // covered.
    EXPECT_EQ(*bottom_row, 255);

    const auto p = f.rasterize(f.glyph_index(U'p'), 11);
    ASSERT_TRUE(p);
    EXPECT_LT(p->metrics.bottom, -2) << "a descender reaches below the baseline";
    // bottom + height is the glyph's top in pixels above the baseline, which must clear 4 px.
    EXPECT_GT(p->metrics.bottom + std::int32_t(p->metrics.height), 4);

    // Unhinted coverage is the outline's area: four times the size is sixteen times the ink.
    for (char32_t c : {U'a', U'H', U'g', U'@'}) {
        // Coverage is area, so 44 px, four times 11 px, should give 4² = 16 times the ink.
        const auto small = f.rasterize(f.glyph_index(c), 11), large = f.rasterize(f.glyph_index(c), 44);
        ASSERT_TRUE(small && large);
        EXPECT_NEAR(ink(*large) / ink(*small), 16.0, 0.25) << char(c);
    }
}

TEST(Font, PixelSizesCountInSixtyFourthsOfAPixel) {
    const Font f = parse_jost();
    const std::uint32_t o = f.glyph_index(U'o');
    // value() assumes each size here rasterises; every size used lies within 0 to 1024.
    const auto at = [&](float size) { return f.rasterize(o, size).value(); };
    // 1/256 px is less than half of a 1/64 step, so 11 and 11 + 1/256 fall on the same step; 1/64
    // px more is the next step.
    EXPECT_EQ(at(11.0f).coverage, at(11.0f + 1.0f / 256).coverage) << "the same 1/64 pixel";
    EXPECT_NE(at(11.0f).coverage, at(11.0f + 1.0f / 64).coverage);
    // Below one pixel the outline still shrinks with the size.
    const Glyph half = at(0.5f), quarter = at(0.25f);
    EXPECT_LE(half.metrics.width, 1u);
    // Halving the size from 0.5 to 0.25 px should quarter the ink, 0.25 ± 0.05.
    EXPECT_NEAR(ink(quarter) / ink(half), 0.25, 0.05);
    // Size 0 is accepted, unlike negative sizes below, and gives an empty glyph with default
    // metrics.
    const Glyph none = at(0);
    EXPECT_EQ(none.metrics, GlyphMetrics{});
    EXPECT_TRUE(none.coverage.empty());
}

TEST(Font, RefusesSizesAndGlyphsItCannotRasterise) {
    const Font f = parse_jost();
    const struct {
        std::uint32_t glyph;
        float size;
        const char* error;
    } cases[] = {
        {3, -1, "pixel size outside 0 to 1024"},
        {3, std::numeric_limits<float>::quiet_NaN(), "pixel size outside 0 to 1024"},
        {3, std::numeric_limits<float>::infinity(), "pixel size outside 0 to 1024"},
        {3, 1024.5f, "pixel size outside 0 to 1024"},
        {535, 11, "no such glyph in the font"},
    };
    // Each case must be refused, and error() is read only after the ASSERT_FALSE has passed.
    for (const auto& c : cases) {
        const auto g = f.rasterize(c.glyph, c.size);
        ASSERT_FALSE(g) << c.size;
        EXPECT_EQ(g.error().message, c.error) << c.size;
    }
    // 1024 itself is accepted, though 1024.5 was refused above.
    EXPECT_TRUE(f.rasterize(3, 1024)) << "the largest size";
    EXPECT_TRUE(f.rasterize(1, 11)) << "a space has no ink but rasterises";
    EXPECT_EQ(f.rasterize(1, 11)->coverage.size(), 0u);
}

TEST(Font, KernsPairsFromTheFontsKerningTable) {
    const Font plain = parse_jost();
    const std::uint16_t a = std::uint16_t(plain.glyph_index(U'A')), v = std::uint16_t(plain.glyph_index(U'V'));
    const std::uint16_t t = std::uint16_t(plain.glyph_index(U'T')), o = std::uint16_t(plain.glyph_index(U'o'));
    // The copy carries these three pairs as (left, right, units); every other pair should kern by
    // 0.
    auto kerned = Font::parse(sfnt_edit::with_kerning(jost(), {{a, v, -80}, {t, o, -45}, {o, t, 12}}));
    ASSERT_TRUE(kerned) << kerned.error().message;
    EXPECT_TRUE(kerned->has_kerning());
    const struct {
        std::uint32_t left, right;
        std::int32_t units;
    } cases[] = {{a, v, -80}, {v, a, 0}, {t, o, -45}, {o, t, 12}, {a, a, 0}, {a, 9999, 0}};
    for (const auto& c : cases) EXPECT_EQ(kerned->kerning(c.left, c.right), c.units) << c.left << "," << c.right;
}

TEST(Font, AFontWithoutAscenderOrDescenderHasNoLineMetrics) {
    const auto f = Font::parse(sfnt_edit::without_line_metrics(jost()));
    ASSERT_TRUE(f) << f.error().message;
    EXPECT_EQ(f->line_metrics(), std::nullopt);
    // Without line metrics the font still parses and rasterises; only line_metrics() is empty.
    EXPECT_TRUE(f->rasterize(f->glyph_index(U'A'), 11));
}

}  // namespace
}  // namespace skeinframe::font
