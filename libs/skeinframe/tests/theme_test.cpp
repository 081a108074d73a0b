/*
 * Checks that theme::with installs a palette only while one call runs, passes back the call's
 * result, and restores the previous palette after a nested call, after an exception and on other
 * threads. It also checks that the close glyph's arms scale with its box and that the glyph takes
 * its colours from the current palette. Drawn pixels are read back from canvases scaled to a finer
 * physical grid.
 */
#include "skeinframe/theme.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <thread>

#include "skeinframe_core_testing/widget_test_support.hpp"

namespace {

using namespace skeinframe;
using namespace skeinframe::widget_test;

// Each red value gives a palette that differs from the default one and from the others, so the
// equality checks show which palette is installed.
Theme tinted(std::uint8_t red) {
    Theme t;
    t.background = {red, 0, 0, 255};
    return t;
}

TEST(Theme, WithInstallsAThemeForTheCallAndPutsThePreviousOneBack) {
    EXPECT_EQ(theme::current(), Theme{}) << "the default palette before anything is installed";
    const Theme outer = tinted(1), inner = tinted(2);
    const int answer = theme::with(outer, [&] {
        EXPECT_EQ(theme::current(), outer);
        theme::with(inner, [&] { EXPECT_EQ(theme::active(), inner); });
        EXPECT_EQ(theme::current(), outer) << "the nested call put the outer theme back";
        return 7;
    });
    EXPECT_EQ(answer, 7);
    EXPECT_EQ(theme::current(), Theme{});
}

TEST(Theme, AnUnwindingCallStillPutsThePreviousThemeBack) {
    EXPECT_THROW(theme::with(tinted(3), [] { throw std::runtime_error("draw failed"); }), std::runtime_error);
    EXPECT_EQ(theme::current(), Theme{});
}

TEST(Theme, EachThreadHasItsOwnCurrentTheme) {
    theme::with(tinted(4), [] {
        Theme seen = tinted(9);
        // The new thread writes seen, and join finishes before the check reads it.
        std::thread([&] { seen = theme::current(); }).join();
        EXPECT_EQ(seen, Theme{}) << "a fresh thread starts with the default palette";
    });
}

// The inked columns of a drawing, in pixels: first and last.
std::pair<int, int> inked_columns(const Pixmap& p) {
    // Both values stay -1 when no pixel has any alpha.
    int first = -1, last = -1;
    for (std::uint32_t x = 0; x < p.width(); ++x)
        for (std::uint32_t y = 0; y < p.height(); ++y)
            if (p.rgba_at(x, y).a > 0) {
                if (first < 0) first = int(x);
                last = int(x);
            }
    return {first, last};
}

TEST(ThemeClose, TheArmsReachAFifthOfTheShorterSideButAtLeastTwoAndAHalfUnits) {
    struct Case {
        Rect rect;
        float arm;
    };
    // The arms come to 20 / 5 = 4, then 10 / 5 = 2 raised to 2.5, and for 40 × 30 the shorter side
    // gives 30 / 5 = 6.
    const Case cases[] = {{{0, 0, 20, 20}, 4.0f}, {{0, 0, 10, 10}, 2.5f}, {{0, 0, 40, 30}, 6.0f}};
    constexpr float scale = 8;  // a fine grid, so the ink's extent shows the arm to an eighth of a unit
    for (const Case& c : cases) {
        Pixmap p = canvas(c.rect.w, c.rect.h, scale);
        theme::draw_close(p, c.rect, false, Transform::from_scale(scale, scale));
        // The stroke's round caps reach half its width (0.7) beyond each arm's end.
        const float cx = c.rect.w / 2;
        const auto [first, last] = inked_columns(p);
        EXPECT_NEAR(static_cast<float>(first) / scale, cx - c.arm - 0.7f, 0.25f) << c.rect;
        // last is the index of the final inked column, so the ink's right edge is at last + 1. In
        // the 20 × 20 case the ink spans about 5.3 to 14.7 units.
        EXPECT_NEAR(static_cast<float>(last + 1) / scale, cx + c.arm + 0.7f, 0.25f) << c.rect;
    }
}

TEST(ThemeClose, IdleInMutedAndHotInTextOverTheHoverBackdrop) {
    Theme t;
    t.muted = {0, 0, 255, 255};
    t.text = {0, 255, 0, 255};
    t.hover = {255, 0, 0, 255};
    const Rect rect{0, 0, 20, 20};
    theme::with(t, [&] {
        for (const bool hot : {false, true}) {
            Pixmap p = canvas(20, 20, 4);
            theme::draw_close(p, rect, hot, Transform::from_scale(4, 4));
            EXPECT_TRUE(is(at(p, 10, 10, 4), hot ? t.text.colour() : t.muted.colour())) << "hot " << hot;
            // Two units in from the left lies beyond the arms, which end 4 + 0.7 units from the
            // centre at 10. So it shows only the backdrop: the hover colour when hot, nothing when
            // idle.
            const Rgba8 corner = at(p, 2, 10, 4);
            EXPECT_TRUE(hot ? is(corner, t.hover.colour()) : corner == Rgba8{}) << "hot " << hot;
        }
    });
}

}  // namespace
