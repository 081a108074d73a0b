/*
 * Checks the geometry records. Rect::to_physical turns a logical float rectangle into a pixel
 * IRect at a display scale, and must never overflow. Rect::contains is tested at its edges and
 * with NaN. IRect intersect, intersects and union_with are tested near the 32-bit limits.
 * Point::distance and Vec2::length are tested at extreme magnitudes, and each record's stream text
 * is checked. Every table case runs through one loop that prints the failing input, so a new case
 * needs only a new row.
 */
#include "skeinframe_core/rect.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

using namespace skeinframe;

namespace {
// Limits of the pixel types, used to state the saturated results; U_MAX equals I_MAX minus I_MIN,
// the widest span an IRect can report.
constexpr std::int32_t I_MIN = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t I_MAX = std::numeric_limits<std::int32_t>::max();
constexpr std::uint32_t U_MAX = std::numeric_limits<std::uint32_t>::max();
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Renders any value through its operator<<, so the debug text can be compared as a plain string.
template <class T>
std::string text(const T& v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

// The pixel box must cover every touched pixel: left and top are floored, right and bottom are
// ceiled, and the size is the difference. For {218, 60, 64, 64} at 0.75, left 163.5 floors to 163
// and right 282 × 0.75 = 211.5 ceils to 212, so the width is 49; top 45 and bottom 93 are exact,
// so the height is 48.
TEST(Rect, ToPhysicalFloorsTheTopLeftAndCeilsTheBottomRight) {
    struct Case {
        Rect r;
        float scale;
        IRect want;
    };
    const Case cases[] = {
        {{10.2f, 0, 0.5f, 1}, 1, {10, 0, 1, 1}},
        {{0, 0, 3, 3}, 1.5f, {0, 0, 5, 5}},
        {{5, 5, -2, 3}, 1, {5, 5, 0, 3}},  // a negative width gives width 0
        {{1, 1, 3, 3}, 0.75f, {0, 0, 3, 3}},
        {{218, 60, 64, 64}, 0.75f, {163, 45, 49, 48}},
        {{218, 60, 64, 64}, 1, {218, 60, 64, 64}},
        {{218, 60, 64, 64}, 1.25f, {272, 75, 81, 80}},
        {{833, 45, 150, 74}, 1.5f, {1249, 67, 226, 112}},
        {{10.2f, 0.3f, 0.5f, 1}, 2, {20, 0, 2, 3}},
        {{0.1f, 0.1f, 0.1f, 0.1f}, 1.25f, {0, 0, 1, 1}},
        {{-1.5f, -0.5f, 1, 1}, 1, {-2, -1, 2, 2}},
        {{3, 3, 0, 0}, 2, {6, 6, 0, 0}},
        {{0, 0, 1290, 150}, 2, {0, 0, 2580, 300}},
    };
    // The failure message streams the Rect, so it also depends on Rect's operator<<.
    for (const auto& c : cases) EXPECT_EQ(c.r.to_physical(c.scale), c.want) << c.r << " at scale " << c.scale;
}

// In these cases NaN edges become 0 and infinite or out-of-range edges clamp to the int32 limits.
// The size is the difference of the clamped edges. For "huge scale" both edges clamp to I_MAX, so
// the size is 0; for "NaN corner" the right edge NaN + 5 also becomes 0.
TEST(Rect, ToPhysicalSaturatesWithoutOverflow) {
    struct Case {
        const char* what;
        Rect r;
        float scale;
        IRect want;
    };
    const Case cases[] = {
        // From the most negative to the most positive edge: 2^32 - 1, which 32-bit arithmetic cannot hold.
        {"whole range", {-3e9f, 0, 6e9f, 1}, 1, {I_MIN, 0, U_MAX, 1}},
        {"infinite width", {0, 0, INF, 1}, 1, {0, 0, std::uint32_t(I_MAX), 1}},
        {"minus infinity", {-INF, 0, 1, 1}, 1, {I_MIN, 0, 0, 1}},
        {"NaN corner", {NaN, 0, 5, 5}, 1, {0, 0, 0, 5}},
        {"NaN scale", {1, 2, 3, 4}, NaN, {0, 0, 0, 0}},
        {"huge scale", {1, 1, 1, 1}, 1e30f, {I_MAX, I_MAX, 0, 0}},
        {"beyond both ends", {-1e10f, -1e10f, 3e10f, 3e10f}, 1, {I_MIN, I_MIN, U_MAX, U_MAX}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.r.to_physical(c.scale), c.want) << c.what;
}

// The inside is half-open, x in [10, 40) and y in [20, 60), so rectangles sharing an edge never
// both hold a point.
TEST(Rect, HoldsItsLeftAndTopEdgesButNotItsRightAndBottomOnes) {
    constexpr Rect r{10, 20, 30, 40};
    struct Case {
        Point p;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},     {{39.99f, 59.99f}, true}, {{40, 30}, false},  {{20, 60}, false},
        {{9.99f, 30}, false}, {{20, 19.99f}, false},    {{NaN, 30}, false}, {{20, NaN}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
    EXPECT_FALSE((Rect{10, 20, 0, 40}.contains({10, 30}))) << "an empty rectangle holds nothing";
    // A NaN origin fails every comparison, so nothing is inside.
    EXPECT_FALSE((Rect{NaN, 20, 30, 40}.contains({10, 30})));
}

// Rectangles that only share an edge or corner, or where one is empty, have no common area and
// yield nullopt. For "edges past 2^31", a reaches far beyond I_MAX and b spans I_MAX - 5 to I_MAX
// + 5, so the overlap runs from I_MAX - 1 to I_MAX + 5, a width of 6.
TEST(IRect, IntersectionNeedsASharedArea) {
    struct Case {
        const char* what;
        IRect a, b;
        std::optional<IRect> want;
    };
    const Case cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, IRect{5, 5, 5, 5}},
        {"contained", {0, 0, 10, 10}, {2, 3, 4, 5}, IRect{2, 3, 4, 5}},
        {"shared right edge", {0, 0, 10, 10}, {10, 0, 5, 5}, std::nullopt},
        {"shared bottom edge", {0, 0, 10, 10}, {0, 10, 5, 5}, std::nullopt},
        {"touching corners", {0, 0, 10, 10}, {10, 10, 5, 5}, std::nullopt},
        {"empty inside", {0, 0, 10, 10}, {5, 5, 0, 3}, std::nullopt},
        {"apart", {0, 0, 1, 1}, {-5, -5, 2, 2}, std::nullopt},
        // Right edges beyond 32 bits: a 32-bit sum would wrap and miss the overlap.
        {"edges past 2^31", {I_MAX - 1, 0, U_MAX, 1}, {I_MAX - 5, 0, 10, 1}, IRect{I_MAX - 1, 0, 6, 1}},
        {"whole range", {I_MIN, 0, U_MAX, 1}, {I_MAX - 1, 0, 1, 1}, IRect{I_MAX - 1, 0, 1, 1}},
    };
    // Each case is checked in both orders, and intersects must agree with whether intersect
    // returns a value.
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.intersects(c.b), c.want.has_value()) << c.what;
        EXPECT_EQ(c.b.intersects(c.a), c.want.has_value()) << c.what << " (swapped)";
        EXPECT_EQ(c.a.intersect(c.b), c.want) << c.what;
        EXPECT_EQ(c.b.intersect(c.a), c.want) << c.what << " (swapped)";
    }
}

