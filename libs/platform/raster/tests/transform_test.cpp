/*
 * Tests Transform's composition order, its rotation direction in y-down coordinates, scale(), and
 * inversion. Results are compared with expect_point to within 1e-4 on each axis.
 */
#include "platform_raster/transform.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace skeinframe::raster;

namespace {
void expect_point(PointF got, PointF want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
}
}  // namespace

// pre_concat(s) applies s first: (1,1) becomes (2,3), then (12,23). post_concat applies it last:
// (11,21), then (22,63). In the chain, map applies the scale by 2 first, then translate (1,2),
// then (10,20), giving 13, 24.
TEST(Transform, ComposesInTheOrderItsNamesSay) {
    const Transform t = Transform::from_translate(10, 20);
    const Transform s = Transform::from_scale(2, 3);
    // pre_concat: the argument first. post_concat: the argument last.
    expect_point(t.pre_concat(s).map({1, 1}), {12, 23}, "scale, then translate");
    expect_point(t.post_concat(s).map({1, 1}), {22, 63}, "translate, then scale");
    expect_point(t.pre_translate(1, 2).pre_scale(2, 2).map({1, 1}), {13, 24}, "chained pre steps");
}

TEST(Transform, RotatesClockwiseOnScreen) {
    // y grows downwards: the x axis turned by +90 degrees points down.
    expect_point(Transform::from_rotate(90).map({1, 0}), {0, 1}, "x axis at 90");
    // (10, 0) is 10 above the centre (10, 10); a clockwise quarter turn moves it 10 to the right,
    // to (20, 10).
    expect_point(Transform::from_rotate_at(90, 10, 10).map({10, 0}), {20, 10}, "top of centre goes right");
    expect_point(Transform::from_rotate_at(-45, 0, 0).map({0, -1}), {-std::sqrt(0.5f), -std::sqrt(0.5f)}, "ccw");
}

// Only the first column counts, so a y scale of 9 is ignored; rotation keeps the column's length,
// so the rotated scale by 2 still reports 2.
TEST(Transform, ScaleIsTheLengthOfTheFirstColumn) {
    EXPECT_FLOAT_EQ(Transform::from_scale(1.5f, 9).scale(), 1.5f);
    EXPECT_NEAR(Transform::from_rotate(30).pre_scale(2, 2).scale(), 2.0f, 1e-6);
}

TEST(Transform, InvertsOnlyWhatCanBeUndone) {
    const Transform t =
        Transform::from_rotate_at(33, 5, 7).pre_scale(2, 0.5f).post_concat(Transform::from_translate(3, 4));
    const auto inv = t.invert();
    ASSERT_TRUE(inv);
    expect_point(inv->map(t.map({11, -3})), {11, -3}, "round trip");

    // The last case has sx·sy − kx·ky = 1·4 − 2·2 = 0. The others are a zero scale or a non-finite
    // entry, and each must be reported as not invertible.
    const Transform cases[] = {Transform::from_scale(0, 1), Transform::from_scale(1, 0),
                               Transform::from_translate(NAN, 0), Transform::from_scale(INFINITY, 1),
                               Transform{1, 2, 2, 4, 0, 0}};
    for (const auto& c : cases) EXPECT_FALSE(c.is_invertible()) << c.sx << " " << c.ky << " " << c.kx << " " << c.sy;
}
