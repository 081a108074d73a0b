// Clipping at the pixmap's edges and at a clip rectangle; also run under the sanitizers, which
// catch any write outside a pixmap's rows.
#include <gtest/gtest.h>

#include <limits>

#include "skeinframe_text/text.hpp"
#include "text_test_support.hpp"

namespace skeinframe {
namespace {

using namespace text_test;

// DARK fills every pixmap and INK draws the text, so a pixel that is not DARK carries ink.
const Colour DARK = Colour::rgba8(20, 22, 28);
const Colour INK = Colour::rgba8(240, 200, 120);
// Used below as clip edges and as a baseline.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(TextClip, AGlyphHangingOffThePixmapIsCutAtItsEdges) {
    // The small pixmap must show exactly the window of the same text drawn whole on a larger one
    // (pens chosen off the half pixel, where rounding away from zero differs on each side of 0).
    constexpr std::uint32_t W = 24, H = 14, MARGIN = 20;
    // Each pen makes the text hang off one side of the 24 × 14 pixmap, or all sides; "far left"
    // and "far below" put every glyph outside it, so both windows must stay DARK.
    const struct {
        const char* where;
        float x, baseline;
    } cases[] = {
        {"left", -3.6f, 10},      {"right", 16.2f, 10},   {"top", 2, 4.5f},     {"bottom", 2, 12},
        {"all round", -5.1f, 13}, {"far left", -400, 10}, {"far below", 2, 90},
    };
    for (const auto& c : cases) {
        for (float scale : {1.0f, 1.5f}) {
            Text t;
            // The large pixmap has MARGIN spare pixels on every side, so the same text drawn there
            // is never cut and serves as the reference.
            Pixmap small = filled(W, H, DARK), large = filled(W + 2 * MARGIN, H + 2 * MARGIN, DARK);
            const Transform at = Transform::from_scale(scale, scale);
            const float end = t.draw(small, "Wgj", {jost(), INK, 11}, at, c.x, c.baseline);
            // post_concat applies the translation after the scale, so the shift is MARGIN whole
            // pixels at any scale: at 1.5 the pen −3.6 lands at column −5.4 on the small pixmap
            // and 14.6 on the large one, which round to −5 and 15, still 20 apart.
            t.draw(large, "Wgj", {jost(), INK, 11}, at.post_concat(Transform::from_translate(MARGIN, MARGIN)), c.x,
                   c.baseline);
            // Cutting must not change the advance: draw still returns the pen plus the whole
            // logical width at that scale.
            EXPECT_FLOAT_EQ(end, c.x + t.width(jost(), "Wgj", 11, scale)) << c.where;
            // Every small pixel is compared with the large pixel MARGIN to the right and below;
            // ASSERT ends the run at the first mismatch.
            for (std::uint32_t y = 0; y < H; ++y)
                for (std::uint32_t x = 0; x < W; ++x)
                    ASSERT_EQ(small.rgba_at(x, y), large.rgba_at(x + MARGIN, y + MARGIN))
                        << c.where << " × " << scale << " at " << x << ", " << y;
        }
    }
}

TEST(TextClip, AClipRectangleKeepsInkToItsRoundedPixelEdges) {
    constexpr std::uint32_t W = 40, H = 24;
    // Worked: 2.5 keeps from column 3 and 9.5 stops before 10, while 8.49 stops before row 8;
    // under scale 1.5 and shift (1, −1) the clip {2, 2, 8, 6} maps to 3 + 1 = 4, 3 − 1 = 2, 12 + 1
    // = 13 and 9 − 1 = 8.
    const struct {
        const char* what;
        ClipRect clip;
        Transform transform;
        std::int32_t left, top, right, bottom;  // the pixels kept
    } cases[] = {
        {"whole pixels", {3, 2, 12, 9}, {}, 3, 2, 12, 9},
        {"halves away from zero", {2.5f, 1.5f, 9.5f, 8.49f}, {}, 3, 2, 10, 8},
        {"scaled and moved", {2, 2, 8, 6}, {1.5f, 0, 0, 1.5f, 1, -1}, 4, 2, 13, 8},
        {"narrower than a glyph", {6, 0, 7, 40}, {}, 6, 0, 7, 24},
        {"past every edge", {-1e30f, -1e30f, 1e30f, 1e30f}, {}, 0, 0, 40, 24},
        {"inside out", {10, 8, 4, 2}, {}, 0, 0, 0, 0},
        {"NaN edges count as 0", {NaN, NaN, 30, 18}, {}, 0, 0, 30, 18},
    };
    for (const auto& c : cases) {
        Text t;
        // Both pixmaps start alike, so outside the kept box the clipped one must still show the
        // background, and inside it every pixel must match the unclipped drawing.
        Pixmap whole = filled(W, H, DARK), clipped = filled(W, H, DARK);
        const TextStyle style{jost(), INK, 14};
        t.draw(whole, "WAVg", style, c.transform, 0.5f, 13);
        const float end = t.draw_clipped(clipped, "WAVg", style, c.transform, 0.5f, 13, c.clip);
        // Clipping doesn't change the end draw_clipped returns: the pen plus the width at the
        // transform's horizontal scale.
        EXPECT_FLOAT_EQ(end, 0.5f + t.width(jost(), "WAVg", 14, c.transform.sx)) << c.what;
        std::size_t kept_ink = 0;
        // The background is read from the top-right pixel of the unclipped drawing, which the
        // cases leave without ink.
        const Rgba8 background = whole.rgba_at(W - 1, 0);
        for (std::uint32_t y = 0; y < H; ++y) {
            for (std::uint32_t x = 0; x < W; ++x) {
                const bool inside = std::int32_t(x) >= c.left && std::int32_t(x) < c.right &&
                                    std::int32_t(y) >= c.top && std::int32_t(y) < c.bottom;
                ASSERT_EQ(clipped.rgba_at(x, y), inside ? whole.rgba_at(x, y) : background)
                    << c.what << " at " << x << ", " << y;
                // Counting inked pixels in the kept box shows that each case cuts through the text
                // and doesn't just clip blank space.
                kept_ink += inside && whole.rgba_at(x, y) != background;
            }
        }
        // Skipped for the inside-out case, whose kept box runs from 0 to 0 and holds nothing.
        if (c.right > c.left) {
            EXPECT_GT(kept_ink, 0u) << c.what << ": the case cuts through ink";
        }
    }
}

TEST(TextClip, ALineWhollyOutsideTheClipDrawsNothingButAdvancesAndCaches) {
    // At baseline 22, 11 px glyphs reach no higher than about 22 − 11.77 = 10.23, below a clip
    // that ends at row 10; the other cases lie even further off or on the far side.
    const struct {
        const char* what;
        float baseline;
        ClipRect clip;
    } cases[] = {
        {"more than the size below", 22, {0, 0, 60, 10}},
        {"far below", 1e30f, {0, 0, 60, 30}},
        {"above", 18, {0, 30, 60, 40}},
        {"far above", -1e30f, {0, 0, 60, 40}},
        {"NaN baseline, the clip below row 11", NaN, {0, 11, 60, 40}},
    };
    for (const auto& c : cases) {
        Text t;
        Pixmap p = filled(60, 40, DARK), ref = filled(60, 40, DARK);
        const float end = t.draw_clipped(p, "Hgy", {jost(), INK, 11}, Transform::identity(), 4, c.baseline, c.clip);
        EXPECT_EQ(first_difference(p, ref), std::nullopt) << c.what;
        // Nothing reaches the pixmap, yet each of the three characters has been rasterised into
        // the cache, one entry apiece.
        EXPECT_EQ(t.cached(), 3u) << c.what;
        // The advance is reported as if the line had been drawn.
        EXPECT_FLOAT_EQ(end, 4 + t.width(jost(), "Hgy", 11, 1)) << c.what;
    }
    // Just inside: the descenders of a baseline one row higher reach into the clip.
    Text t;
    Pixmap p = filled(60, 40, DARK);
    t.draw_clipped(p, "Hgy", {jost(), INK, 11}, Transform::identity(), 4, 8, ClipRect{0, 10, 60, 40});
    // inked counts pixels unlike the bottom-right corner, which the descenders do not reach.
    EXPECT_GT(inked(p, p.rgba_at(59, 39)), 0u);
}

TEST(TextClip, PensFarOutsideThePixmapSaturateInsteadOfWrapping) {
    Text t;
    // 3e9 lies outside the range of a 32-bit int, so turning such a pen into a pixel column must
    // clamp rather than wrap back onto the pixmap; no pen may change any pixel.
    Pixmap p = filled(30, 20, DARK), ref = filled(30, 20, DARK);
    for (float x : {1e30f, -1e30f, 3e9f, -3e9f}) {
        const float end = t.draw(p, "Hg", {jost(), INK, 11}, Transform::identity(), x, 14);
        // At ±1e30 the few pixels of width vanish in float rounding, so end equals x; the expected
        // value is rounded the same way.
        EXPECT_FLOAT_EQ(end, x + t.width(jost(), "Hg", 11, 1)) << x;
    }
    EXPECT_EQ(first_difference(p, ref), std::nullopt);
}

}  // namespace
}  // namespace skeinframe
