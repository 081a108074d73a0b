// The built-in vector widgets, checked at telling pixels at scales 1 and 2.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "skeinframe_core/bat.hpp"
#include "skeinframe_core/blank.hpp"
#include "skeinframe_core/fader.hpp"
#include "skeinframe_core/field.hpp"
#include "skeinframe_core/knob.hpp"
#include "skeinframe_core/lamp.hpp"
#include "skeinframe_core/push.hpp"
#include "skeinframe_core/selector.hpp"
#include "skeinframe_core/tab.hpp"
#include "skeinframe_core_testing/widget_test_support.hpp"

namespace skeinframe {
namespace {

using namespace widget_test;

// Every drawing test runs once per scale, so each probe point is given in logical units and must
// land on the same part of the widget at 1 and 2 device pixels per unit.
constexpr float SCALES[] = {1.0f, 2.0f};

// Builds the suffix added to failure messages so a failing case names the scale it ran at.
std::string where(float scale) { return str(" at scale ", scale); }

// Counts the pixels whose nearest colour among `palette` is palette[index].
int count_nearest(const Pixmap& p, std::initializer_list<Colour> palette, std::size_t index) {
    // Fully transparent pixels are skipped, so an empty background never counts, even when
    // palette[index] is the transparent entry; a result of 0 means no drawn pixel leans toward
    // that colour.
    int n = 0;
    for (std::uint32_t y = 0; y < p.height(); ++y)
        for (std::uint32_t x = 0; x < p.width(); ++x)
            if (p.rgba_at(x, y).a != 0 && nearest(p.rgba_at(x, y), palette) == index) ++n;
    return n;
}

// ---- Knob ----------------------------------------------------------------------------------

// A 40 × 40 knob whose centre (20.5, 20.5) lies on a pixel centre: ring radius 17.6, width 2.4.
constexpr Rect KNOB_RECT{0.5f, 0.5f, 40, 40};
// on_ring with no radius lands on the ring's centre line, where every probe below samples.
constexpr float KX = 20.5f, KY = 20.5f, RING = 17.6f;

// Angles run clockwise from straight up: 0 degrees gives (20.5, 2.9) and 90 gives (38.1, 20.5).
raster::PointF on_ring(float degrees, float r = RING) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    // Screen y grows downward, so the cosine is subtracted to put 0 degrees at the top.
    return {KX + std::sin(a) * r, KY - std::cos(a) * r};
}

// The sweep spans -135 to +135 degrees, a value v sitting at v * 270 - 135; the arc runs from the
// origin's angle to the value's. For example, value 0.75 with origin 0 covers -135 to 67.5, taking
// in -90 and 0 but not +90.
TEST(KnobDraw, ValueArcRunsFromOriginToValue) {
    // The enumerators follow the palette order used below, {clear, track, value}, so nearest's
    // index converts straight to a Part.
    enum Part { Clear, Track, Value };
    struct Case {
        float value, origin;
        Part left, top, right;  // the ring at -90, 0 and +90 degrees
    };
    const Case cases[] = {
        {0.5f, 0.5f, Track, Track, Track},  // centred parameter at its centre: no arc
        {0.0f, 0.0f, Track, Track, Track},  // at its origin: no arc
        {1.0f, 0.0f, Value, Value, Value},  // the whole sweep
        {0.75f, 0.0f, Value, Value, Track}, {0.25f, 0.0f, Value, Track, Track},
        {0.9f, 0.5f, Track, Value, Value},  // from the top clockwise
        {0.1f, 0.5f, Value, Value, Track},  // from the top anticlockwise
        {1.5f, 0.0f, Value, Value, Value},  // clamped
        {-1.0f, 0.0f, Track, Track, Track},
    };
    for (float s : SCALES) {
        for (const Case& c : cases) {
            Knob knob;
            // A fresh knob per case keeps one case's drawing from affecting the next.
            const Pixmap p = drawn(knob, KNOB_RECT, {.value = c.value, .origin = c.origin}, s);
            const auto part = [&](float deg) {
                const raster::PointF q = on_ring(deg);
                return Part(nearest(at(p, q.x, q.y, s), {{}, knob.colours.track, knob.colours.value}));
            };
            const std::string name = str("value ", c.value, " origin ", c.origin, where(s));
            EXPECT_EQ(part(-90), c.left) << name;
            EXPECT_EQ(part(0), c.top) << name;
            EXPECT_EQ(part(90), c.right) << name;
            // 180 degrees lies outside the -135 to +135 sweep, so nothing is drawn there in any
            // case.
            EXPECT_EQ(part(180), Clear) << "the gap at the bottom, " << name;
        }
    }
}

// With value equal to origin there is no arc. Body and pointer are in the palette so that their
// pixels are not wrongly counted as the value colour.
TEST(KnobDraw, NoValueColourWithoutAnArc) {
    for (float s : SCALES) {
        for (float v : {0.0f, 0.5f}) {
            Knob knob;
            const Pixmap p = drawn(knob, KNOB_RECT, {.value = v, .origin = v}, s);
            const auto& k = knob.colours;
            EXPECT_EQ(count_nearest(p, {{}, k.track, k.value, k.body, k.pointer}, 2), 0) << "value " << v << where(s);
        }
    }
}

// 0.75 * 270 - 135 gives 67.5 degrees. The round cap has radius 1.2, half of the width 2.4, and
// 1.2 / 17.6 rad is about 3.9 degrees. So 60 shows the value, 75 shows the track, and -130 lies
// just inside the start.
TEST(KnobDraw, ArcEndsAtTheValueAngle) {
    // Value 0.75 is at +67.5 degrees; the round cap reaches about 4 degrees beyond.
    for (float s : SCALES) {
        Knob knob;
        const Pixmap p = drawn(knob, KNOB_RECT, {.value = 0.75f}, s);
        const auto part = [&](float deg) {
            const raster::PointF q = on_ring(deg);
            return nearest(at(p, q.x, q.y, s), {{}, knob.colours.track, knob.colours.value});
        };
        EXPECT_EQ(part(60), 2u) << where(s);
        EXPECT_EQ(part(75), 1u) << where(s);
        EXPECT_EQ(part(-130), 2u) << "the arc starts at -135" << where(s);
    }
}

// Hovering or pressing changes only the body colour. Pressing turns the pointer from the pointer
// colour to the value colour.
TEST(KnobDraw, BodyAndPointerFollowThePointer) {
    struct Case {
        float value;
        bool hovered, pressed;
    };
    const Case cases[] = {
        {0.5f, false, false}, {0.5f, true, false}, {0.5f, false, true}, {0.0f, false, false}, {1.0f, true, true}};
    for (float s : SCALES) {
        for (const Case& c : cases) {
            Knob knob;
            const auto& k = knob.colours;
            const Pixmap p = drawn(knob, KNOB_RECT, {.value = c.value, .hovered = c.hovered, .pressed = c.pressed}, s);
            const std::string name =
                str("value ", c.value, c.hovered ? " hovered" : "", c.pressed ? " pressed" : "", where(s));
            const Colour body = c.hovered || c.pressed ? k.body_hover : k.body;
            EXPECT_TRUE(is(at(p, KX, KY, s), body)) << "centre " << text(at(p, KX, KY, s)) << " " << name;
            // Value 0 maps to -135, 0.5 to 0 and 1 to +135 degrees. The tip is probed at radius
            // 0.37 * 20 = 7.4.
            const float angle = c.value * 270 - 135;
            const raster::PointF tip = on_ring(angle, 0.37f * 20);
            const std::size_t pointer = nearest(at(p, tip.x, tip.y, s), {body, k.pointer, k.value});
            EXPECT_EQ(pointer, c.pressed ? 2u : 1u) << "pointer " << name;
            // A point a quarter turn from the pointer, at the same radius, must show plain body.
            const raster::PointF off = on_ring(angle + 90, 0.37f * 20);
            EXPECT_EQ(nearest(at(p, off.x, off.y, s), {body, k.pointer, k.value}), 0u) << "beside the pointer " << name;
        }
    }
}

// The ring 17.6 × 270 degrees long is about 82.9 logical units, so 82.9 pixels at scale 1 and
// 165.9 at scale 2. The expected 28 and 56 segments come to roughly one segment per three device
// pixels. The 0.5 radius case checks the floor of two segments, and radius 1000 checks the cap of
// 512.
TEST(KnobArc, SegmentsFollowArcLengthInPixels) {
    struct Case {
        float r, a0, a1, scale;
        std::size_t segments;
    };
    const Case cases[] = {
        {17.6f, -135, 135, 2, 56},                             // a 40 × 40 knob at scale 2
        {17.6f, -135, 135, 1, 28}, {17.6f, 135, -135, 2, 56},  // either direction
        {0.5f, -135, 135, 1, 2},                               // a tiny knob still gets two
        {1000, -135, 135, 2, 512},                             // at most 512
    };
    for (const Case& c : cases) {
        const auto path = Knob::arc(0, 0, c.r, c.a0, c.a1, c.scale);
        ASSERT_TRUE(path.has_value()) << c.r;
        // One Move followed by one Line per segment gives segments + 1 verbs, with no closing
        // verb.
        EXPECT_EQ(path->verbs().size(), c.segments + 1) << "r " << c.r << " scale " << c.scale;
        EXPECT_EQ(path->verbs().front(), raster::Path::Verb::Move);
        EXPECT_EQ(path->verbs().back(), raster::Path::Verb::Line) << "the arc stays open";
    }
}

// With centre (10, 20) and radius 5, 0 degrees is the top point (10, 15) and 90 degrees the right
// point (15, 20).
TEST(KnobArc, RunsClockwiseFromStraightUp) {
    const auto path = Knob::arc(10, 20, 5, 0, 90, 1);
    ASSERT_TRUE(path.has_value());
    const auto& pts = path->points();
    EXPECT_NEAR(pts.front().x, 10, 1e-5);
    EXPECT_NEAR(pts.front().y, 15, 1e-5);
    EXPECT_NEAR(pts.back().x, 15, 1e-5);
    EXPECT_NEAR(pts.back().y, 20, 1e-5);
    // Equal start and end angles give an empty optional rather than a path with no length.
    EXPECT_FALSE(Knob::arc(0, 0, 5, 30, 30, 1).has_value()) << "an arc without length is no path";
}

// ---- Fader and selector ---------------------------------------------------------------------

// A 20 × 100 fader: cap 12 high, travel 88, slot 3.6 wide about x = 10.5.
constexpr Rect FADER_RECT{0.5f, 0.5f, 20, 100};
// The slot's centre line is also the fill's, so probes at FX see either the slot or the fill.
constexpr float FX = 10.5f;
// The travel is 100 - 12 = 88, and the cap's centre sits half its height (6) below the travel
// position. Value 1 gives 6.5, 0.5 gives 50.5 and 0 gives 94.5.
float cap_centre(float v) { return 0.5f + (1 - v) * 88 + 6; }

// Value 0.5 puts the cap at 50.5, so 75.5 below it is filled and 25.5 above it is bare. Value 1
// puts the cap at 6.5, so 50.5 lies in the fill.
TEST(FaderDraw, CapSitsAtTheValueAndTheFillRunsBelowIt) {
    struct Case {
        float value;
        float filled_y;  // a slot point that shows the fill (NaN: none)
        float empty_y;   // a slot point that shows the bare slot (NaN: none)
    };
    // NaN marks a probe the case does not check, tested with std::isnan below.
    const float none = NAN;
    const Case cases[] = {
        {0.0f, none, 50.5f},  // cap at the bottom, no fill
        {1.0f, 50.5f, none},  // fill from the top cap's centre down
        {0.5f, 75.5f, 25.5f},
    };
    for (float s : SCALES) {
        for (const Case& c : cases) {
            Fader fader;
            const auto& k = fader.colours;
            const Pixmap p = drawn(fader, FADER_RECT, {.value = c.value}, s);
            const std::string name = str("value ", c.value, where(s));
            const float cy = cap_centre(c.value);
            // x = 5.5 lies left of the slot (8.7 to 12.3), so the probe hits only the cap. cy - 3
            // is cap body off its centre line, and cy is the line itself.
            EXPECT_TRUE(is(at(p, 5.5f, cy - 3, s), k.cap)) << "cap " << text(at(p, 5.5f, cy - 3, s)) << " " << name;
            EXPECT_TRUE(is(at(p, 5.5f, cy, s), k.cap_line)) << "cap line " << name;
            if (!std::isnan(c.filled_y)) {
                EXPECT_TRUE(is(at(p, FX, c.filled_y, s), k.fill)) << "fill " << name;
            }
            if (!std::isnan(c.empty_y)) {
                EXPECT_TRUE(is(at(p, FX, c.empty_y, s), k.slot)) << "slot " << name;
            }
        }
        Fader fader;
        const Pixmap p = drawn(fader, FADER_RECT, {.value = 0}, s);
        const auto& k = fader.colours;
        // Index 2 is the fill colour, and at value 0 no pixel may lean toward it.
        EXPECT_EQ(count_nearest(p, {{}, k.slot, k.fill, k.cap, k.cap_line}, 2), 0) << "no fill at 0" << where(s);
    }
}

TEST(FaderDraw, CapLightsUpWhileHoveredAndItsLineWhilePressed) {
    struct Case {
        bool hovered, pressed;
    };
    for (float s : SCALES) {
        for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
            Fader fader;
            const auto& k = fader.colours;
            const Pixmap p = drawn(fader, FADER_RECT, {.value = 0.5f, .hovered = c.hovered, .pressed = c.pressed}, s);
            const float cy = cap_centre(0.5f);
            // Hovered is tested first; the case list has no row that is both hovered and pressed.
            const std::string name = str(c.hovered ? "hovered" : c.pressed ? "pressed" : "idle", where(s));
            EXPECT_TRUE(is(at(p, 5.5f, cy - 3, s), c.hovered || c.pressed ? k.cap_hover : k.cap)) << name;
            EXPECT_TRUE(is(at(p, 5.5f, cy, s), c.pressed ? k.fill : k.cap_line)) << name;
        }
    }
}

