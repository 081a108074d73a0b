// A picture drawn only where it is inked, by the rasteriser's own resampler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform_raster/pixmap.hpp"

using namespace skeinframe::raster;

namespace {

// 24 × 20, transparent but for a bar inked at columns 7..15 and rows 5..14: opaque red on the
// left, a half-transparent green on the right, a soft column between.
constexpr PixelBox BAR{7, 5, 16, 15};
Pixmap bar() {
    Pixmap p = std::move(*Pixmap::make(24, 20));
    for (std::uint32_t y = BAR.y0; y < BAR.y1; ++y)
        for (std::uint32_t x = BAR.x0; x < BAR.x1; ++x)
            p.set_rgba_at(x, y,
                          x < 11    ? Rgba8{230, 20, 10, 255}
                          : x == 11 ? Rgba8{90, 40, 0, 128}
                                    : Rgba8{0, 100, 20, 120});
    return p;
}

// 60 × 60 of opaque colours that change from pixel to pixel, so that what lies below shows.
Pixmap background() {
    Pixmap p = std::move(*Pixmap::make(60, 60));
    for (std::uint32_t y = 0; y < 60; ++y)
        for (std::uint32_t x = 0; x < 60; ++x)
            p.set_rgba_at(x, y, {std::uint8_t(x * 4), std::uint8_t(y * 4), std::uint8_t((x + y) * 2), 255});
    return p;
}

std::string text(Rgba8 p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ", " +
           std::to_string(p.a) + ")";
}

int distance(Rgba8 a, Rgba8 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

}  // namespace

TEST(Inked, TurnedPictureMatchesTheRasterisersBilinearDrawing) {
    // The two resamplers round sample positions apart by far less than a pixel, which moves a
    // 7-bit weight by a step now and then: a few levels at the bar's sharp edges.
    constexpr int TOLERANCE = 4;
    const Pixmap picture = bar();
    const Transform placements[] = {
        Transform::from_translate(20, 20),
        Transform::from_translate(20.25f, 19.5f),
        Transform::from_translate(30, 30).pre_rotate(17).pre_translate(-12, -10),
        Transform::from_translate(30, 30).pre_rotate(-133.4f).pre_translate(-12, -10),
        Transform::from_translate(30.5f, 29.75f).pre_rotate(90).pre_translate(-12, -10),
        Transform::from_translate(30, 30).pre_rotate(45).pre_scale(1.5f, 1.5f).pre_translate(-12, -10),
        Transform::from_translate(30, 30).pre_rotate(250).pre_scale(0.7f, 0.7f).pre_translate(-12, -10),
    };
    const Pixmap below = background();
    for (std::size_t i = 0; i < std::size(placements); ++i) {
        Pixmap inked = background(), whole = background();
        inked.draw_inked(picture, BAR, placements[i]);
        whole.draw_pixmap(0, 0, picture, {1, BlendMode::SourceOver, FilterQuality::Bilinear}, placements[i]);
        int worst = 0, changed = 0;
        std::string where;
        for (std::uint32_t y = 0; y < 60; ++y) {
            for (std::uint32_t x = 0; x < 60; ++x) {
                const int d = distance(inked.rgba_at(x, y), whole.rgba_at(x, y));
                changed += inked.rgba_at(x, y) != below.rgba_at(x, y);
                if (d > worst) {
                    worst = d;
                    where = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + text(inked.rgba_at(x, y)) +
                            " vs " + text(whole.rgba_at(x, y));
                }
            }
        }
        EXPECT_LE(worst, TOLERANCE) << "placement " << i << " at " << where;
        EXPECT_GT(changed, 40) << "placement " << i << ": the bar is drawn";
    }
}

TEST(Inked, OnlyPixelsWhoseSamplesReachTheInkedBoxArePainted) {
    // An opaque picture claimed to be inked only at pixels 4..5 × 4..5, drawn in place: only
    // the pixels whose 2 × 2 footprint meets that box change.
    Pixmap opaque = std::move(*Pixmap::make(10, 10));
    opaque.fill({1, 0, 0, 1});
    Pixmap target = std::move(*Pixmap::make(10, 10));
    target.draw_inked(opaque, {4, 4, 6, 6}, Transform::from_translate(0.5f, 0));
    for (std::uint32_t y = 0; y < 10; ++y)
        for (std::uint32_t x = 0; x < 10; ++x) {
            // Pixel (x, y) samples the source at (x − 0.5, y): a footprint of columns x − 1 and x,
            // rows y and y + 1 (the lower one at weight 0).
            const bool reached = x >= 4 && x <= 6 && y >= 3 && y <= 5;
            EXPECT_EQ(target.rgba_at(x, y).a != 0, reached) << x << ", " << y;
        }
}

TEST(Inked, NothingIsDrawnForAnEmptyBoxOrATransformThatCannotBeUndone) {
    const Pixmap picture = bar();
    struct Case {
        PixelBox box;
        Transform transform;
        const char* what;
    };
    const Case cases[] = {
        {{}, Transform::from_translate(20, 20), "empty box"},
        {{30, 0, 40, 20}, Transform::from_translate(20, 20), "box beyond the picture"},
        {BAR, Transform::from_scale(0, 1), "flat transform"},
        {BAR, Transform{1, 0, 0, 1, INFINITY, 0}, "transform not finite"},
    };
    const Pixmap below = background();
    for (const Case& c : cases) {
        Pixmap target = background();
        target.draw_inked(picture, c.box, c.transform);
        bool same = true;
        for (std::uint32_t y = 0; y < 60 && same; ++y)
            for (std::uint32_t x = 0; x < 60 && same; ++x) same = target.rgba_at(x, y) == below.rgba_at(x, y);
        EXPECT_TRUE(same) << c.what;
    }
}
