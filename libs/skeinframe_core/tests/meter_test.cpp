// Meter ballistics, the meter's colours and which of its segments light.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "skeinframe_core/ballistics.hpp"
#include "skeinframe_core/meter.hpp"
#include "skeinframe_core/meter_style.hpp"
#include "skeinframe_core_testing/widget_test_support.hpp"

namespace skeinframe {
namespace {

using namespace widget_test;

// Infinity and NaN feed the no-reading cases and stand for silence in expected values.
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Equal as dB values: both silent, or within a thousandth of a dB.
bool same_db(float a, float b) { return a == b || std::fabs(a - b) < 1e-3f; }

// Trace with release 24 dB/s: after a 0 dB peak at 100 ms, 2 ms gives -0.048 and 500 ms gives -12.
// The hold lasts until 1600, so at 1700 the peak is 100 ms × 24 dB/s = -2.4 and the level is
// -38.4. At 2200 the level would be -50.4, below -49, so it becomes silent. At 2700 the peak would
// have reached -26.4, so a -20 dB input (0.1) lifts it to -20. 0.5 is -6.0206 dB.
TEST(Ballistics, AttackReleaseHoldFloorAndRedraw) {
    struct Step {
        const char* what;
        std::uint32_t count;
        float p0, p1;
        double now;
        float level0, peak0, level1, peak1;
        bool redraw;
    };
    // One meter fed in turn; each row is one update and what it leaves (default style: release
    // and peak release 24 dB/s, hold 1500 ms, silence below -49 dB).
    const Step steps[] = {
        {"first silent mono block: the channel appears", 1, 0, 0, 0, -INF, -INF, -INF, -INF, true},
        {"the same silence again", 1, 0, 0, 16, -INF, -INF, -INF, -INF, false},
        {"full scale: instant attack, peak raised", 1, 1, 0, 100, 0, 0, -INF, -INF, true},
        {"2 ms later the level fell by less than 0.05 dB", 1, 0, 0, 102, -0.048f, 0, -INF, -INF, false},
        {"500 ms after the peak: level -12, peak held", 1, 0, 0, 600, -12, 0, -INF, -INF, true},
        {"NaN is no reading: the level just falls", 1, NaN, 0, 700, -14.4f, 0, -INF, -INF, true},
        {"an infinite peak is no reading either", 1, INF, 0, 800, -16.8f, 0, -INF, -INF, true},
        {"a negative peak is no reading", 1, -1, 0, 900, -19.2f, 0, -INF, -INF, true},
        {"past the hold, the peak falls only for the time after it", 1, 0, 0, 1700, -38.4f, -2.4f, -INF, -INF, true},
        {"the level falls below -49 dB: silence; the peak keeps falling", 1, 0, 0, 2200, -INF, -14.4f, -INF, -INF,
         true},
        {"a held level stops the falling peak", 1, 0.1f, 0, 2700, -20, -20, -INF, -INF, true},
        {"a steady level keeps the peak at it", 1, 0.1f, 0, 3500, -20, -20, -INF, -INF, false},
        {"a second channel appears with its own peak", 2, 0.1f, 0.5f, 3516, -20, -20, -6.0206f, -6.0206f, true},
        {"a mono block after stereo keeps two channels", 1, 0.1f, 0.5f, 3532, -20, -20, -6.0206f, -6.0206f, false},
        {"more than two channels count as two", 5, 0.1f, 0.5f, 3548, -20, -20, -6.0206f, -6.0206f, false},
    };
    // A default style, so the rates and thresholds used in the row comments apply.
    const MeterStyle style;
    Ballistics b;
    for (const Step& s : steps) {
        // update takes the block's channel count, the peak amplitude of each channel and the time
        // in ms, and reports whether the meter needs a redraw.
        const bool redraw = b.update(s.count, s.p0, s.p1, style, s.now);
        EXPECT_EQ(redraw, s.redraw) << s.what;
        EXPECT_PRED2(same_db, b.level[0], s.level0) << s.what;
        EXPECT_PRED2(same_db, b.peak[0], s.peak0) << s.what;
        EXPECT_PRED2(same_db, b.level[1], s.level1) << s.what;
        EXPECT_PRED2(same_db, b.peak[1], s.peak1) << s.what;
    }
    // The count stays at two after the mono and five-channel blocks. last records the time of the
    // final update.
    EXPECT_EQ(b.channels, 2u);
    EXPECT_EQ(b.last, 3548.0);
    // reading() carries the channel count, levels and peaks unchanged.
    const MeterReading r = b.reading();
    EXPECT_EQ(r.channels, 2u);
    EXPECT_EQ(r.level, b.level);
    EXPECT_EQ(r.peak, b.peak);
}

// Infinite input on both channels leaves both silent. Later, a finite 0.5 on channel 0 moves only
// that channel while the infinite channel 1 stays silent.
TEST(Ballistics, AnInfinitePeakNeverRaisesTheMeter) {
    // Non-finite host audio gives an infinite block peak: the meter must not stick at full scale.
    const MeterStyle style;
    Ballistics b;
    for (int k = 0; k < 3; ++k) b.update(2, INF, INF, style, 16.0 * k);
    EXPECT_EQ(b.level, (std::array{-INF, -INF}));
    EXPECT_EQ(b.peak, (std::array{-INF, -INF}));
    b.update(2, 0.5f, INF, style, 64);
    EXPECT_PRED2(same_db, b.level[0], -6.0206f);
    EXPECT_EQ(b.level[1], -INF);
}

// Mixes two colours linearly per component: t = 0 gives a, t = 1 gives b.
Colour mixed(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Compares colours per component within 1e-5, so float rounding from the mixes does not fail
// tests.
bool same_colour(Colour a, Colour b) {
    return std::fabs(a.r - b.r) < 1e-5f && std::fabs(a.g - b.g) < 1e-5f && std::fabs(a.b - b.b) < 1e-5f &&
           std::fabs(a.a - b.a) < 1e-5f;
}

// The default stops are green at -18, orange at -6 and red above. -4.5 being a quarter of the way
// to red puts red at 0 dB. Unlit colours are the background mixed 0.18 of the way towards the lit
// colour at that dB.
TEST(MeterStyle, ColoursRunThroughTheStops) {
    const MeterStyle style;
    const Colour green = Colour::rgba8(47, 196, 75), orange = Colour::rgba8(242, 165, 26),
                 red = Colour::rgba8(226, 38, 46), background = Colour::rgba8(20, 18, 19);
    MeterStyle broken;
    // A channel value of 3 makes any mix towards this stop leave 0..1, so colour_at falls back to
    // the lower stop.
    broken.stops[1].colour.r = 3;  // no colour: mixes towards it leave 0..1
    MeterStyle no_unlit;
    // A NaN unlit share makes unlit_at return the plain background.
    no_unlit.unlit = NaN;
    struct Case {
        const char* what;
        const MeterStyle& style;
        float db;
        Colour lit, unlit;
    };
    const Case cases[] = {
        {"below the first stop", style, -30, green, mixed(background, green, 0.18f)},
        {"at the first stop", style, -18, green, mixed(background, green, 0.18f)},
        {"half way to the second", style, -12, mixed(green, orange, 0.5f),
         mixed(background, mixed(green, orange, 0.5f), 0.18f)},
        {"at the second stop", style, -6, orange, mixed(background, orange, 0.18f)},
        {"a quarter on to the third", style, -4.5f, mixed(orange, red, 0.25f),
         mixed(background, mixed(orange, red, 0.25f), 0.18f)},
        {"above the last stop", style, 10, red, mixed(background, red, 0.18f)},
        {"NaN compares above every stop", style, NaN, red, mixed(background, red, 0.18f)},
        {"an invalid mix gives the lower stop", broken, -12, green, mixed(background, green, 0.18f)},
        {"an unlit share that is not a number gives the background", no_unlit, -30, green, background},
    };
    for (const Case& c : cases) {
        EXPECT_PRED2(same_colour, c.style.colour_at(c.db), c.lit) << c.what;
        EXPECT_PRED2(same_colour, c.style.unlit_at(c.db), c.unlit) << c.what;
    }
}

// A 21 × 134 meter: 27 segments 4 high with gaps of 1, columns 10 wide; segment i spans
// 2 dB from -48 + 2i.
constexpr Rect METER{0, 0, 21, 134};

// Reads the centre pixel of each segment in one column: segment i's middle is at y = 132 - 5i and
// dB -47 + 2i. Each pixel must exactly match that segment's lit or unlit colour, and the lit ones
// are returned.
std::set<int> lit_segments(const Pixmap& p, const MeterStyle& style, float column_x) {
    std::set<int> lit;
    for (int i = 0; i < 27; ++i) {
        const float mid = -47.0f + 2.0f * float(i);
        const Rgba8 px = at(p, column_x, 132.0f - 5.0f * float(i), 1);
        const std::size_t which = nearest(px, {style.colour_at(mid), style.unlit_at(mid)});
        EXPECT_TRUE(is(px, which == 0 ? style.colour_at(mid) : style.unlit_at(mid)))
            << "segment " << i << " " << text(px);
        if (which == 0) lit.insert(i);
    }
    return lit;
}

// The half-open set of segments from up to but not including to.
std::set<int> range(int from, int to) {
    std::set<int> s;
    for (int i = from; i < to; ++i) s.insert(i);
    return s;
}

// A copy of s with i added, for a peak segment above the level's run.
std::set<int> with(std::set<int> s, int i) {
    s.insert(i);
    return s;
}

TEST(MeterDraw, SegmentsLightUpToTheLevelAndAtThePeak) {
    struct Case {
        const char* what;
        MeterReading reading;
        std::set<int> left, right;
    };
    const Case cases[] = {
        {"no channels: nothing lit", {0, {0, 0}, {0, 0}}, {}, {}},
        {"one channel lights both columns alike", {1, {-20, -INF}, {-20, -INF}}, range(0, 14), range(0, 14)},
        {"the peak's segment lights above a lower level",
         {1, {-30, -INF}, {-5, -INF}},
         with(range(0, 9), 21),
         with(range(0, 9), 21)},
        {"a peak on a segment's top edge lights that segment", {1, {-INF, -INF}, {-6, -INF}}, {20}, {20}},
        {"two channels, one column each", {2, {-47.5f, 6}, {-INF, 6}}, {0}, range(0, 27)},
        {"silence lights nothing", {2, {-INF, -INF}, {-INF, -INF}}, {}, {}},
    };
    // One meter is reused, but each case draws onto a fresh canvas, so no case sees the previous
    // case's pixels.
    Meter meter;
    for (const Case& c : cases) {
        *meter.reading.borrow_mut() = c.reading;
        // Scale 1 makes logical and pixel coordinates the same, so lit_segments can sample by
        // rectangle coordinates.
        Pixmap p = canvas(METER.w, METER.h, 1);
        meter.draw(p, METER, Transform::identity(), {});
        EXPECT_EQ(lit_segments(p, meter.style, 5), c.left) << c.what;
        EXPECT_EQ(lit_segments(p, meter.style, 16), c.right) << c.what;
        // The columns span 0..10 and 11..21, so x = 10.5 lies in the gap and must stay
        // transparent.
        EXPECT_EQ(at(p, 10.5f, 60, 1).a, 0) << "the gap between the columns stays clear: " << c.what;
    }
}

}  // namespace
}  // namespace skeinframe
