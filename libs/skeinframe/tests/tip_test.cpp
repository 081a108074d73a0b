/*
 * Checks where a tooltip sits relative to its anchor rect inside the panel bounds, and how its
 * size follows the text measured at the display scale. It also checks where its pen starts and
 * that drawing stays inside its box in the current theme's colours. The expected values come from
 * the shared lettering's size-11 line metrics and text width, plus 6 units of padding left and
 * right and 3 above and below.
 */
#include "skeinframe/tip.hpp"

#include <gtest/gtest.h>

#include "skeinframe/theme.hpp"
#include "skeinframe_core_testing/widget_test_support.hpp"

namespace {

using namespace skeinframe;
using namespace skeinframe::widget_test;

// The knob's centre is 618 + 64 / 2 = 650, and its bottom is 60 + 64 = 124.
constexpr Size PANEL{1290, 150};
constexpr Rect BIT_DEPTH{618, 60, 64, 64};

// The line height of the editor's text plus the tooltip's padding: 11.77 + 4.125 + 6.
float tip_height() {
    const LineMetrics m = Lettering::shared().face->line_metrics(11);
    // descent is negative because it lies below the baseline, so subtracting it adds its size.
    return m.ascent - m.descent + 6;
}

float text_width(const std::string& text, float scale) {
    const Lettering l = Lettering::shared();
    // The exclusive borrow of the shared text lasts only until the end of this statement.
    return l.text.borrow_mut()->width(*l.face, text, 11, scale);
}

TEST(Tip, SitsUnderItsControlUnlessThatCrossesThePanelsBottomMargin) {
    struct Case {
        const char* what;
        Rect anchor;
        Size bounds;
        float y;
    };
    // Below the knob the tip would start at 124 + 4 = 128 and run past 150 - 2, so it goes above.
    // On a 200-high panel, 128 fits. Under the anchor ending at 30 the tip starts at 34 and ends
    // exactly 2 units inside. Under the anchor at 5 there is no room below, and above it would
    // start at 5 - 4 - h < 0, so it is pinned 2 units from the top.
    const float h = tip_height();
    const Case cases[] = {
        {"a knob on the 150-high panel: above it, ending 4 units before it", BIT_DEPTH, PANEL, 60 - 4 - h},
        {"the same knob on a taller panel: 4 units below it", BIT_DEPTH, {1290, 200}, 128},
        {"just fitting: its bottom 2 units inside", {100, 10, 20, 20}, {1290, 34 + h + 2}, 34},
        {"no room above either: 2 units from the top", {100, 5, 10, 10}, {300, 30}, 2},
    };
    for (const Case& c : cases) {
        const Tip tip("Bit Depth  4.0 bits", c.anchor, c.bounds, 1, Lettering::shared());
        EXPECT_FLOAT_EQ(tip.rect().y, c.y) << c.what;
        EXPECT_FLOAT_EQ(tip.rect().h, h) << c.what;
    }
}

TEST(Tip, IsCentredOnItsControlAndStaysTwoUnitsInsideTheSides) {
    const std::string text = "Smoothing  100 %";
    const float w = text_width(text, 1) + 12;
    struct Case {
        const char* what;
        Rect anchor;
        float x;
    };
    // Centred on 1280, the tip would overrun 1290 - 2, so its right edge is held there. Centred on
    // 5, its left edge would fall below 2.
    const Case cases[] = {
        {"centred", BIT_DEPTH, 650 - w / 2},
        {"past the right edge", {1270, 60, 20, 20}, PANEL.w - 2 - w},
        {"past the left edge", {0, 60, 10, 10}, 2},
    };
    for (const Case& c : cases) {
        const Tip tip(text, c.anchor, PANEL, 1, Lettering::shared());
        EXPECT_FLOAT_EQ(tip.rect().x, c.x) << c.what;
        EXPECT_FLOAT_EQ(tip.rect().w, w) << c.what;
    }
    const Tip wide(std::string(400, 'W'), BIT_DEPTH, PANEL, 1, Lettering::shared());
    EXPECT_FLOAT_EQ(wide.rect().x, 2) << "wider than the panel: the left margin wins";
}

TEST(Tip, MeasuresItsTextAtTheDisplayScaleAndPutsThePenInsideThePadding) {
    const std::string text = "Gamma  1.00";
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        const Tip tip(text, BIT_DEPTH, PANEL, scale, Lettering::shared());
        EXPECT_FLOAT_EQ(tip.rect().w, text_width(text, scale) + 12) << "scale " << scale;
        const float ascent = Lettering::shared().face->line_metrics(11).ascent;
        EXPECT_EQ(tip.pen(), (Point{tip.rect().x + 6, tip.rect().y + 3 + ascent})) << "scale " << scale;
        EXPECT_EQ(tip.text(), text);
    }
}

TEST(Tip, DrawsOnlyInsideItsBoxInTheCurrentThemesColours) {
    Theme theme;
    theme.background = {10, 20, 200, 255};
    theme.text = {250, 250, 0, 255};
    for (const float scale : {1.0f, 2.0f}) {
        Tip tip("Mix  100 %", {10, 10, 40, 20}, {120, 60}, scale, Lettering::shared());
        Pixmap p = canvas(120, 60, scale);
        theme::with(theme, [&] { tip.draw(p, Transform::from_scale(scale, scale)); });

        const IRect box = tip.rect().to_physical(scale);
        bool outside_clean = true, text_inked = false;
        for (std::uint32_t y = 0; y < p.height(); ++y)
            for (std::uint32_t x = 0; x < p.width(); ++x) {
                const bool inside =
                    std::int64_t(x) >= box.x && x < box.right() && std::int64_t(y) >= box.y && y < box.bottom();
                const Rgba8 px = p.rgba_at(x, y);
                if (!inside && px != Rgba8{}) outside_clean = false;
                // A tolerance of 40 lets a single anti-aliased glyph pixel near the text colour
                // count.
                if (inside && is(px, theme.text.colour(), 40)) text_inked = true;
            }
        EXPECT_TRUE(outside_clean) << "scale " << scale;
        EXPECT_TRUE(text_inked) << "scale " << scale;
        // x + 3 lies inside the 6-unit left padding at mid-height, away from any glyph.
        EXPECT_TRUE(is(at(p, tip.rect().x + 3, tip.rect().y + tip.rect().h / 2, scale), theme.background.colour()))
            << "the padding shows the background, scale " << scale;
    }
}

}  // namespace
