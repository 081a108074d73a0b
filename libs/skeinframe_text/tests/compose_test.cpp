// Letters that arrive decomposed (a base and combining marks) and marks the font has no
// precomposed letter for: measured and drawn as the letter a reader expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "skeinframe_base/testing/allocations.hpp"
#include "skeinframe_text/text.hpp"
#include "text_test_support.hpp"

namespace skeinframe {
namespace {

using namespace text_test;

const Colour DARK = Colour::rgba8(24, 26, 30);
const Colour LIGHT = Colour::rgba8(230, 232, 236);

// The box around the pixels where two drawings differ; empty (left > right) when none do.
struct Ink {
    std::int64_t left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
Ink where_different(const Pixmap& a, const Pixmap& b) {
    Ink box;
    for (std::uint32_t y = 0; y < a.height(); ++y)
        for (std::uint32_t x = 0; x < a.width(); ++x)
            if (a.rgba_at(x, y) != b.rgba_at(x, y)) {
                box.left = std::min<std::int64_t>(box.left, x), box.right = std::max<std::int64_t>(box.right, x);
                box.top = std::min<std::int64_t>(box.top, y), box.bottom = std::max<std::int64_t>(box.bottom, y);
            }
    return box;
}

Pixmap drawn(Text& t, const std::string& s, float scale, float* end = nullptr) {
    Pixmap p = filled(std::uint32_t(90 * scale), std::uint32_t(30 * scale), DARK);
    const float e = t.draw(p, s, {jost(), LIGHT, 11}, Transform::from_scale(scale, scale), 4.3f, 20);
    if (end) *end = e;
    return p;
}

TEST(TextComposition, DecomposedAndComposedFormsDrawTheSamePixelsAndMeasureTheSame) {
    const struct {
        const char* name;
        std::string decomposed, composed;
    } cases[] = {
        {"Café", "Cafe\xCC\x81", "Caf\xC3\xA9"},
        {"Å", "A\xCC\x8A", "\xC3\x85"},
        {"ñ", "n\xCC\x83", "\xC3\xB1"},
        {"Ångström, decomposed in the middle", "A\xCC\x8Angstro\xCC\x88m", "\xC3\x85ngstr\xC3\xB6m"},
        // ǎ: composed, the font lacks it and builds it from a and the caron it has.
        {"ǎ", "a\xCC\x8C", "\xC7\x8E"},
        // ǘ: u, diaeresis, acute; the font has ü but not ǘ.
        {"ǘ", "u\xCC\x88\xCC\x81", "\xC7\x98"},
        {"ASCII", "Cafe", "Cafe"},
    };
    for (const auto& c : cases) {
        for (const float scale : {1.0f, 2.0f}) {
            Text t;
            float end_decomposed = 0, end_composed = 0;
            const Pixmap d = drawn(t, c.decomposed, scale, &end_decomposed);
            const Pixmap k = drawn(t, c.composed, scale, &end_composed);
            EXPECT_GT(inked(d, d.rgba_at(0, 0)), 20u) << c.name;
            EXPECT_EQ(first_difference(d, k), std::nullopt) << c.name << " at " << scale;
            EXPECT_EQ(t.width(jost(), c.decomposed, 11, scale), t.width(jost(), c.composed, 11, scale)) << c.name;
            EXPECT_EQ(end_decomposed, end_composed) << c.name;
        }
    }
    // The composed letter is the font's own glyph: "é" measures as 'e' (same advance) and draws
    // unlike 'e' followed by a detached accent.
    Text t;
    EXPECT_FLOAT_EQ(t.width(jost(), "Cafe\xCC\x81", 11, 1), t.width(jost(), "Cafe", 11, 1));
    EXPECT_EQ(t.glyph(jost(), U'\u00E9', 11).metrics.advance, t.glyph(jost(), U'e', 11).metrics.advance);
}

TEST(TextComposition, AMarkWithoutAPrecomposedLetterSitsOverItsBaseWithoutAdvancing) {
    const struct {
        const char* name;
        // before: the text without the glyph the mark goes on; base: with it; marked: and the mark.
        std::string before, base, marked;
    } cases[] = {
        {"q with acute", "", "q", "q\xCC\x81"},
        {"x with caron", "", "x", "x\xCC\x8C"},
        {"Q with acute, above the capital", "", "Q", "Q\xCC\x81"},
        {"b with grave, above the ascender", "", "b", "b\xCC\x80"},
        {"a second mark above the first", "q", "q\xCC\x88", "q\xCC\x88\xCC\x81"},
        {"an acute above ñ", "", "\xC3\xB1", "\xC3\xB1\xCC\x81"},
        {"after other letters", "M", "Mo", "Mo\xCC\x8B"},
    };
    for (const auto& c : cases) {
        for (const float scale : {1.0f, 2.0f}) {
            Text t;
            float base_end = 0, marked_end = 0;
            const Pixmap base = drawn(t, c.base, scale, &base_end);
            const Pixmap marked = drawn(t, c.marked, scale, &marked_end);
            EXPECT_EQ(base_end, marked_end) << c.name;
            EXPECT_EQ(t.width(jost(), c.base, 11, scale), t.width(jost(), c.marked, 11, scale)) << c.name;

            // The mark's ink: where the two differ. It lies within the columns of the glyph it
            // goes on, centred on them, and above its ink (sharing at most the row where the
            // edges of both fade out, as the font's own accented letters do at this size).
            const Ink mark = where_different(base, marked);
            const Ink letter = where_different(base, drawn(t, c.before, scale));
            ASSERT_LE(mark.left, mark.right) << c.name << ": no mark drawn";
            EXPECT_GE(mark.left, letter.left) << c.name << " at " << scale;
            EXPECT_LE(mark.right, letter.right) << c.name << " at " << scale;
            EXPECT_LE(std::abs((mark.left + mark.right) - (letter.left + letter.right)), 2)
                << c.name << " at " << scale;
            EXPECT_LE(mark.bottom, letter.top) << c.name << " at " << scale;
        }
    }
}

TEST(TextComposition, AMarkWithNothingBeforeItOrMissingFromTheFontIsDrawnAsItComes) {
    Text t;
    // U+0301 alone: at the pen, with its own (zero) advance.
    Pixmap alone = filled(40, 30, DARK), blank = filled(40, 30, DARK);
    EXPECT_FLOAT_EQ(t.draw(alone, "\xCC\x81", {jost(), LIGHT, 11}, Transform::identity(), 10, 20), 10);
    const font::Glyph& acute = t.glyph(jost(), U'\u0301', 11);
    EXPECT_EQ(acute.metrics.advance, 0);
    EXPECT_GT(inked(alone, alone.rgba_at(0, 0)), 3u);
    EXPECT_EQ(where_different(alone, blank).left, 10 + acute.metrics.left);
    // U+0323 COMBINING DOT BELOW, which the font lacks, as is ḍ, which d and it compose to: the
    // d, then the mark's missing glyph, advancing as usual.
    for (const char* s : {"d\xCC\xA3", "\xE1\xB8\x8D"}) {
        EXPECT_FLOAT_EQ(t.width(jost(), s, 11, 1), t.width(jost(), "d", 11, 1) + 5.5f) << s;
        Pixmap with_d = filled(40, 30, DARK), d = filled(40, 30, DARK);
        t.draw(with_d, s, {jost(), LIGHT, 11}, Transform::identity(), 10, 20);
        t.draw(d, "d", {jost(), LIGHT, 11}, Transform::identity(), 10, 20);
        EXPECT_EQ(first_difference(with_d, d), std::nullopt) << s;
    }
}

// What the text field relies on: a prefix cut between characters measures what drawing the
// whole text puts before the cut, so a caret at that width stands where the drawn prefix ends.
TEST(TextComposition, APrefixMeasuresWhatTheWholeTextDrawsBeforeIt) {
    const std::string whole = "Cafe\xCC\x81 q\xCC\x81 a\xCC\x8C!";
    for (const std::size_t cut :
         {std::size_t(3), std::size_t(6), std::size_t(7), std::size_t(10), std::size_t(11), std::size_t(14)}) {
        for (const float scale : {1.0f, 2.0f}) {
            Text t;
            const std::string head = whole.substr(0, cut), tail = whole.substr(cut);
            const Pixmap all = drawn(t, whole, scale);
            Pixmap pieces = drawn(t, head, scale);
            t.draw(pieces, tail, {jost(), LIGHT, 11}, Transform::from_scale(scale, scale),
                   4.3f + t.width(jost(), head, 11, scale), 20);
            EXPECT_EQ(first_difference(all, pieces), std::nullopt) << "cut at " << cut << " at " << scale;
        }
    }
}

// Composed text (every ASCII text) is used as it is; a decomposed one is composed into a buffer
// the cache keeps, so only its first drawing allocates.
TEST(TextComposition, WarmTextIsMeasuredAndDrawnWithoutAllocating) {
    Text t;
    Pixmap p = filled(200, 30, DARK);
    const TextStyle style{jost(), LIGHT, 11};
    for (const char* s : {"Tallowin 0.3.1 - Bit Depth 7.25", "Caf\xC3\xA9 \xC3\x85ngstr\xC3\xB6m", "q\xCC\x81",
                          "Cafe\xCC\x81 Ma\xCC\x8Ansson Ne\xCC\x81ne\xCC\x81 a\xCC\x8C"}) {
        const std::string text = s;
        const auto use = [&] {
            t.draw(p, text, style, Transform::identity(), 2, 20);
            t.draw_clipped(p, text, style, Transform::from_scale(2, 2), 2, 9, ClipRect{0, 0, 50, 20});
            (void)t.width(jost(), text, 11, 2);
        };
        use();  // fills the cache and the buffer
        const long before = testing::allocations();
        use();
        EXPECT_EQ(testing::allocations() - before, 0) << text;
    }
}

// marks.png under $SKEINFRAME_TEST_OUT: each line decomposed, then composed, at 1× and 2×, for a
// person to check that accents sit over their letters.
TEST(TextComposition, DrawsDecomposedAndStackedMarksForAPersonToCheck) {
    const char* lines[] = {
        "Cafe\xCC\x81 \xC2\xB7 Caf\xC3\xA9 \xC2\xB7 A\xCC\x8A \xC3\x85 \xC2\xB7 n\xCC\x83 \xC3\xB1",
        "q\xCC\x81 Q\xCC\x81 b\xCC\x80 x\xCC\x8C \xC2\xB7 a\xCC\x8C \xC7\x8E \xC2\xB7 \xC7\x98 \xC3\xBC\xCC\x81",
        "Ne\xCC\x81ne\xCC\x81 Ma\xCC\x8Ansson \xC2\xB7 Mo\xCC\x8B j\xCC\x8C \xC3\xA7 c\xCC\xA7",
    };
    for (const float scale : {1.0f, 2.0f}) {
        Pixmap p = filled(std::uint32_t(260 * scale), std::uint32_t(70 * scale), DARK);
        Text t;
        float y = 20;
        for (const char* line : lines) {
            t.draw(p, line, {jost(), LIGHT, 11}, Transform::from_scale(scale, scale), 8, y);
            y += 20;
        }
        write_png(p, str("marks_x", scale == 1.0f ? "1" : "2", ".png"));
    }
}

}  // namespace
}  // namespace skeinframe