// The centres of the runs of painted pixels down one pixel column, in logical units.
std::vector<float> runs_down(const Pixmap& p, float u, float scale) {
    // Sample x is the logical column times the scale, truncated to a device column.
    std::vector<float> centres;
    const auto x = std::uint32_t(u * scale);
    std::uint32_t start = 0;
    bool in = false;
    // The loop runs one row past the bottom so that a run touching the last row is still closed
    // and recorded.
    for (std::uint32_t y = 0; y <= p.height(); ++y) {
        // The y < height test keeps the extra row from reading outside the pixmap. Alpha above 40
        // ignores faint antialiased fringes.
        const bool painted = y < p.height() && p.rgba_at(x, y).a > 40;
        if (painted && !in) start = y;
        // y is one past the run's last row: rows 10 to 13 at scale 2 give (10 + 14) / 2 / 2 = 6.0
        // logical.
        if (!painted && in) centres.push_back((float(start) + float(y)) / 2.0f / scale);
        in = painted;
    }
    return centres;
}

// Steps 0, 1 and 2 each give just the two end marks, while 3 and 5 give one mark per step. Columns
// 3 and 18 lie either side of the slot.
TEST(SelectorSlot, OneMarkPairPerPositionEvenlySpread) {
    struct Case {
        std::uint16_t steps;
        int marks;
    };
    const Case cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {5, 5}};
    for (float s : SCALES) {
        for (const Case& c : cases) {
            // draw_slot is called directly with a scale transform, so only the slot and marks are
            // drawn, with no cap and no value.
            Pixmap p = canvas(22, 102, s);
            const SelectorColours colours;
            Selector::draw_slot(colours, p, FADER_RECT, Transform::from_scale(s, s), c.steps);
            const std::string name = str("steps ", c.steps, where(s));
            for (float column : {3.0f, 18.0f}) {
                const std::vector<float> found = runs_down(p, column, s);
                ASSERT_EQ(int(found.size()), c.marks) << name << " column " << column;
                for (int i = 0; i < c.marks; ++i) {
                    // Mark i counts from the bottom; the list runs from the top.
                    const float expected = 0.5f + 6 + (1 - float(i) / float(c.marks - 1)) * 88;
                    EXPECT_NEAR(found[std::size_t(c.marks - 1 - i)], expected, 0.75f) << name << " mark " << i;
                }
                // 39.5 falls in a gap for every case: above 50.5 for two or three marks, and
                // midway between 28.5 and 50.5 for five.
                EXPECT_TRUE(is(at(p, column, 50.5f - 22.0f / 2, s), Colour{})) << "between marks " << name;
            }
            // The slot is bare both at its middle and near its bottom, where a fader at this value
            // would show fill.
            EXPECT_TRUE(is(at(p, FX, 50.5f, s), colours.slot)) << "bare slot " << name;
            EXPECT_TRUE(is(at(p, FX, 90.0f, s), colours.slot)) << "no fill at the bottom " << name;
        }
    }
}

