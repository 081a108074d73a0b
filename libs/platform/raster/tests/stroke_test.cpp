#include <gtest/gtest.h>

#include <cmath>

#include "platform_raster/pixmap.hpp"

using namespace skeinframe::raster;

namespace {

// A "V" whose two arms meet at (50.5, 30) at the given angle, opening downwards, stroked with
// the given stroke (10 wide). Returns the coverage of the pixel half way between the bevel's
// outer edge and the miter's tip, where only a miter reaches.
int beyond_the_bevel(float angle_degrees, const Stroke& stroke) {
    const double half = angle_degrees / 2 * M_PI / 180;
    const float dx = float(60 * std::sin(half)), dy = float(60 * std::cos(half));
    PathBuilder b;
    b.move_to(50.5f - dx, 30 + dy);
    b.line_to(50.5f, 30);
    b.line_to(50.5f + dx, 30 + dy);
    const auto path = std::move(b).finish();
    Pixmap pm = std::move(*Pixmap::make(100, 100));
    pm.stroke_path(*path, Paint::colour({1, 1, 1, 1}), stroke, Transform::identity());
    // The bevel's outer edge lies width/2 · sin(half) above the joint, the miter's tip
    // width/2 / sin(half) above it.
    const double hw = stroke.width / 2, bevel = hw * std::sin(half), miter = hw / std::sin(half);
    return pm.rgba_at(50, std::uint32_t(std::lround(30 - (bevel + miter) / 2 - 0.5))).a;
}

}  // namespace

TEST(Stroke, MiterLimitDecidesBetweenMiterAndBevel) {
    // A corner of angle θ has a miter 1 / sin(θ/2) times the width long.
    struct Case {
        float angle;
        float limit;
        bool mitered;
    };
    const Case cases[] = {
        {30, 4, true},                        // ratio 3.86
        {30, 3.5f, false}, {20, 4, false},    // ratio 5.76: beyond our default, within cairo's own default of 10
        {20, 10, true},    {90, 1.5f, true},  // ratio 1.41
        {90, 1.3f, false},
    };
    for (const auto& c : cases) {
        Stroke s;
        s.width = 10;
        s.miter_limit = c.limit;
        const int a = beyond_the_bevel(c.angle, s);
        if (c.mitered) EXPECT_GT(a, 200) << c.angle << " degrees, limit " << c.limit;
        else EXPECT_EQ(a, 0) << c.angle << " degrees, limit " << c.limit;
    }
}

TEST(Stroke, DefaultMiterLimitIsFourOnEveryStroke) {
    Stroke s;
    s.width = 10;
    EXPECT_EQ(s.miter_limit, 4);
    EXPECT_GT(beyond_the_bevel(30, s), 200);
    EXPECT_EQ(beyond_the_bevel(20, s), 0);
}

TEST(Stroke, CapsAndWidthUnderATransform) {
    PathBuilder b;
    b.move_to(10, 10);
    b.line_to(20, 10);
    const auto line = std::move(b).finish();
    struct Case {
        LineCap cap;
        int lo, hi;  // coverage of pixel (8, 9), just beyond the start
    };
    for (const Case& c : {Case{LineCap::Butt, 0, 0}, Case{LineCap::Square, 255, 255}, Case{LineCap::Round, 150, 254}}) {
        Pixmap pm = std::move(*Pixmap::make(40, 40));
        Stroke s;
        s.width = 4;
        s.cap = c.cap;
        pm.stroke_path(*line, Paint::colour({1, 1, 1, 1}), s, Transform::identity());
        const int a = pm.rgba_at(8, 9).a;
        EXPECT_TRUE(a >= c.lo && a <= c.hi) << "cap " << int(c.cap) << ": " << a;
    }
    // At scale 2 the 4-unit width covers 8 pixels: rows 16..23.
    Pixmap pm = std::move(*Pixmap::make(60, 40));
    pm.stroke_path(*line, Paint::colour({1, 1, 1, 1}), Stroke{4, 4, LineCap::Butt, LineJoin::Miter},
                   Transform::from_scale(2, 2));
    EXPECT_EQ(pm.rgba_at(30, 15).a, 0);
    EXPECT_EQ(pm.rgba_at(30, 16).a, 255);
    EXPECT_EQ(pm.rgba_at(30, 23).a, 255);
    EXPECT_EQ(pm.rgba_at(30, 24).a, 0);
}

TEST(Stroke, WidthThatIsNotPositiveDrawsNothing) {
    PathBuilder b;
    b.move_to(0, 5);
    b.line_to(10, 5);
    const auto line = std::move(b).finish();
    for (float w : {0.0f, -1.0f, NAN, INFINITY}) {
        Pixmap pm = std::move(*Pixmap::make(10, 10));
        pm.stroke_path(*line, Paint::colour({1, 1, 1, 1}), Stroke{w}, Transform::identity());
        EXPECT_EQ(pm.rgba_at(5, 5).a, 0) << "width " << w;
        pm.fill_rect(0, 0, 10, 10, Paint::colour({1, 0, 0, 1}), Transform::identity());
        EXPECT_EQ(pm.rgba_at(5, 5), (Rgba8{255, 0, 0, 255})) << "the pixmap still draws after width " << w;
    }
}
