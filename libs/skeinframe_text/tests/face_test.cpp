/*
 * Checks how a Face turns its font's ascender and descender into line metrics at a given size, and
 * what it gives when the font has none. It also checks that a Face keeps the id it was made with
 * and prints it in its debug text. A font that won't parse stops the program with a message naming
 * the id and the reason. Each face is built from the embedded Jost bytes, changed by sfnt_edit
 * where a case needs a table removed.
 */
#include "skeinframe_text/face.hpp"

#include <gtest/gtest.h>

#include "platform_font_testing/sfnt_edit.hpp"
#include "skeinframe_text/jost.hpp"
#include "text_test_support.hpp"

namespace skeinframe {
namespace {

using text_test::jost;

TEST(Face, LineMetricsScaleTheFontsAscenderAndDescender) {
    // Our Jost file: ascender 1070, descender −375, 1000 units per em.
    const struct {
        float size;
        LineMetrics metrics;
    } cases[] = {{11, {11.77f, -4.125f}}, {22, {23.54f, -8.25f}}, {16.5f, {17.655f, -6.1875f}}, {0, {0, 0}}};
    for (const auto& c : cases) {
        const LineMetrics m = jost().line_metrics(c.size);
        EXPECT_FLOAT_EQ(m.ascent, c.metrics.ascent) << c.size;
        EXPECT_FLOAT_EQ(m.descent, c.metrics.descent) << c.size;
    }
}

TEST(Face, AFontWithoutLineMetricsGetsFourFifthsAboveAndAFifthBelow) {
    // With the line metrics removed, 20 px gives 0.8 × 20 = 16 above and −0.2 × 20 = −4 below.
    const auto bytes = sfnt_edit::without_line_metrics(JOST_MEDIUM);
    const Face face = Face::make(bytes, 3);
    EXPECT_EQ(face.line_metrics(11), (LineMetrics{0.8f * 11, -0.2f * 11}));
    EXPECT_EQ(face.line_metrics(20), (LineMetrics{16, -4}));
}

TEST(Face, KeepsTheIdItWasGivenAndShowsItInItsDebugText) {
    EXPECT_EQ(jost().id(), 0u);
    EXPECT_EQ(debug_text(jost()), "Face { id: 0, .. }");
    // The largest 32-bit id prints in full.
    EXPECT_EQ(debug_text(Face::make(JOST_MEDIUM, 4294967295u)), "Face { id: 4294967295, .. }");
}

TEST(FaceDeathTest, AFontThatDoesNotParseStopsTheProgramNamingItsIdAndTheReason) {
    const std::vector<std::uint8_t> garbage(64, 7);
    EXPECT_DEATH(Face::make(garbage, 7), "embedded font 7 won't parse: not a font file");
    // The first 20000 bytes of a real font still begin like a font, so the message names damage
    // rather than the wrong kind of file.
    const std::vector<std::uint8_t> cut(JOST_MEDIUM.begin(), JOST_MEDIUM.begin() + 20000);
    EXPECT_DEATH(Face::make(cut, 12), "embedded font 12 won't parse: damaged font file");
}

}  // namespace
}  // namespace skeinframe