// Value 1 with three steps puts the cap at 6.5. Pressed gives the hover cap colour and a
// fill-coloured cap line. Unlike the fader, no fill is drawn below the cap, and the middle mark at
// 50.5 shows in column 3.
TEST(SelectorDraw, CapAtTheValueOverMarks) {
    for (float s : SCALES) {
        Selector selector;
        const auto& k = selector.colours;
        const Pixmap p = drawn(selector, FADER_RECT, {.value = 1, .steps = 3, .pressed = true}, s);
        EXPECT_TRUE(is(at(p, 5.5f, cap_centre(1) - 3, s), k.cap_hover)) << where(s);
        EXPECT_TRUE(is(at(p, 5.5f, cap_centre(1), s), k.fill)) << "pressed cap line" << where(s);
        EXPECT_TRUE(is(at(p, FX, 60.5f, s), k.slot)) << "no fill under the cap" << where(s);
        EXPECT_EQ(nearest(at(p, 3, cap_centre(0.5f), s), {{}, k.marks}), 1u) << "middle mark" << where(s);
    }
}

// ---- Lever toggle ---------------------------------------------------------------------------

TEST(BatDraw, LeverPointsUpDownOrAtTheViewer) {
    // With three steps, values of 0.75 and up read Up, 0.25 and down read Down, and those between
    // read Middle. Two steps split at 0.5, and zero steps at 0.5 reads Up.
    enum Lever { Down, Middle, Up };
    struct Case {
        std::uint16_t steps;
        float value;
        Lever lever;
    };
    const Case cases[] = {
        {3, 0.5f, Middle}, {3, 0.74f, Middle}, {3, 0.26f, Middle}, {3, 0.75f, Up},   {3, 0.25f, Down},
        {3, 1.0f, Up},     {3, 0.0f, Down},    {2, 0.5f, Up},      {2, 0.49f, Down}, {0, 0.5f, Up},
    };
    // A 40 × 40 lever: base radius 9, lever 17 long and 4.4 wide, middle dot radius 3.52.
    for (float s : SCALES) {
        for (bool pressed : {false, true}) {
            for (const Case& c : cases) {
                Bat bat;
                const auto& k = bat.colours;
                // Pressing recolours the lever in every position.
                const Colour lever = pressed ? k.lever_pressed : k.lever;
                const Pixmap p = drawn(bat, KNOB_RECT, {.value = c.value, .steps = c.steps, .pressed = pressed}, s);
                const std::string name =
                    str("steps ", c.steps, " value ", c.value, pressed ? " pressed" : "", where(s));
                // The centre is lever-coloured in every position: the lever's root when it points
                // up or down, the middle dot otherwise.
                EXPECT_TRUE(is(at(p, KX, KY, s), lever)) << "centre " << name;
                EXPECT_TRUE(is(at(p, KX, KY - 14, s), c.lever == Up ? lever : Colour{})) << "above " << name;
                EXPECT_TRUE(is(at(p, KX, KY + 14, s), c.lever == Down ? lever : Colour{})) << "below " << name;
                // ±6 lies inside the base radius 9, so it shows the base unless the lever covers
                // it. ±14 lies beyond the base and is reached only by the 17-long lever.
                EXPECT_TRUE(is(at(p, KX, KY - 6, s), c.lever == Up ? lever : k.base)) << "base above " << name;
                EXPECT_TRUE(is(at(p, KX, KY + 6, s), c.lever == Down ? lever : k.base)) << "base below " << name;
            }
        }
    }
}

