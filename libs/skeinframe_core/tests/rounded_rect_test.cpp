/*
 * Checks rounded_rect, which builds a closed raster path and clamps the corner radius to between 0
 * and half of each side, with NaN taking the limit. It also checks that an empty or non-finite
 * rectangle yields no path. fill_rounded is checked by rasterising into a pixmap: its radius is
 * 30% of the short side, at most 4.
 */
#include "skeinframe_core/rounded_rect.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "skeinframe_core_testing/widget_test_support.hpp"

namespace skeinframe {
namespace {

using namespace widget_test;

// The used radius is the smallest of the request, half the width and half the height: {1, 2, 6, 3}
// with radius 2 uses 1.5, half of 3.
TEST(RoundedRect, RadiusIsLimitedByHalfOfEachSide) {
    struct Case {
        Rect rect;
        float radius;
        float used;
    };
    const Case cases[] = {
        {{1, 2, 6, 30}, 10, 3},                                                    // half the width
        {{1, 2, 30, 6}, 10, 3},                                                    // half the height
        {{1, 2, 6, 30}, 2, 2},   {{1, 2, 6, 3}, 2, 1.5f}, {{1, 2, 6, 30}, -1, 0},  // never negative
        {{1, 2, 6, 30}, NAN, 3},                                                   // NaN: half the width
    };
    for (const Case& c : cases) {
        const auto path = rounded_rect(c.rect, c.radius);
        ASSERT_TRUE(path.has_value()) << c.radius;
        const auto& pts = path->points();
        // Starts at (x + r, y) and runs right to (x + w - r, y).
        EXPECT_FLOAT_EQ(pts[0].x, c.rect.x + c.used) << "radius " << c.radius;
        EXPECT_FLOAT_EQ(pts[0].y, c.rect.y);
        EXPECT_FLOAT_EQ(pts[1].x, c.rect.x + c.rect.w - c.used) << "radius " << c.radius;
        // The outline must end with Close so the fill has no open edge.
        EXPECT_EQ(path->verbs().back(), raster::Path::Verb::Close);
    }
}

TEST(RoundedRect, RefusedWhenTheRasteriserRefusesThePath) {
    EXPECT_FALSE(rounded_rect({5, 5, 0, 0}, 3).has_value()) << "empty";
    EXPECT_FALSE(rounded_rect({NAN, 0, 10, 10}, 3).has_value()) << "not finite";
    EXPECT_FALSE(rounded_rect({0, 0, INFINITY, 10}, 3).has_value()) << "infinite";
}

// A 10 × 10 box gives 0.3 × 10 = 3; a 40 × 20 box gives 6, capped at 4. Pixel (radius, 0) is the
// first fully opaque pixel of the top edge, and the pixel before it is still inside the curve.
TEST(FillRounded, CornerRadiusIsThirtyPercentOfTheShortSideAtMostFour) {
    struct Case {
        float w, h;
        std::uint32_t radius;
    };
    for (const Case& c : {Case{100, 100, 4}, Case{10, 10, 3}, Case{10, 40, 3}, Case{40, 20, 4}}) {
        Pixmap p = canvas(c.w, c.h, 1);
        const Colour white{1, 1, 1, 1};
        fill_rounded(p, white, {0, 0, c.w, c.h}, Transform::identity());
        const std::string name = str(c.w, " x ", c.h);
        EXPECT_EQ(p.rgba_at(c.radius, 0).a, 255) << name;
        EXPECT_LT(p.rgba_at(c.radius - 1, 0).a, 255) << name;
        EXPECT_LT(p.rgba_at(0, 0).a, 128) << name;
        EXPECT_EQ(p.rgba_at(std::uint32_t(c.w / 2), std::uint32_t(c.h / 2)).a, 255) << name;
    }
    // A zero-width rectangle must leave the canvas untouched.
    Pixmap p = canvas(4, 4, 1);
    fill_rounded(p, {1, 1, 1, 1}, {0, 0, 0, 3}, Transform::identity());
    EXPECT_EQ(p.rgba_at(0, 0).a, 0) << "an empty rectangle fills nothing";
}

}  // namespace
}  // namespace skeinframe
