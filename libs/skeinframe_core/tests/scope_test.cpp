// The oscilloscope trace and the trigger that steadies its window.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "skeinframe_core/scope.hpp"
#include "skeinframe_core/scope_trigger.hpp"
#include "skeinframe_core_testing/widget_test_support.hpp"

namespace skeinframe {
namespace {

using namespace widget_test;

// A 100 × 40 scope at (2, 0): mid height 20; a trace 2 units wide ends 1 unit in from each side.
constexpr Rect SCOPE{2, 0, 100, 40};

// Replaces the scope's shared sample buffer through a mutable borrow, then draws. The canvas
// reaches 2 units past the scope's right edge, so a stroke that spills right is visible to
// clear_outside.
Pixmap drawn_scope(Scope& scope, std::vector<float> samples, float scale) {
    *scope.samples.borrow_mut() = std::move(samples);
    Pixmap p = canvas(SCOPE.x + SCOPE.w + 2, SCOPE.h, scale);
    scope.draw(p, SCOPE, Transform::from_scale(scale, scale), {});
    return p;
}

// True when nothing is drawn outside the scope's rectangle.
bool clear_outside(const Pixmap& p, float scale) {
    // Only columns outside the scope are checked; the scope spans the full canvas height. The
    // edges are compared as 64-bit values.
    const IRect r = SCOPE.to_physical(scale);
    for (std::uint32_t y = 0; y < p.height(); ++y)
        for (std::uint32_t x = 0; x < p.width(); ++x)
            if ((std::int64_t(x) < r.x || std::int64_t(x) >= r.right()) && p.rgba_at(x, y).a != 0) return false;
    return true;
}

// Each probe names a logical point and whether the trace must cover it, within tolerance 40 of the
// trace colour, or leave it fully transparent.
TEST(ScopeDraw, TraceSpansTheWidthWithinTheRange) {
    const Colour trace = Colour::rgba8(226, 38, 46);
    struct Probe {
        float u, v;
        bool inked;
    };
    struct Case {
        const char* what;
        std::vector<float> samples;
        std::vector<Probe> probes;
    };
    // k = (20 - 2) / 1: a sample of 1 lies at v = 2, of -1 at v = 38; the ends at u = 3 and 101.
    const Case cases[] = {
        {"no samples: a flat line at mid height",
         {},
         {{3.5f, 20, true}, {50, 20, true}, {100.5f, 20, true}, {50, 14, false}}},
        {"two samples: one line across the whole width",
         {1, -1},
         {{3.5f, 2.5f, true}, {52, 20, true}, {100.5f, 37.5f, true}, {50, 5, false}}},
        {"samples beyond the range are clamped to it",
         {4, -4, 4},
         {{3.5f, 2.5f, true}, {52, 37.5f, true}, {100.5f, 2.5f, true}, {52, 39.5f, false}}},
        {"one sample joins nothing", {0.5f}, {{3, 11, false}, {52, 20, false}}},
    };
    // Both scales are drawn, so the trace's placement is checked after conversion to physical
    // pixels as well.
    for (float s : {1.0f, 2.0f}) {
        for (const Case& c : cases) {
            Scope scope;
            scope.line_width = 2;
            const Pixmap p = drawn_scope(scope, c.samples, s);
            for (const Probe& pr : c.probes) {
                const Rgba8 px = at(p, pr.u, pr.v, s);
                if (pr.inked) {
                    EXPECT_TRUE(is(px, trace, 40))
                        << c.what << " at (" << pr.u << ", " << pr.v << ") scale " << s << ": " << text(px);
                } else {
                    EXPECT_EQ(px.a, 0) << c.what << " at (" << pr.u << ", " << pr.v << ") scale " << s;
                }
            }
            EXPECT_TRUE(clear_outside(p, s)) << c.what << ": the round caps stay inside the control at scale " << s;
        }
    }
}

// The trace is 4 wide, covering y 18 to 22 at mid height, and the 2-wide baseline covers 19 to 21.
// So 20.5 must be blue, which needs the baseline drawn after the trace, while 18.5 still shows
// trace red.
TEST(ScopeDraw, TheBaselineGoesOverTheTrace) {
    Scope scope;
    scope.line_width = 4;
    scope.baseline = ScopeBaseline{Colour::rgba8(0, 0, 255), 2};
    const Pixmap p = drawn_scope(scope, {0, 0, 0}, 1);
    EXPECT_TRUE(is(at(p, 52, 20.5f, 1), Colour::rgba8(0, 0, 255))) << text(at(p, 52, 20.5f, 1));
    EXPECT_TRUE(is(at(p, 52, 18.5f, 1), Colour::rgba8(226, 38, 46))) << "the wider trace shows beside the baseline";
}

// The abort message shows min as the negated range and max as the range, so a negative range gives
// min 1 > max -1; NaN fails the same check.
TEST(ScopeDrawDeath, ARangeBelowZeroOrNaNStops) {
    Scope scope;
    scope.range = -1;
    EXPECT_DEATH(drawn_scope(scope, {0.5f}, 1), "min > max, or either was NaN. min = 1, max = -1");
    scope.range = std::numeric_limits<float>::quiet_NaN();
    EXPECT_DEATH(drawn_scope(scope, {0.5f}, 1), "min > max, or either was NaN. min = NaN, max = NaN");
}

// n samples of a sine with period 100 whose rising zero crossings lie at 30 + 100 k.
std::vector<float> sine(std::size_t n, float amplitude) {
    // Each sample is amplitude × sin(2π(i - 30) / 100), zero and rising at i = 30, 130, 230 and so
    // on.
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * float(int(i) - 30) / 100.0f);
    return s;
}

// A start is a rising crossing of level that follows a dip below -level, and it must leave a whole
// window after it. The second dip only reaches -0.005, so it never rearms the search; the answer
// stays 1010, where the first dip ends. For the sine, 4096 - 1024 = 3072 is the latest allowed
// start, and the last crossing at or before it is 3030.
TEST(ScopeTrigger, StartsAtTheLastRisingCrossingAfterADip) {
    std::vector<float> one_dip(4096, 0.5f);  // a single dip, then two rising crossings
    for (std::size_t i = 1000; i < 1010; ++i) one_dip[i] = -0.5f;
    for (std::size_t i = 2000; i < 2010; ++i) one_dip[i] = -0.005f;
    struct Case {
        const char* what;
        std::vector<float> samples;
        std::size_t window;
        float level;
        std::size_t start;
    };
    const Case cases[] = {
        {"a ring no longer than the window starts at 0", std::vector<float>(1024, -1), 1024, 0.01f, 0},
        {"a constant signal starts at the last possible place", std::vector<float>(4096, 0.3f), 1024, 0.01f, 3072},
        {"a sine starts at its last rising crossing within reach", sine(4096, 1), 1024, 0.01f, 3030},
        {"a sine that never dips below -level never triggers", sine(4096, 0.005f), 1024, 0.01f, 3072},
        {"after a trigger the search waits for the next dip", one_dip, 1024, 0.01f, 1010},
        {"a window of 0 counts as 1", sine(200, 1), 0, 0.01f, 130},
    };
    for (const Case& c : cases) {
        const std::size_t start = core_telemetry::trigger(c.samples, c.window, c.level);
        EXPECT_EQ(start, c.start) << c.what;
        // With a window of 0, the bound is computed with a window of 1. For sine(200) it is 199,
        // and the crossing at 130 is the last within it.
        EXPECT_LE(start, c.samples.size() > c.window ? c.samples.size() - std::max<std::size_t>(c.window, 1) : 0)
            << c.what;
    }
}

}  // namespace
}  // namespace skeinframe