// ---- Lamp, push, field, tab, blank ---------------------------------------------------------

TEST(LampDraw, LitWhenOnElseLighterWhileHovered) {
    // Values from 0.5 up are lit whatever the pointer does, so 0.49 is still off. Pressed alone
    // gives the same lighter off colour as hovered.
    struct Case {
        float value;
        bool hovered, pressed;
        int colour;  // 0 off, 1 off while hovered, 2 lit
    };
    const Case cases[] = {
        {0, false, false, 0}, {0, true, false, 1}, {0.49f, false, true, 1}, {0.5f, false, false, 2}, {1, true, true, 2}};
    for (float s : SCALES) {
        for (const Case& c : cases) {
            Lamp lamp;
            const auto& k = lamp.colours;
            const Colour want[] = {k.off, k.off_hover, k.lit};
            const Pixmap p =
                drawn(lamp, {0.5f, 0.5f, 30, 30}, {.value = c.value, .hovered = c.hovered, .pressed = c.pressed}, s);
            const std::string name = str("value ", c.value, where(s));
            EXPECT_TRUE(is(at(p, 15.5f, 15.5f, s), want[c.colour])) << name;
            // 12 percent of 30 is 3.6, so the lamp starts at 4.1 and x = 2 stays clear.
            EXPECT_TRUE(is(at(p, 2.0f, 15.5f, s), Colour{})) << "inset by 12 percent, " << name;
        }
    }
}

