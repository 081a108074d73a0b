/*
 * Checks FaderGeometry. of(rect) makes the cap the smaller of 0.6 × width and 0.25 × height, and
 * travel is height − cap but never below 1. cap_rect clamps the value and moves the cap's top from
 * y + travel at 0 up to y at 1. value_at maps a y back through the cap's centre, clamped to 0..1.
 */
#include "skeinframe_core/fader_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace skeinframe {
namespace {

TEST(FaderGeometry, CapIsTheSmallerOfSixtyPercentWidthAndAQuarterHeight) {
    struct Case {
        Rect rect;
        float cap, travel;
    };
    // 20 × 1 gives cap 0.25 and travel 0.75, raised to 1. A NaN width drops out of the minimum,
    // leaving 40 / 4 = 10.
    const Case cases[] = {
        {{0, 0, 20, 100}, 12, 88}, {{0, 0, 100, 20}, 5, 15},
        {{0, 0, 20, 4}, 1, 3},     {{0, 0, 20, 1}, 0.25f, 1},  // travel never below 1
        {{0, 0, NAN, 40}, 10, 30},                             // NaN width: a quarter of the height
    };
    for (const Case& c : cases) {
        const FaderGeometry g = FaderGeometry::of(c.rect);
        EXPECT_FLOAT_EQ(g.cap, c.cap) << c.rect.w << " x " << c.rect.h;
        EXPECT_FLOAT_EQ(g.travel(), c.travel) << c.rect.w << " x " << c.rect.h;
    }
}

TEST(FaderGeometry, CapRectMovesFromBottomToTop) {
    const FaderGeometry g{10, 20, 30, 100, 12};
    struct Case {
        float v, y;
    };
    // Travel is 100 − 12 = 88, so value 0.5 puts the cap top at 20 + 44; −3 and 7 clamp to the
    // bottom and the top.
    for (const Case& c : {Case{0, 20 + 88}, Case{1, 20}, Case{0.5f, 20 + 44}, Case{-3, 20 + 88}, Case{7, 20}}) {
        const Rect r = g.cap_rect(c.v);
        EXPECT_FLOAT_EQ(r.y, c.y) << c.v;
        EXPECT_FLOAT_EQ(r.x, 10);
        EXPECT_FLOAT_EQ(r.w, 30);
        EXPECT_FLOAT_EQ(r.h, 12);
    }
}

TEST(FaderGeometry, ValueAtIsTheValueWhoseCapCentreIsThere) {
    const FaderGeometry g{0, 20, 30, 100, 12};
    EXPECT_FLOAT_EQ(g.value_at(-50), 1) << "above the track";
    EXPECT_FLOAT_EQ(g.value_at(500), 0) << "below the track";
    for (float v : {0.0f, 0.25f, 0.5f, 1.0f}) {
        const Rect r = g.cap_rect(v);
        EXPECT_NEAR(g.value_at(r.y + r.h / 2), v, 1e-6) << v;
    }
}

}  // namespace
}  // namespace skeinframe
