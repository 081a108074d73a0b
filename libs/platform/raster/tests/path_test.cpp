/*
 * Tests PathBuilder and Path by checking which builder scripts finish() accepts, what verbs,
 * points and bounds an accepted path holds, and how it fills when rasterised. Each test drives a
 * PathBuilder through move_to, line_to, quad_to, close, push_rect or push_circle, then consumes it
 * with std::move(b).finish(). Accepted paths are filled with fill_path into a blank pixmap under a
 * transform. The result is read back as the alpha of single pixels: 0 means untouched and 255
 * means fully covered.
 */
#include "platform_raster/path.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform_raster/pixmap.hpp"

using namespace skeinframe::raster;

namespace {

// Dereferences make's result without checking, so it is only called with sizes make accepts; the
// pixmap tests expect the new pixmap to start fully transparent.
Pixmap blank(std::uint32_t w, std::uint32_t h) { return std::move(*Pixmap::make(w, h)); }

// Opaque white over a transparent pixmap leaves each pixel's alpha equal to its coverage, which is
// what the fill tests compare.
const Paint WHITE = Paint::colour({1, 1, 1, 1});

}  // namespace

// The test expects finish() to refuse a path when nothing would be drawn or any coordinate is not
// finite, even in a move that a later move replaces. In the overflow case the width from -3e38 to
// 3e38 is 6e38, beyond the largest float. A zero-height line and a trailing lone move are still
// accepted.
TEST(PathBuilder, RefusesPathsThatCannotBeDrawn) {
    struct Case {
        const char* what;
        std::function<void(PathBuilder&)> build;
        bool accepted;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing", [](PathBuilder&) {}, false},
        {"moves only", [](PathBuilder& b) { b.move_to(1, 1); b.move_to(5, 5); }, false},
        {"move and close", [](PathBuilder& b) { b.move_to(1, 1); b.close(); }, false},
        {"all points coincide", [](PathBuilder& b) { b.move_to(3, 3); b.line_to(3, 3); b.quad_to(3, 3, 3, 3); }, false},
        {"NaN end point", [](PathBuilder& b) { b.move_to(0, 0); b.line_to(NAN, 5); }, false},
        {"infinite control point", [](PathBuilder& b) { b.move_to(0, 0); b.quad_to(INFINITY, 0, 5, 5); }, false},
        {"NaN in a move", [](PathBuilder& b) { b.move_to(NAN, 0); b.move_to(0, 0); b.line_to(5, 5); }, false},
        {"NaN circle radius", [](PathBuilder& b) { b.push_circle(5, 5, NAN); }, false},
        {"zero circle only", [](PathBuilder& b) { b.push_circle(5, 5, 0); }, false},
        {"empty rectangle only", [](PathBuilder& b) { b.push_rect(0, 0, 0, 10); }, false},
        {"extent overflows", [](PathBuilder& b) { b.move_to(-3e38f, 0); b.line_to(3e38f, 0); }, false},
        {"a line", [](PathBuilder& b) { b.move_to(0, 0); b.line_to(5, 0); }, true},
        {"a horizontal line (zero height)", [](PathBuilder& b) { b.move_to(0, 2); b.line_to(9, 2); }, true},
        {"a circle", [](PathBuilder& b) { b.push_circle(5, 5, 2); }, true},
        {"line with a trailing move", [](PathBuilder& b) { b.move_to(0, 0); b.line_to(5, 5); b.move_to(7, 7); }, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        PathBuilder b;
        c.build(b);
        // finish() is called on an rvalue, so the builder is used up; the message names the
        // failing case.
        EXPECT_EQ(std::move(b).finish().has_value(), c.accepted) << c.what;
    }
}

// The test expects zero or negative sizes, zero or negative radii, and non-finite coordinates to
// give an empty result rather than a path.
TEST(PathBuilder, ShapeHelpersRefuseEmptyOrNonFiniteShapes) {
    EXPECT_TRUE(Path::rect(0, 0, 1, 1));
    EXPECT_FALSE(Path::rect(0, 0, 0, 1));
    EXPECT_FALSE(Path::rect(0, 0, 1, -1));
    EXPECT_FALSE(Path::rect(NAN, 0, 1, 1));
    EXPECT_TRUE(Path::circle(0, 0, 0.1f));
    EXPECT_FALSE(Path::circle(0, 0, 0));
    EXPECT_FALSE(Path::circle(0, 0, -1));
    EXPECT_FALSE(Path::circle(0, INFINITY, 1));
}

// The test expects a segment after close() to start a new contour with an implicit Move at (1, 2).
// The points run Move (1,2) at 0, Line (5,2) at 1 and Line (5,6) at 2. Close adds no point, so the
// implicit Move is at index 3 and (9,9) at index 4. The bounds are then x 1..9, y 2..9.
TEST(PathBuilder, SegmentsAfterCloseStartWhereTheContourBegan) {
    PathBuilder b;
    b.move_to(1, 2);
    b.line_to(5, 2);
    b.line_to(5, 6);
    b.close();
    b.line_to(9, 9);
    const auto p = std::move(b).finish();
    ASSERT_TRUE(p);
    using V = Path::Verb;
    EXPECT_EQ(p->verbs(), (std::vector<V>{V::Move, V::Line, V::Line, V::Close, V::Move, V::Line}));
    EXPECT_EQ(p->points()[3], (PointF{1, 2}));
    EXPECT_EQ(p->bounds(), (Bounds{1, 2, 9, 9}));
}

TEST(PathBuilder, QuadraticCurveReachesItsTrueApex) {
    // B(t) from (10, 50) through control (50, -30) to (90, 50): the apex B(0.5) is (50, 10).
    // Using the control point as a cubic's two controls would put it at y = -10.
    PathBuilder b;
    b.move_to(10, 50);
    b.quad_to(50, -30, 90, 50);
    b.close();
    const auto path = std::move(b).finish();
    ASSERT_TRUE(path);
    Pixmap pm = blank(100, 60);
    pm.fill_path(*path, WHITE, FillRule::Winding, Transform::identity());
    // Pixel row 8 spans y 8..9, fully above the apex at y 10; row 11 spans 11..12, fully under it,
    // since the curve is flat at its apex.
    EXPECT_EQ(pm.rgba_at(50, 8).a, 0) << "above the apex";
    EXPECT_EQ(pm.rgba_at(50, 11).a, 255) << "just below the apex";
    // At t = 0.25 the curve is at (30, 20): check both sides there too.
    EXPECT_EQ(pm.rgba_at(30, 18).a, 0);
    EXPECT_EQ(pm.rgba_at(30, 21).a, 255);
}

// Fills the same closed quadratic twice, once through quad_to and once as 2000 straight segments
// sampled from the curve, and requires their coverage to agree everywhere.
TEST(PathBuilder, QuadraticCurveMatchesAFinePolyline) {
    auto draw = [](bool polyline, const Transform& t) {
        PathBuilder b;
        b.move_to(4, 60);
        if (polyline) {
            for (int i = 1; i <= 2000; ++i) {
                const double s = i / 2000.0, u = 1 - s;
                // B(s) = u²·P0 + 2us·P1 + s²·P2 with P0 (4,60), P1 (70,2), P2 (60,44), evaluated
                // in double and then narrowed; at s = 1 it lands exactly on P2.
                b.line_to(float(u * u * 4 + 2 * u * s * 70 + s * s * 60),
                          float(u * u * 60 + 2 * u * s * 2 + s * s * 44));
            }
        } else {
            b.quad_to(70, 2, 60, 44);
        }
        b.close();
        Pixmap pm = blank(96, 96);
        // finish() is expected to succeed for this non-degenerate shape, so its result is
        // dereferenced directly.
        pm.fill_path(*std::move(b).finish(), WHITE, FillRule::Winding, t);
        return pm;
    };
    // The second transform rotates 20 degrees about (40, 40) after scaling by 1.25, so flattening
    // is also checked off the identity and at a scale other than 1.
    for (const Transform& t : {Transform::identity(), Transform::from_rotate_at(20, 40, 40).pre_scale(1.25f, 1.25f)}) {
        const Pixmap q = draw(false, t), l = draw(true, t);
        // worst is the largest per-pixel alpha difference between the two fills.
        int worst = 0;
        for (std::uint32_t y = 0; y < 96; ++y)
            for (std::uint32_t x = 0; x < 96; ++x)
                worst = std::max(worst, std::abs(q.rgba_at(x, y).a - l.rgba_at(x, y).a));
        // cairo flattens curves to within a tenth of a pixel: 26 out of 255 of coverage.
        EXPECT_LE(worst, 26) << "quadratic and polyline coverage differ (scale " << t.scale() << ")";
    }
}

// Samples inside at radius 8.5, truncated to a pixel, and outside at radius 11.5 from the
// pixel-centre origin 19.5, rounded. At 0 degrees that gives inside pixel (28, 20) and outside
// pixel (31, 20), wholly beyond the edge at x = 30.
TEST(PathBuilder, CircleCoversItsDisc) {
    const auto c = Path::circle(20, 20, 10);
    ASSERT_TRUE(c);
    Pixmap pm = blank(40, 40);
    pm.fill_path(*c, WHITE, FillRule::Winding, Transform::identity());
    for (int deg = 0; deg < 360; deg += 15) {
        const double r = deg * M_PI / 180;
        const auto in_x = std::uint32_t(20 + 8.5 * std::cos(r)), in_y = std::uint32_t(20 + 8.5 * std::sin(r));
        const auto out_x = std::uint32_t(std::lround(19.5 + 11.5 * std::cos(r)));
        const auto out_y = std::uint32_t(std::lround(19.5 + 11.5 * std::sin(r)));
        EXPECT_EQ(pm.rgba_at(in_x, in_y).a, 255) << "inside at " << deg;
        EXPECT_EQ(pm.rgba_at(out_x, out_y).a, 0) << "outside at " << deg;
    }
    EXPECT_EQ(c->bounds(), (Bounds{10, 10, 30, 30}));
}

// Both rectangles wind the same way, so the inner square has winding count 2. The winding rule
// fills it; even-odd leaves it empty. Pixel (2, 2) lies only in the outer square with count 1, so
// even-odd fills it.
TEST(PathBuilder, FillRulesTellNestedContoursApart) {
    PathBuilder b;
    b.push_rect(0, 0, 20, 20);
    b.push_rect(5, 5, 10, 10);  // same direction: inside both under the winding rule
    const auto p = std::move(b).finish();
    ASSERT_TRUE(p);
    Pixmap winding = blank(20, 20), even_odd = blank(20, 20);
    winding.fill_path(*p, WHITE, FillRule::Winding, Transform::identity());
    even_odd.fill_path(*p, WHITE, FillRule::EvenOdd, Transform::identity());
    EXPECT_EQ(winding.rgba_at(10, 10).a, 255);
    EXPECT_EQ(even_odd.rgba_at(10, 10).a, 0);
    EXPECT_EQ(even_odd.rgba_at(2, 2).a, 255);
}