TEST(PushDraw, NothingUnlessHoveredOrPressed) {
    const Rect rect{0.5f, 0.5f, 40, 20};
    for (float s : SCALES) {
        Push idle;
        // Value, focus and selection alone must leave every pixel transparent.
        const Pixmap p = drawn(idle, rect, {.value = 1, .focused = true, .selected = true}, s);
        for (std::uint32_t y = 0; y < p.height(); ++y)
            for (std::uint32_t x = 0; x < p.width(); ++x) ASSERT_EQ(p.rgba_at(x, y).a, 0) << x << "," << y << where(s);

        struct Case {
            bool hovered, pressed;
        };
        // When both hovered and pressed, the pressed colour wins.
        for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
            Push push;
            const Pixmap q = drawn(push, rect, {.hovered = c.hovered, .pressed = c.pressed}, s);
            EXPECT_TRUE(is(at(q, 20.5f, 10.5f, s), c.pressed ? push.colours.pressed : push.colours.hovered))
                << (c.pressed ? "pressed" : "hovered") << where(s);
        }
    }
}

TEST(FieldDraw, BoxWithOnePixelBorderAndChevron) {
    // Unlike the other rects this one starts at a whole unit, which puts the box's edge half a
    // pixel in.
    const Rect rect{0, 0, 120, 20};
    for (float s : SCALES) {
        for (bool hovered : {false, true}) {
            Field field;
            const auto& k = field.colours;
            const Colour box = hovered ? k.box_hover : k.box;
            const Pixmap p = drawn(field, rect, {.hovered = hovered}, s);
            const std::string name = str(hovered ? "hovered" : "idle", where(s));
            // The box starts half a pixel in; the border covers exactly the first pixel row.
            const Rgba8 edge = p.rgba_at(std::uint32_t(60 * s), 0);
            // The top row mixes the border over the box at half coverage, so the match is looser.
            // Row 1 is already pure box at both scales, so the border stays one device pixel
            // thick.
            EXPECT_TRUE(is(edge, over(k.border, Colour{box.r, box.g, box.b, 0.5f}), 6))
                << "edge " << text(edge) << name;
            EXPECT_TRUE(is(p.rgba_at(std::uint32_t(60 * s), 1), box)) << "second row " << name;
            EXPECT_TRUE(is(at(p, 30, 10, s), box)) << "inside " << name;
            // Chevron centred 8 from the right edge, arms ±2.88 wide.
            EXPECT_EQ(nearest(at(p, 110.56f, 10.0f, s), {box, k.chevron}), 1u) << "left arm " << name;
            EXPECT_EQ(nearest(at(p, 113.9f, 10.0f, s), {box, k.chevron}), 1u) << "right arm " << name;
            EXPECT_EQ(nearest(at(p, 112.0f, 7.5f, s), {box, k.chevron}), 0u) << "inside the V " << name;
        }
    }
}

