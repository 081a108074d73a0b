/*
 * Checks Pixmap painting against expected pixels: blend modes, partial coverage, picture opacity,
 * how patterns are placed and extended, and which input draws nothing. Each case paints on a fresh
 * opaque blue pixmap and compares single pixels to within one level per channel. Expected values
 * are premultiplied, so a half-transparent red reads (128, 0, 0, 128).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform_raster/pixmap.hpp"

using namespace skeinframe::raster;

namespace {

// A fresh pixmap filled with one colour, which fill premultiplies.
Pixmap filled(std::uint32_t w, std::uint32_t h, Colour c) {
    Pixmap pm = std::move(*Pixmap::make(w, h));
    pm.fill(c);
    return pm;
}

// Asserts a pixel within ±1 per channel (anti-aliasing and blending round).
void expect_near(Rgba8 got, Rgba8 want, const std::string& what) {
    auto close = [](int a, int b) { return std::abs(a - b) <= 1; };
    EXPECT_TRUE(close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b) && close(got.a, want.a))
        << what << ": got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ", " << int(got.a)
        << "), want (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ", " << int(want.a) << ")";
}

// Colours take unpremultiplied components in 0..1.
constexpr Colour BLUE{0, 0, 1, 1};
constexpr Colour HALF_RED{1, 0, 0, 0.5f};

// A 2 × 2 picture with four distinct opaque colours.
Pixmap quads() {
    Pixmap p = std::move(*Pixmap::make(2, 2));
    p.set_rgba_at(0, 0, {255, 0, 0, 255});
    p.set_rgba_at(1, 0, {0, 255, 0, 255});
    p.set_rgba_at(0, 1, {0, 0, 255, 255});
    p.set_rgba_at(1, 1, {255, 255, 255, 255});
    return p;
}
// The same colours as quads(), indexed [row][column].
const Rgba8 QUAD[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}}, {{0, 0, 255, 255}, {255, 255, 255, 255}}};

}  // namespace

TEST(Paint, SourceReplacesWhereSourceOverComposites) {
    struct Case {
        BlendMode blend;
        Rgba8 want;
    };
    // Over gives red 0.5 × 255 ≈ 128, blue 255 × (1 − 0.5) ≈ 128 and alpha 255. Source replaces
    // the blue, leaving premultiplied half red (128, 0, 0, 128).
    for (const Case& c : {Case{BlendMode::SourceOver, {128, 0, 128, 255}}, Case{BlendMode::Source, {128, 0, 0, 128}}}) {
        Pixmap pm = filled(4, 4, BLUE);
        pm.fill_rect(0, 0, 4, 4, Paint::colour(HALF_RED, true, c.blend), Transform::identity());
        expect_near(pm.rgba_at(2, 2), c.want, c.blend == BlendMode::Source ? "source" : "source-over");
    }
}

TEST(Paint, PartialCoverageMixesInProportion) {
    // A rectangle over the left 0.25 of pixel 0 and all of pixel 1.
    struct Case {
        BlendMode blend;
        bool anti_alias;
        Rgba8 pixel0, pixel1;
    };
    // Anti-aliased Source mixes source and old pixel by coverage, so with an opaque colour it
    // matches Over.
    const Case cases[] = {
        {BlendMode::SourceOver, true, {64, 0, 191, 255}, {255, 0, 0, 255}},
        {BlendMode::Source, true, {64, 0, 191, 255}, {255, 0, 0, 255}},
        {BlendMode::Source, false, {0, 0, 255, 255}, {255, 0, 0, 255}},  // pixel 0's centre is not covered
    };
    for (const auto& c : cases) {
        Pixmap pm = filled(3, 1, BLUE);
        // The rectangle spans x 0.75..2. Pixel 0 is a quarter covered, giving red 0.25 × 255 ≈ 64
        // and blue 191. Pixel 1 is fully covered, and pixel 2 is not covered at all.
        pm.fill_rect(0.75f, 0, 1.25f, 1, Paint::colour({1, 0, 0, 1}, c.anti_alias, c.blend), Transform::identity());
        const std::string what = std::string(c.blend == BlendMode::Source ? "source" : "over") +
                                 (c.anti_alias ? ", anti-aliased" : ", aliased");
        expect_near(pm.rgba_at(0, 0), c.pixel0, what + ", pixel 0");
        expect_near(pm.rgba_at(1, 0), c.pixel1, what + ", pixel 1");
        expect_near(pm.rgba_at(2, 0), {0, 0, 255, 255}, what + ", pixel 2");
    }
}

TEST(Paint, PictureOpacityScalesThePicture) {
    // A half-transparent red picture at opacity 0.5 over opaque blue.
    const Pixmap red = filled(4, 4, HALF_RED);
    struct Case {
        BlendMode blend;
        float opacity;
        Rgba8 want;
    };
    // At opacity 0.5 the picture's alpha falls to 0.25 under Over, giving red 64 and blue 255 ×
    // 0.75 ≈ 191. At opacity 0 the blue is left as it was.
    const Case cases[] = {
        {BlendMode::SourceOver, 1.0f, {128, 0, 128, 255}}, {BlendMode::SourceOver, 0.5f, {64, 0, 191, 255}},
        {BlendMode::SourceOver, 0.0f, {0, 0, 255, 255}},   {BlendMode::Source, 1.0f, {128, 0, 0, 128}},
        {BlendMode::Source, 0.5f, {64, 0, 128, 191}},  // half the old pixel, half the picture
    };
    for (const auto& c : cases) {
        Pixmap pm = filled(4, 4, BLUE);
        // Origin (0, 0) with an identity transform lays the picture exactly over the 4 × 4 target.
        pm.draw_pixmap(0, 0, red, {c.opacity, c.blend, FilterQuality::Bilinear}, Transform::identity());
        expect_near(
            pm.rgba_at(1, 1), c.want,
            std::string(c.blend == BlendMode::Source ? "source" : "over") + " at opacity " + std::to_string(c.opacity));
    }
}

TEST(Paint, PictureOpacityMixesAlikeInStrokesAndFills) {
    // A stroke painted with a picture at opacity 0.5 colours the pixels it covers exactly as a
    // fill of the same picture does, under either blend and under a scaling transform.
    const Pixmap red = filled(8, 8, {1, 0, 0, 1});
    PathBuilder b;
    b.move_to(2, 10);
    b.line_to(18, 10);
    // A horizontal segment has zero height, which finish() still accepts.
    const auto line = std::move(b).finish();
    ASSERT_TRUE(line);
    struct Case {
        BlendMode blend;
        Rgba8 want;  // over opaque blue, inside the stroke
    };
    // Under both blends, opaque red at opacity 0.5 over blue comes out as half red and half blue,
    // (128, 0, 127, 255) to within one level.
    for (const Case& c :
         {Case{BlendMode::SourceOver, {128, 0, 127, 255}}, Case{BlendMode::Source, {128, 0, 127, 255}}}) {
        for (float scale : {1.0f, 2.0f}) {
            const Pattern p{&red, Transform::identity(), FilterQuality::Bilinear, 0.5f};
            const std::string what =
                std::string(c.blend == BlendMode::Source ? "source" : "over") + " at scale " + std::to_string(scale);
            const auto side = std::uint32_t(40 * scale);
            Pixmap stroked = filled(side, side, BLUE);
            // Stroke{6} about y = 10 and the rectangle 2..18 × 7..13 are compared as the same
            // band.
            stroked.stroke_path(*line, Paint::pattern(p, true, c.blend), Stroke{6},
                                Transform::from_scale(scale, scale));
            Pixmap rect = filled(side, side, BLUE);
            rect.fill_rect(2, 7, 16, 6, Paint::pattern(p, true, c.blend), Transform::from_scale(scale, scale));
            // Converts drawing units to pixels under the scale, so (10, 10) at scale 2 is pixel
            // (20, 20).
            const auto px = [&](float x, float y) {
                return std::pair{std::uint32_t(x * scale), std::uint32_t(y * scale)};
            };
            const auto [ix, iy] = px(10, 10);
            expect_near(stroked.rgba_at(ix, iy), c.want, what + ", inside the stroke");
            expect_near(rect.rgba_at(ix, iy), c.want, what + ", inside the fill");
            // (10, 3) lies 7 units from the line, beyond the stroke's half of 6. (30, 10) lies
            // past the line's end at x = 18.
            const auto [ox, oy] = px(10, 3);
            expect_near(stroked.rgba_at(ox, oy), {0, 0, 255, 255}, what + ", beside the stroke");
            const auto [ex, ey] = px(30, 10);
            expect_near(stroked.rgba_at(ex, ey), {0, 0, 255, 255}, what + ", beyond its end");
        }
    }
}

// Every case composes its drawing and pattern transforms into the same placement, a translation of
// (10, 20) and a scale of 4. The 2 × 2 picture then covers pixels 10..17 × 20..27 in 4 × 4 blocks.
// In case two, a scale of 2 applied to (5, 10) and to a scale of 2 gives (10, 20) and 4. In case
// three, (7, −3) plus (3, 23) gives (10, 20).
TEST(Paint, PatternIsPlacedByItsTransformUnderTheDrawingTransform) {
    const Pixmap pic = quads();
    struct Case {
        const char* what;
        Transform drawing;
        Pattern pattern;
        float x, y, w, h;  // the rectangle filled, in the drawing's units
    };
    // clang-format off
    const Case cases[] = {
        {"picture scaled 4 at (10, 20)", Transform::identity(),
         {&pic, Transform::from_translate(10, 20).pre_scale(4, 4), FilterQuality::Nearest, 1}, 10, 20, 8, 8},
        {"the same at drawing scale 2", Transform::from_scale(2, 2),
         {&pic, Transform::from_translate(5, 10).pre_scale(2, 2), FilterQuality::Nearest, 1}, 5, 10, 4, 4},
        {"the same with a translated drawing", Transform::from_translate(7, -3),
         {&pic, Transform::from_translate(3, 23).pre_scale(4, 4), FilterQuality::Nearest, 1}, 3, 23, 8, 8},
    };
    // clang-format on
    for (const auto& c : cases) {
        Pixmap pm = filled(40, 40, BLUE);
        pm.fill_rect(c.x, c.y, c.w, c.h, Paint::pattern(c.pattern), c.drawing);
        // Nearest filtering keeps each source pixel a solid block, so pixel (x, y) shows QUAD[(y −
        // 20) / 4][(x − 10) / 4]. For example, (15, 21) shows QUAD[0][1], green.
        for (std::uint32_t y = 20; y < 28; ++y)
            for (std::uint32_t x = 10; x < 18; ++x)
                expect_near(pm.rgba_at(x, y), QUAD[(y - 20) / 4][(x - 10) / 4],
                            std::string(c.what) + " at " + std::to_string(x) + "," + std::to_string(y));
        // The pixels just outside the rectangle on each side stay blue.
        expect_near(pm.rgba_at(9, 20), {0, 0, 255, 255}, std::string(c.what) + ": left of the rectangle");
        expect_near(pm.rgba_at(18, 27), {0, 0, 255, 255}, std::string(c.what) + ": right of the rectangle");
        expect_near(pm.rgba_at(10, 28), {0, 0, 255, 255}, std::string(c.what) + ": below the rectangle");
    }
}

TEST(Paint, PatternRepeatsItsEdgesBeyondThePicture) {
    const Pixmap pic = quads();
    Pixmap pm = filled(12, 12, BLUE);
    // The picture sits at pixels 4..5 × 4..5, and filling the whole 12 × 12 samples far outside
    // it. Each far corner is expected to show the picture's nearest corner pixel.
    const Pattern p{&pic, Transform::from_translate(4, 4), FilterQuality::Bilinear, 1};
    pm.fill_rect(0, 0, 12, 12, Paint::pattern(p), Transform::identity());
    expect_near(pm.rgba_at(0, 0), QUAD[0][0], "above left");
    expect_near(pm.rgba_at(11, 0), QUAD[0][1], "above right");
    expect_near(pm.rgba_at(0, 11), QUAD[1][0], "below left");
    expect_near(pm.rgba_at(11, 11), QUAD[1][1], "below right");
}

TEST(Paint, PatternWithoutPictureOrInverseDrawsNothing) {
    const Pixmap pic = quads();
    // No picture, a pattern transform with no inverse, and NaN opacity each leave the target
    // untouched.
    const Pattern cases[] = {{nullptr, {}, FilterQuality::Bilinear, 1},
                             {&pic, Transform::from_scale(0, 1), FilterQuality::Bilinear, 1},
                             {&pic, {}, FilterQuality::Bilinear, NAN}};
    for (const auto& p : cases) {
        Pixmap pm = filled(4, 4, BLUE);
        pm.fill_rect(0, 0, 4, 4, Paint::pattern(p), Transform::identity());
        expect_near(pm.rgba_at(1, 1), {0, 0, 255, 255}, "untouched");
    }
}

TEST(Paint, RectangleFillRefusesEmptyOrNonFiniteRectangles) {
    // The cases are zero width, negative height, a NaN position and infinite width.
    const float cases[][4] = {{0, 0, 0, 4}, {0, 0, 4, -1}, {NAN, 0, 4, 4}, {0, 0, INFINITY, 4}};
    for (const auto& r : cases) {
        Pixmap pm = filled(4, 4, BLUE);
        pm.fill_rect(r[0], r[1], r[2], r[3], Paint::colour({1, 0, 0, 1}), Transform::identity());
        expect_near(pm.rgba_at(0, 0), {0, 0, 255, 255}, "untouched");
    }
    Pixmap pm = filled(4, 4, BLUE);
    // The rectangle is valid, but the drawing transform has no inverse.
    pm.fill_rect(0, 0, 4, 4, Paint::colour({1, 0, 0, 1}), Transform::from_scale(0, 0));
    expect_near(pm.rgba_at(0, 0), {0, 0, 255, 255}, "a transform without inverse draws nothing");
}
