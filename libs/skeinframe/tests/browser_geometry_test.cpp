/*
 * Checks the pure layout of the preset browser: the width of its places column, the rectangles of
 * its parts for the product's browser, which list row lies under a pointer, how footer buttons
 * pack and shrink, the span of a row's more button, where row menus open, and the small rectangle
 * helpers. Each expected rectangle is traced from the outer rectangle given to Geometry, so a
 * changed inset or margin shows up here as a changed number.
 */
#include "skeinframe/browser_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace skeinframe;
using namespace skeinframe::browser;

// A pointer at no number must map to no row and to a clamped menu rather than to an undefined
// position.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The cases reach both bounds and one value between: 250 gives 100, 520 and 900 give 170, 400
// gives 144.
TEST(BrowserGeometry, ThePlacesColumnIsAThirdOfTheWidthBetween100And170) {
    struct Case {
        float w, pw;
    };
    for (const Case c : {Case{520, 170}, Case{250, 100}, Case{400, 144}, Case{900, 170}}) {
        // The extra parentheses keep the braced initialiser's commas from splitting the macro's
        // arguments.
        EXPECT_FLOAT_EQ((Geometry{{0, 0, c.w, 300}}.places_width()), c.pw) << c.w;
    }
}

TEST(BrowserGeometry, PartsLieWhereTheLayoutPutsThem) {
    // The product's browser: 520 × 134 at (385, 8), pw = 170.
    const Geometry g{{385, 8, 520, 134}};
    struct Case {
        const char* what;
        Rect got, want;
    };
    // Traced from (385, 8, 520, 134): the close square ends at 385 + 520 − 1 = 904 with its glyph
    // inset 4; the places column starts 4 in and 27 down at (389, 35), and the presets begin 4
    // after its 170; rows are 18 high, 1 in and 3 down, so place row 2 scrolled by 5 sits at 38 +
    // 36 − 5 = 69; the opaque area is the rectangle shrunk by 3.
    const Case cases[] = {
        {"close hit square", g.close_hit(), {878, 9, 26, 26}},
        {"close glyph", g.close_glyph(), {882, 13, 18, 18}},
        {"search field", g.search(), {390, 13, 484, 18}},
        {"places column", g.places(), {389, 35, 170, 78}},
        {"preset column", g.presets(), {563, 35, 338, 78}},
        {"place row 2 scrolled by 5", g.place_row(2, 5), {390, 69, 168, 18}},
        {"preset row 0", g.preset_row(0, 0), {564, 38, 336, 18}},
        {"status line before a button at 700", g.status(700), {386, 113, 310, 28}},
        {"opaque area", *g.opaque(), {388, 11, 514, 128}},
        {"rows area of the places", rows_area(g.places()), {390, 38, 168, 72}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    // Shrinking by 3 on each side leaves nothing of a side of 6, so either thin axis gives no
    // opaque area.
    EXPECT_EQ((Geometry{{0, 0, 6, 100}}.opaque()), std::nullopt);
    EXPECT_EQ((Geometry{{0, 0, 100, 6}}.opaque()), std::nullopt);
}

TEST(BrowserGeometry, TheRowUnderThePointerCountsOnlyInsideTheRowsAreaAndBelowTheRowCount) {
    const Geometry g{{10, 20, 520, 320}};
    const Rect list = g.places();  // rows area from y 50 to 311, x 15 to 183
    struct Case {
        const char* what;
        Point p;
        float scroll;
        std::size_t n;
        std::optional<std::size_t> row;
    };
    // A row is (y − 50 + scroll) / 18 rounded down: y 68 gives 1, y 104 gives 3, which is not
    // below n = 3, and scroll 54 at the top gives 3.
    const Case cases[] = {
        {"first row's top", {20, 50}, 0, 3, 0},
        {"just above the rows area", {20, 49.9f}, 0, 3, std::nullopt},
        {"second row", {20, 68}, 0, 3, 1},
        {"past the last row", {20, 104}, 0, 3, std::nullopt},
        {"scrolled: row 3 at the top", {20, 50}, 54, 10, 3},
        {"left of the rows area", {14.9f, 60}, 0, 3, std::nullopt},
        {"the rows area's right edge is outside", {183, 60}, 0, 3, std::nullopt},
        {"a NaN pointer", {NaN, NaN}, 0, 3, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(g.row_at(list, c.scroll, c.n, c.p), c.row) << c.what;
}

TEST(BrowserGeometry, FooterButtonsPackAgainstTheRightEdgeAndShrinkTogether) {
    const float natural[] = {50, 40, 60};  // slots 54, 44, 64: 162 in all
    {
        // Slots are the natural widths plus 4, packed leftwards from the right edge 10 + 520 − 1 =
        // 529; every button's y is the bottom 340 less 25.
        const Geometry g{{10, 20, 520, 320}};
        const std::vector<Rect> b = g.footer(natural);
        ASSERT_EQ(b.size(), 3u);
        EXPECT_EQ(b[2], (Rect{465, 315, 60, 20}));  // round(10 + 520 − 1 − 64)
        EXPECT_EQ(b[1], (Rect{421, 315, 40, 20}));
        EXPECT_EQ(b[0], (Rect{367, 315, 50, 20}));
    }
    {
        // 87 wide: s = 81 / 162 = 0.5.
        const Geometry g{{0, 0, 87, 100}};
        // The right edge is 86 and the buttons sit at 100 − 25 = 75; widths halve with the slots.
        const std::vector<Rect> b = g.footer(natural);
        EXPECT_EQ(b[2], (Rect{54, 75, 30, 20}));  // round(86 − 32)
        EXPECT_EQ(b[1], (Rect{32, 75, 20, 20}));  // round(86 − 54)
        EXPECT_EQ(b[0], (Rect{5, 75, 25, 20}));   // round(86 − 81)
    }
}

TEST(BrowserGeometry, TheMoreButtonSpansTwentyTwoUnitsBeforeTheRowsRightEnd) {
    const Rect row{100, 40, 200, 18};  // right edge 300
    // The span is half-open, from 30 to 8 before the row's right edge: here 270 up to but not
    // including 292.
    EXPECT_FALSE(on_more(row, 269.9f));
    EXPECT_TRUE(on_more(row, 270));
    EXPECT_TRUE(on_more(row, 291.9f));
    EXPECT_FALSE(on_more(row, 292));
    EXPECT_EQ(more_centre(row), (Point{281, 49}));
}

TEST(BrowserGeometry, MenusOpenBelowTheRightOfThePointerAndStayTwoInsideTheEditor) {
    const Size bounds{900, 600};
    struct Case {
        const char* what;
        Point anchor;
        float hm;
        Rect want;
    };
    // Menus are 150 wide and kept 2 inside 900 × 600: 538 + 60 = 598 still fits, 539 flips above
    // to 479, x 800 is pulled back to 898 − 150 = 748, and a menu taller than the room is pinned
    // at 2. A NaN pointer lands at the right clamp and the top margin.
    const Case cases[] = {
        {"room below and right", {100, 200}, 60, {100, 200, 150, 60}},
        {"exactly fitting the bottom margin", {100, 538}, 60, {100, 538, 150, 60}},
        {"near the bottom: above the pointer", {100, 539}, 60, {100, 479, 150, 60}},
        {"near the right: shifted left", {800, 200}, 42, {748, 200, 150, 42}},
        {"near the left and top: never above or left of 2", {0, 30}, 600, {2, 2, 150, 600}},
        {"a pointer at no number", {NaN, NaN}, 42, {748, 2, 150, 42}},
    };
    for (const Case& c : cases) EXPECT_EQ(menu_at(c.anchor, c.hm, bounds), c.want) << c.what;
}

TEST(BrowserGeometry, IntersectionsAndGrowth) {
    EXPECT_EQ(intersection({0, 0, 10, 10}, {5, -5, 10, 10}), (Rect{5, 0, 5, 5}));
    // Disjoint rectangles only promise an empty width or height, not a particular position.
    const Rect apart = intersection({0, 0, 10, 10}, {20, 0, 10, 10});
    EXPECT_TRUE(apart.w == 0 || apart.h == 0);
    EXPECT_EQ(grown({10, 10, 5, 5}, 2), (Rect{8, 8, 9, 9}));
    EXPECT_TRUE(contains({0, 0, 10, 10}, {0, 0}));
    // contains is half-open: the right edge x = 10 lies outside.
    EXPECT_FALSE(contains({0, 0, 10, 10}, {10, 5}));
}

}  // namespace
