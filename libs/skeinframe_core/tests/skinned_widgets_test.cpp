// The skinned widgets over stand-in skins: which frame shows, how a pointer turns, where caps go.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "skeinframe_core/sprite_fader.hpp"
#include "skeinframe_core/sprite_frames.hpp"
#include "skeinframe_core/sprite_knob.hpp"
#include "skeinframe_core/sprite_switch.hpp"
#include "skeinframe_core/sprite_tab.hpp"
#include "skeinframe_core_testing/test_skin.hpp"
#include "skeinframe_core_testing/widget_test_support.hpp"

namespace skeinframe {
namespace {

using namespace widget_test;

// Every drawing test runs at both scales, so placement is checked in physical pixels too.
constexpr float SCALES[] = {1.0f, 2.0f};
// Suffix for failure messages, naming the scale.
std::string where(float scale) { return str(" at scale ", scale); }

// Frame k of a stand-in skin is painted in FRAME[k].
constexpr std::array<Colour, 9> FRAME{{
    Colour::rgba8(200, 40, 40),
    Colour::rgba8(40, 200, 40),
    Colour::rgba8(40, 40, 200),
    Colour::rgba8(200, 200, 40),
    Colour::rgba8(200, 40, 200),
    Colour::rgba8(40, 200, 200),
    Colour::rgba8(120, 60, 20),
    Colour::rgba8(20, 60, 120),
    Colour::rgba8(60, 120, 20),
}};
constexpr Colour WHITE{1, 1, 1, 1};
constexpr Colour BLACK{0, 0, 0, 1};

// The frame whose colour the pixel shows (FRAME.size() when none).
std::size_t frame_shown(Rgba8 pixel) {
    // Tolerance 2 per channel keeps bilinear edge pixels from matching a frame colour; no match
    // returns FRAME.size().
    for (std::size_t k = 0; k < FRAME.size(); ++k)
        if (is(pixel, FRAME[k], 2)) return k;
    return FRAME.size();
}

// ---- Knobs ----------------------------------------------------------------------------------

constexpr Size KNOB_SIZE{64, 64};
constexpr Rect KNOB_AT{10, 6, 64, 64};  // centre (42, 38)

// A body frame: its colour with a black marker in the top left corner (it shows rotation).
LayerDef body(std::size_t k) {
    // Fills the whole frame with its colour, then puts the marker at units 2 to 10. The marker is
    // scaled with the frame, so it stays put in logical units.
    return {KNOB_SIZE, [k](Pixmap& p, float s) {
                p.fill(FRAME[k]);
                p.fill_rect(2, 2, 8, 8, raster::Paint::colour(BLACK), Transform::from_scale(s, s));
            }};
}
// A pointer: a white bar straight up from radius 12 to radius 28 about the centre.
LayerDef pointer() {
    // The bar spans local x 30 to 34 and y 4 to 20, so its middle column is x 42 at KNOB_AT and it
    // runs from y 10 to 26.
    return {KNOB_SIZE, [](Pixmap& p, float s) {
                p.fill_rect(30, 4, 4, 16, raster::Paint::colour(WHITE), Transform::from_scale(s, s));
            }};
}

// Degrees are clockwise from straight up in y-down coordinates: 90 degrees at radius r gives (42 +
// r, 38).
raster::PointF around(float degrees, float r) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return {42 + std::sin(a) * r, 38 - std::cos(a) * r};
}

// A fresh cache per draw keeps each case from seeing rasters made by another.
Pixmap drawn_knob(const Skin& skin, float value, float scale) {
    SkinCache cache;
    SpriteKnob knob(cache.get(skin));
    return drawn(knob, KNOB_AT, {.value = value}, scale);
}

// The angle of the pointer: the first of the probed angles where the bar shows.
void expect_pointer_at(const Pixmap& p, float degrees, float scale, const std::string& name) {
    // Radius 20 lies midway along the bar, between radii 12 and 28.
    const raster::PointF on = around(degrees, 20);
    EXPECT_TRUE(is(at(p, on.x, on.y, scale), WHITE, 8)) << "pointer at " << degrees << " " << name;
    const raster::PointF off = around(degrees + 30, 20);
    // Uses a looser tolerance than the on-bar check, so only clearly white pixels 30 degrees on
    // count as a second pointer.
    EXPECT_FALSE(is(at(p, off.x, off.y, scale), WHITE, 60)) << "nothing 30 degrees on " << name;
}

// With a step, layer 0 turns as the pointer and the body frames track the angle modulo the step.
// For value 0.25 the angle is -67.5, which is 7.5 into a 15-degree period: 7.5 / 2.5 = 3 frames
// on, so layer 4 shows.
TEST(SpriteKnob, BodyFramesRepeatEveryStepWhileThePointerTurns) {
    // Seven layers: pointer, then six body frames 2.5 degrees apart; sweep 270, step 15.
    const TestSkin skin("knob", {pointer(), body(1), body(2), body(3), body(4), body(5), body(6)}, 270, 15);
    struct Case {
        float value;
        std::size_t frame;
    };
    const Case cases[] = {
        {0.5f, 1},               // upright
        {0.5f + 2.5f / 270, 2},  // one body frame on
        {0.5f + 5.0f / 270, 3},
        {0.5f + 14.0f / 270, 1},  // 5.6 frames: rounds to 6, which is frame 1 again
        {0.5f + 15.0f / 270, 1},  // a whole period
        {0.5f - 2.5f / 270, 6},   // anticlockwise: 12.5 degrees into the period
        {0.25f, 4},               // -67.5 degrees: 7.5 into the period
        {0.0f, 1},
        {1.0f, 1},
        {-0.5f, 1},  // clamped to 0
    };
    // (42, 66) is on the body below the bar, which identifies the body frame. (15, 11) lies on the
    // black marker only if the body is drawn unrotated.
    for (float s : SCALES) {
        for (const Case& c : cases) {
            const Pixmap p = drawn_knob(skin.skin(), c.value, s);
            const std::string name = str("value ", c.value, where(s));
            EXPECT_EQ(frame_shown(at(p, 42, 66, s)), c.frame) << name;
            EXPECT_TRUE(is(at(p, 15, 11, s), BLACK)) << "the body is not rotated " << name;
            // The pointer angle is (value - 0.5) × 270 with value clamped to [0, 1], so -0.5 draws
            // like 0.
            expect_pointer_at(p, (std::clamp(c.value, 0.0f, 1.0f) - 0.5f) * 270, s, name);
        }
    }
}

// With two layers and no step, layer 0 is the still body and layer 1 the pointer, whatever the
// value.
TEST(SpriteKnob, TwoLayersAreAFixedBodyAndATurningPointer) {
    const TestSkin skin("two", {body(2), pointer()}, 270, 0);
    for (float s : SCALES) {
        for (float v : {0.0f, 0.5f, 1.0f, 0.8f}) {
            const Pixmap p = drawn_knob(skin.skin(), v, s);
            const std::string name = str("value ", v, where(s));
            EXPECT_EQ(frame_shown(at(p, 42, 66, s)), 2u) << name;
            EXPECT_TRUE(is(at(p, 15, 11, s), BLACK)) << "the body is not rotated " << name;
            expect_pointer_at(p, (v - 0.5f) * 270, s, name);
        }
    }
}

// With three or more layers and no step, value picks one unrotated frame: 0.3 × 8 = 2.4 gives
// frame 2 and 0.32 × 8 = 2.56 gives frame 3. The corner probe matches the centre only if the frame
// is not turned.
TEST(SpriteKnob, ThreeOrMoreLayersWithoutStepAreAFilmstrip) {
    std::vector<LayerDef> frames;
    for (std::size_t k = 0; k < 9; ++k) frames.push_back(solid(KNOB_SIZE, FRAME[k]));
    const TestSkin skin("strip", frames, 270, 0);
    struct Case {
        float value;
        std::size_t frame;
    };
    for (float s : SCALES) {
        for (const Case& c : {Case{0.5f, 4}, Case{1, 8}, Case{0, 0}, Case{0.3f, 2}, Case{0.32f, 3}, Case{2, 8}}) {
            const Pixmap p = drawn_knob(skin.skin(), c.value, s);
            EXPECT_EQ(frame_shown(at(p, 42, 38, s)), c.frame) << "value " << c.value << where(s);
            EXPECT_EQ(frame_shown(at(p, 11, 7, s)), c.frame) << "unrotated " << c.value << where(s);
        }
    }
}

// The knob copies sweep and step from the skin record it is built on.
TEST(SpriteKnob, SweepAndStepComeFromTheSkin) {
    const TestSkin skin("knob", {pointer(), body(1)}, 300, 20);
    SkinCache cache;
    const SpriteKnob knob(cache.get(skin.skin()));
    EXPECT_EQ(knob.sweep, 300);
    EXPECT_EQ(knob.step, 20);
    EXPECT_FALSE(knob.draws_dimmed());
}

// Both layouts read layer index 1, the first body frame in the stepped one and the pointer in the
// plain one, so a single layer aborts.
TEST(SpriteKnobDeath, SkinsWithTooFewLayersStop) {
    const TestSkin stepped("one", {pointer()}, 270, 15);
    EXPECT_DEATH(drawn_knob(stepped.skin(), 0.5f, 1), "index out of bounds: the len is 1 but the index is 1");
    const TestSkin plain("one", {body(1)}, 270, 0);
    EXPECT_DEATH(drawn_knob(plain.skin(), 0.5f, 1), "index out of bounds: the len is 1 but the index is 1");
}

// The knob's raster is shared; drawing needs a mutable borrow, which aborts while any other borrow
// is held.
TEST(SpriteWidgetDeath, DrawingWhileTheFramesAreTakenStops) {
    const TestSkin skin("two", {body(1), pointer()}, 270, 0);
    SkinCache cache;
    SpriteKnob knob(cache.get(skin.skin()));
    const auto held = knob.raster.borrow();
    EXPECT_DEATH(drawn(knob, KNOB_AT, {}, 1), "already borrowed");
}

// Rotation is (clamp(value, 0, 1) - 0.5) × sweep degrees about the centre: 0.75 of 360 is +90,
// which moves the point above (50, 50) to (60, 50).
TEST(KnobRotation, TurnsAboutTheCentreBySweepAroundTheMiddle) {
    struct Case {
        float value, sweep;
        raster::PointF top;  // where (50, 40), straight above the centre (50, 50), goes
    };
    const Case cases[] = {
        {0.5f, 270, {50, 40}},  {1.0f, 180, {60, 50}},  // +90: to the right
        {0.0f, 180, {40, 50}},                          // -90: to the left
        {7.0f, 180, {60, 50}},                          // clamped
        {0.75f, 360, {60, 50}},
    };
    for (const Case& c : cases) {
        const raster::PointF p = knob_rotation(50, 50, c.value, c.sweep).map({50, 40});
        EXPECT_NEAR(p.x, c.top.x, 1e-4) << c.value << " " << c.sweep;
        EXPECT_NEAR(p.y, c.top.y, 1e-4) << c.value << " " << c.sweep;
    }
}

// The index is value × (frames - 1), rounded and clamped to the frames: 3 frames at 0.25 give 0.5,
// which rounds to 1. Zero frames and NaN both give 0.
TEST(FilmstripFrame, NearestOfTheFramesClamped) {
    struct Case {
        std::size_t frames;
        float value;
        std::size_t frame;
    };
    const Case cases[] = {{0, 0.7f, 0}, {5, 0.3f, 1}, {5, 1.2f, 4},  {9, 0.5f, 4}, {9, 1, 8},
                          {1, 0.9f, 0}, {5, -1, 0},   {3, 0.25f, 1}, {5, NAN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(filmstrip_frame(c.frames, c.value), c.frame) << c.frames << " frames at " << c.value;
}

// ---- Faders ---------------------------------------------------------------------------------

// A 20 × 100 fader at (10, 6): cap 12 high, travel 88.
constexpr Rect FADER_AT{10, 6, 20, 100};
// Travel is 100 - 12 = 88: the cap's top runs from y 6 at value 1 to 94 at value 0.
constexpr Size FADER_SIZE{20, 100};
constexpr Size CAP_SIZE{20, 12};
// Each part has its own frame colour, so a probe tells them apart with frame_shown's palette.
const Colour TRACK = FRAME[0], FILL_TOP = FRAME[1], FILL_BOTTOM = FRAME[2], CAP = FRAME[3], DIM_CAP = FRAME[4];

// The fill picture: one colour above the middle, another below, so its placement shows.
LayerDef fill_picture() {
    return {FADER_SIZE, [](Pixmap& p, float s) {
                p.fill(FILL_BOTTOM);
                p.fill_rect(0, 0, 20, 50, raster::Paint::colour(FILL_TOP), Transform::from_scale(s, s));
            }};
}

// At value 0.5 this is 50, so the cap covers 50 to 62 and its centre is 56.
float cap_top(float v) { return 6 + (1 - v) * 88; }

// Layers are track, fill picture, cap and dimmed cap; a skin uses the first two, three or all
// four. At value 1 the cap's centre is 12, and the fill below it shows the picture's top half down
// to 6 + 50 = 56, then its bottom half.
TEST(SpriteFader, LayersByCount) {
    const TestSkin two("two", {solid(FADER_SIZE, TRACK), solid(CAP_SIZE, CAP)}, 0, 0);
    const TestSkin three("three", {solid(FADER_SIZE, TRACK), fill_picture(), solid(CAP_SIZE, CAP)}, 0, 0);
    const TestSkin four(
        "four", {solid(FADER_SIZE, TRACK), fill_picture(), solid(CAP_SIZE, CAP), solid(CAP_SIZE, DIM_CAP)}, 0, 0);
    struct Probe {
        float y;
        Colour colour;
    };
    struct Case {
        const char* name;
        const TestSkin* skin;
        float value;
        bool dimmed;
        Colour cap;
        std::vector<Probe> probes;  // down the middle of the control
    };
    const Case cases[] = {
        // The fill shows from the cap's centre down, cut from a picture placed at the control.
        {"three at 0", &three, 0, false, CAP, {{20, TRACK}, {60, TRACK}, {92, TRACK}}},
        {"three at 1", &three, 1, false, CAP, {{25, FILL_TOP}, {50, FILL_TOP}, {60, FILL_BOTTOM}, {100, FILL_BOTTOM}}},
        {"three at 0.5", &three, 0.5f, false, CAP, {{30, TRACK}, {75, FILL_BOTTOM}}},
        {"three dimmed", &three, 0.5f, true, CAP, {{75, FILL_BOTTOM}}},
        {"four at 0.5", &four, 0.5f, false, CAP, {{30, TRACK}, {75, FILL_BOTTOM}}},
        {"four dimmed", &four, 0.5f, true, DIM_CAP, {{30, TRACK}, {75, TRACK}}},
        {"two at 1", &two, 1, false, CAP, {{50, TRACK}, {100, TRACK}}},
    };
    for (float s : SCALES) {
        for (const Case& c : cases) {
            SkinCache cache;
            SpriteFader fader(cache.get(c.skin->skin()), false);
            const Pixmap p = drawn(fader, FADER_AT, {.value = c.value, .dimmed = c.dimmed}, s);
            const std::string name = str(c.name, where(s));
            // Offsets 1 and 11 lie just inside the 12-unit cap's top and bottom.
            EXPECT_TRUE(is(at(p, 20, cap_top(c.value) + 1, s), c.cap)) << "cap " << name;
            EXPECT_TRUE(is(at(p, 20, cap_top(c.value) + 11, s), c.cap)) << "cap bottom " << name;
            for (const Probe& probe : c.probes)
                EXPECT_TRUE(is(at(p, 20, probe.y, s), probe.colour))
                    << "at y " << probe.y << " " << text(at(p, 20, probe.y, s)) << " " << name;
        }
    }
}

// A one-layer skin supplies only the cap; the track is drawn in the fader's own colours, which the
// probes read from fader.colours.
TEST(SpriteFader, OneLayerCapRunsOverTheBuiltInTrack) {
    const TestSkin one("one", {solid(CAP_SIZE, CAP)}, 0, 0);
    for (float s : SCALES) {
        for (bool selector : {false, true}) {
            SkinCache cache;
            SpriteFader fader(cache.get(one.skin()), selector);
            const auto& k = fader.colours;
            const Pixmap p = drawn(fader, FADER_AT, {.value = 0.5f, .steps = 3}, s);
            const std::string name = str(selector ? "selector" : "fader", where(s));
            EXPECT_TRUE(is(at(p, 20, cap_top(0.5f) + 6, s), CAP)) << name;
            // Below the cap: the fader's slot is filled, the selector's bare.
            EXPECT_TRUE(is(at(p, 20, 80, s), selector ? k.slot : k.fill)) << "slot " << name;
            EXPECT_TRUE(is(at(p, 20, 30, s), k.slot)) << "slot above " << name;
            // Marks only on the selector: its bottom mark at the track's bottom.
            EXPECT_EQ(nearest(at(p, 12, 6 + 6 + 88, s), {{}, k.marks}), selector ? 1u : 0u) << "mark " << name;
        }
    }
}

// The dimmed cap is used only by a four-layer skin that is not a selector; a three-layer skin has
// no dimmed cap at all.
TEST(SpriteFader, OnlyAFourLayerFaderDrawsItsOwnDimming) {
    const TestSkin three("three", {solid(FADER_SIZE, TRACK), fill_picture(), solid(CAP_SIZE, CAP)}, 0, 0);
    const TestSkin four(
        "four", {solid(FADER_SIZE, TRACK), fill_picture(), solid(CAP_SIZE, CAP), solid(CAP_SIZE, DIM_CAP)}, 0, 0);
    SkinCache cache;
    EXPECT_TRUE(SpriteFader(cache.get(four.skin()), false).draws_dimmed());
    EXPECT_FALSE(SpriteFader(cache.get(four.skin()), true).draws_dimmed()) << "a selector";
    EXPECT_FALSE(SpriteFader(cache.get(three.skin()), false).draws_dimmed());
}

// ---- Switches and tabs ----------------------------------------------------------------------

constexpr Size SWITCH_SIZE{30, 30};
constexpr Rect SWITCH_AT{10, 6, 30, 30};

// The frame is the value rounded over the frames: three frames map 0.24 to 0.48, giving 0, and
// 0.26 to 0.52, giving 1. Hover and press are set so the cases show they do not change the frame.
// The side probes show the frame stays within the control.
TEST(SpriteSwitch, OneFramePerState) {
    const TestSkin two("two", {solid(SWITCH_SIZE, FRAME[0]), solid(SWITCH_SIZE, FRAME[1])}, 270, 0);
    const TestSkin three(
        "three", {solid(SWITCH_SIZE, FRAME[0]), solid(SWITCH_SIZE, FRAME[1]), solid(SWITCH_SIZE, FRAME[2])}, 270, 0);
    const TestSkin one("one", {solid(SWITCH_SIZE, FRAME[0])}, 270, 0);
    struct Case {
        const TestSkin* skin;
        float value;
        std::size_t frame;
    };
    const Case cases[] = {
        {&two, 0, 0},   {&two, 0.49f, 0},   {&two, 0.5f, 1},    {&two, 1, 1},    {&three, 0, 0}, {&three, 0.5f, 1},
        {&three, 1, 2}, {&three, 0.24f, 0}, {&three, 0.26f, 1}, {&one, 0.2f, 0},  // a one-frame skin is fine while off
    };
    for (float s : SCALES) {
        for (const Case& c : cases) {
            SkinCache cache;
            SpriteSwitch sw(cache.get(c.skin->skin()));
            const Pixmap p = drawn(sw, SWITCH_AT, {.value = c.value, .hovered = true, .pressed = true}, s);
            const std::string name = str(c.skin->skin().name, " at ", c.value, where(s));
            EXPECT_EQ(frame_shown(at(p, 25, 21, s)), c.frame) << name;
            EXPECT_EQ(frame_shown(at(p, 10, 6, s)), c.frame) << "top left corner " << name;
            EXPECT_EQ(at(p, 9.5f, 21, s).a, 0) << "nothing left of the control " << name;
            EXPECT_EQ(at(p, 40.5f, 21, s).a, 0) << "nothing right of the control " << name;
        }
    }
}

// Value 1 needs frame 1, which a one-frame skin lacks.
TEST(SpriteSwitchDeath, OneFrameSkinSwitchedOnStops) {
    const TestSkin one("one", {solid(SWITCH_SIZE, FRAME[0])}, 270, 0);
    SkinCache cache;
    SpriteSwitch sw(cache.get(one.skin()));
    EXPECT_DEATH(drawn(sw, SWITCH_AT, {.value = 1}, 1), "index out of bounds: the len is 1 but the index is 1");
}

// A two-frame tab shows frame 1 when selected and 0 otherwise. A four-frame tab adds 2 when
// selected and 1 when value is at least 0.5, so selected at 0.49 shows frame 2.
TEST(SpriteTab, FrameBySelectionAndLamp) {
    const TestSkin two("two", {solid(SWITCH_SIZE, FRAME[0]), solid(SWITCH_SIZE, FRAME[1])}, 0, 0);
    const TestSkin four("four",
                        {solid(SWITCH_SIZE, FRAME[0]), solid(SWITCH_SIZE, FRAME[1]), solid(SWITCH_SIZE, FRAME[2]),
                         solid(SWITCH_SIZE, FRAME[3])},
                        0, 0);
    struct Case {
        const TestSkin* skin;
        bool selected;
        float value;
        std::size_t frame;
    };
    const Case cases[] = {
        {&two, false, 1, 0},     {&two, true, 0, 1},      {&two, true, 1, 1},  {&four, false, 0, 0},
        {&four, false, 0.5f, 1}, {&four, true, 0.49f, 2}, {&four, true, 1, 3},
    };
    for (float s : SCALES) {
        for (const Case& c : cases) {
            SkinCache cache;
            SpriteTab tab(cache.get(c.skin->skin()));
            const Pixmap p = drawn(tab, SWITCH_AT, {.value = c.value, .selected = c.selected}, s);
            EXPECT_EQ(frame_shown(at(p, 25, 21, s)), c.frame)
                << c.skin->skin().name << (c.selected ? " selected" : "") << " value " << c.value << where(s);
        }
    }
}

// Selection needs frame 1 even at the default value, so one frame is not enough.
TEST(SpriteTabDeath, OneFrameSkinSelectedStops) {
    const TestSkin one("one", {solid(SWITCH_SIZE, FRAME[0])}, 0, 0);
    SkinCache cache;
    SpriteTab tab(cache.get(one.skin()));
    EXPECT_DEATH(drawn(tab, SWITCH_AT, {.selected = true}, 1), "index out of bounds: the len is 1 but the index is 1");
}

}  // namespace
}  // namespace skeinframe