// An operand with zero width or height is ignored wherever it lies. In the last case the bounding
// box runs from I_MIN to I_MAX + 99, wider than U_MAX, so its width saturates.
TEST(IRect, UnionIsTheBoundingBoxOfTheNonEmpty) {
    struct Case {
        const char* what;
        IRect a, b, want;
    };
    const Case cases[] = {
        {"empty at the origin", {0, 0, 0, 0}, {5, 5, 2, 2}, {5, 5, 2, 2}},
        {"empty far away", {100, -100, 0, 50}, {5, 5, 2, 2}, {5, 5, 2, 2}},
        {"empty with a width", {-9, 3, 7, 0}, {5, 5, 2, 2}, {5, 5, 2, 2}},
        {"apart", {0, 0, 2, 2}, {10, 10, 2, 2}, {0, 0, 12, 12}},
        {"nested", {0, 0, 10, 10}, {2, 2, 2, 2}, {0, 0, 10, 10}},
        {"whole range", {I_MIN, 0, 1, 1}, {I_MAX - 1, 0, 1, 1}, {I_MIN, 0, U_MAX, 1}},
        {"wider than 32 bits saturates", {I_MIN, 0, 10, 1}, {I_MAX - 1, 0, 100, 1}, {I_MIN, 0, U_MAX, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.union_with(c.b), c.want) << c.what;
        EXPECT_EQ(c.b.union_with(c.a), c.want) << c.what << " (swapped)";
    }
}

// At 1e30, squaring a component overflows float to infinity, so the expected 1.414e30 holds only
// if length is computed without forming that square.
TEST(Geometry, DistanceAndLengthDoNotOverflowOnTheWay) {
    EXPECT_FLOAT_EQ((Point{0, 0}).distance({3, 4}), 5);
    EXPECT_FLOAT_EQ((Point{1, 1}).distance({-2, -3}), 5);
    EXPECT_FLOAT_EQ((Vec2{3, -4}).length(), 5);
    EXPECT_FLOAT_EQ((Vec2{1e30f, 1e30f}).length(), 1.41421356e30f);
}

TEST(Geometry, DebugTextsNameTheRecordAndFields) {
    EXPECT_EQ(text(Rect{10.2f, 0, 0.5f, -1}), "Rect { x: 10.2, y: 0, w: 0.5, h: -1 }");
    EXPECT_EQ(text(IRect{-1, 0, 3, 4}), "IRect { x: -1, y: 0, w: 3, h: 4 }");
}