// The lamp spans 69.7 to 75.7, so 72.7 is its middle. It reads on from value 0.5, and the face at
// x = 20.5 shows only selection.
TEST(TabDraw, FaceShowsSelectionAndLampShowsValue) {
    const Rect rect{0.5f, 0.5f, 80, 20};
    struct Case {
        bool selected;
        float value;
    };
    for (float s : SCALES) {
        for (const Case& c : {Case{false, 0}, Case{true, 0}, Case{false, 1}, Case{true, 0.5f}}) {
            Tab tab;
            const auto& k = tab.colours;
            const Pixmap p = drawn(tab, rect, {.value = c.value, .selected = c.selected}, s);
            const std::string name = str(c.selected ? "selected" : "unselected", " value ", c.value, where(s));
            EXPECT_TRUE(is(at(p, 20.5f, 10.5f, s), c.selected ? k.face_selected : k.face)) << name;
            // Lamp: d = 6, at x = 80.5 - 10.8 .. 75.7, centred on the tab's middle.
            EXPECT_TRUE(is(at(p, 72.7f, 10.5f, s), c.value >= 0.5f ? k.lamp_on : k.lamp_off)) << "lamp " << name;
        }
    }
}

TEST(BlankDraw, DrawsNothing) {
    Blank blank;
    // Every active state at scale 2 must still leave the pixmap fully transparent.
    const Pixmap p = drawn(blank, {0, 0, 10, 10}, {.value = 1, .hovered = true, .pressed = true}, 2);
    for (std::uint32_t y = 0; y < p.height(); ++y)
        for (std::uint32_t x = 0; x < p.width(); ++x) ASSERT_EQ(p.rgba_at(x, y).a, 0);
}

// Each of the nine built-in widgets must report false from draws_dimmed.
TEST(BuiltInWidgets, NoneDrawsTheDimmedLookItself) {
    Knob knob;
    Fader fader;
    Selector selector;
    Bat bat;
    Lamp lamp;
    Push push;
    Field field;
    Tab tab;
    Blank blank;
    for (const Widget* w :
         std::initializer_list<const Widget*>{&knob, &fader, &selector, &bat, &lamp, &push, &field, &tab, &blank})
        EXPECT_FALSE(w->draws_dimmed());
}

}  // namespace
}  // namespace skeinframe
