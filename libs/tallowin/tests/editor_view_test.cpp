// Tallowin's editor view as its window host drives it, over the product's editor state and a real
// engine bridge: scripted raw input (hover and tooltip, knob drags plain and fine, the wheel,
// double clicks, lever and button clicks, Escape on the save dialog) with what the model and the
// engine end see after each step, and after each step a frame that equals a full render of the
// same state; cursors over every control; dropped presets and preset libraries; the notice's time;
// an idle frame that draws nothing. Pictures of a few steps go to $SKEINFRAME_TEST_OUT
// (tallowin_view_tooltip_x*.png, tallowin_view_drag_x*.png, tallowin_view_panel_x*.png).

#include "skeinframe/editor_view.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host_heard.hpp"
#include "skeinframe/dialog.hpp"
#include "skeinframe/memory_store.hpp"
#include "skeinframe_bridge/link.hpp"
#include "skeinframe_bridge/native_bridge.hpp"
#include "skeinframe_bridge/recording_link.hpp"
#include "skeinframe_host_native/dir_store.hpp"
#include "skeinframe_host_native_testing/data_home.hpp"
#include "tallowin/faceplate.hpp"
#include "tallowin/params.hpp"
#include "tallowin/plugin_ui.hpp"
#include "tallowin/state.hpp"
#include "tallowin_testing/panel_compositor.hpp"
#include "tallowin_testing/panel_pictures.hpp"

namespace {

using namespace skeinframe;
using tallowin::PARAMS;
using tallowin::PLUGIN_UI;
using tallowin::faceplate::CONTROLS;
using tallowin::panel_test::named;
using tallowin::panel_test::same_pixels;
using tallowin::panel_test::write_png;
namespace param = tallowin::param;
namespace ctl = tallowin::faceplate::control;

using tallowin::panel_test::Heard;
using tallowin::panel_test::Recorder;

// Builders for one entry of a Heard list: a kind letter, the parameter and a value. Only `v` takes
// a value. `b` and `e` put 0.0f in the value slot, so a heard `b` or `e` entry matches in `same`
// only when its value is within 1e-4 of 0.
std::tuple<char, ParamIndex, float> b(ParamIndex p) { return {'b', p, 0.0f}; }
std::tuple<char, ParamIndex, float> v(ParamIndex p, float value) { return {'v', p, value}; }
std::tuple<char, ParamIndex, float> e(ParamIndex p) { return {'e', p, 0.0f}; }

// Equal kinds and parameters, values within a float's rounding of the unit conversions.
bool same(const Heard& a, const Heard& b) {
    // A length mismatch fails before any entry is compared. For example, an expected {b, v, e}
    // against a heard {b, v} returns false here.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto& [ka, pa, va] = a[i];
        const auto& [kb, pb, vb] = b[i];
        // Kinds and parameters must match exactly, but values only within 1e-4. A heard 0.19999
        // against an expected v(p, 0.2f) still passes.
        if (ka != kb || pa != pb || std::fabs(va - vb) > 1e-4f) return false;
    }
    return true;
}

// Builds the failure text for `run`. An entry ('v', p, 2.0f) with index_of(p) equal to 0 becomes
// "v0=2.000000 ", because std::to_string prints six decimals.
std::string text_of(const Heard& heard) {
    std::string out;
    for (const auto& [k, p, value] : heard)
        out += std::string(1, k) + std::to_string(index_of(p)) + "=" + std::to_string(value) + " ";
    return out;
}

// The editor as the window host drives it: the product's state over a real bridge with the
// shell's end of the link, the view at a display scale with the version badge, one frame.
struct Window {
    // Members initialise in declaration order: bridge, link, state, view. So `bridge` is fully
    // built before `link` and `state` move its two ends out, and `state` exists before the view is
    // made from it. Reordering the member declarations would break this.
    explicit Window(float scale)
        : bridge(tallowin::panel_test::Panel::make_bridge()),
          link(std::move(bridge.engine_end)),
          state(tallowin::state(std::make_unique<UiLink>(std::move(bridge.ui_link)))),
          view(EditorView::make(state, PLUGIN_UI.raster())) {
        // The frame is sized only after the scale and badge are set, from the compositor's frame
        // size at that moment. The first render then draws the whole window, so every script
        // starts from a fully drawn frame.
        view.set_scale(scale);
        view.set_badge(tallowin::panel_test::badge());
        frame = make_frame();
        (void)render();
    }

    // Allocates a pixmap of the compositor's current frame size. It is used both for the window's
    // own frame and for the fresh target in `full`.
    raster::Pixmap make_frame() const {
        return std::move(*raster::Pixmap::make(view.compositor().frame_size().w, view.compositor().frame_size().h));
    }
    // Copies the damaged rectangles that view.render reports into a vector, so tests can compare
    // them against expected rects or check them for emptiness.
    std::vector<IRect> render() {
        const auto drawn = view.render(state, frame);
        return {drawn.begin(), drawn.end()};
    }
    // `now = at` updates the window's clock in the same expression that hands the time to the
    // event. `now` therefore always holds the time of the last input or tick.
    void input(double at, RawKind kind) { view.handle(state, RawEvent{std::move(kind), now = at}); }
    void tick(double at) { view.tick(state, now = at); }
    // What the host hears at the next parameter flush (the instance inactive).
    Heard drain() {
        // Each step's expected Heard lists only that step's events. `run` relies on every drain
        // taking what is pending and leaving nothing for the next step.
        Recorder r;
        link.ui_to_host(r);
        return r.heard;
    }
    // The same state drawn whole: the frame damaged all over, into a fresh pixmap.
    raster::Pixmap full() {
        // Setting the unchanged scale again is what damages the whole frame here. Because the
        // render goes into a new pixmap, nothing left in `frame` can hide a stale region. Setting
        // the scale also drops the tooltip (see the hover test), so `run` reads tip() before
        // calling this, and the next tick lays the tooltip out again.
        view.set_scale(view.compositor().scale());
        raster::Pixmap out = make_frame();
        (void)view.render(state, out);
        return out;
    }
    // Only the text is returned. The hover test reads the tooltip's scale directly from
    // view.tip().
    std::optional<std::string> tip() const {
        if (!view.tip()) return std::nullopt;
        return view.tip()->text;
    }

    // The bridge keeps whatever the constructor does not move out of its engine_end and ui_link.
    native::Bridge bridge;
    // The engine end of the link. `drain` flushes it into a Recorder, and `run` asks it whether a
    // gesture is open.
    Link link;
    EditorState state;
    EditorView view;
    raster::Pixmap frame = *raster::Pixmap::make(1, 1);
    // The time of the last input or tick, on the same clock as the Step times.
    double now = 0.0;
};

// The middle of a control's faceplate rect, looked up by its control number. Every script aims its
// pointer here.
Point centre(ControlId c) {
    const Rect& r = CONTROLS[control_number(c)].rect;
    return {r.x + r.w / 2, r.y + r.h / 2};
}
raw::Move move(Point p, Modifiers m = {}) { return {m, p}; }
// Presses and releases always use the left button with no modifiers. Only `move` can carry
// modifiers, such as SHIFT.
raw::Down down(Point p) { return {{}, p, Button::Left}; }
raw::Up up(Point p) { return {{}, p, Button::Left}; }
// Wheel lines go in the second component only. Negative lines mean down, as the Mix test shows (99
// after -1).
raw::Wheel wheel(Point p, float lines) { return {{}, p, {0, lines}}; }
Point at(float x, float y) { return {x, y}; }

constexpr Modifiers SHIFT{.shift = true};

// One step of a script: input at a time (none: a frame only), then a frame at that time.
struct Step {
    // Names the step in every failure message.
    const char* what;
    // The time handed to both the input and the tick of this step.
    double at;
    // Empty for a frame-only step: no input is sent, but the tick, render, drain and all checks
    // still run.
    std::optional<RawKind> event;
    std::optional<std::string> tip = std::nullopt;  // the tooltip shown afterwards
    Heard heard = {};                               // what the engine end hears of this step
    bool gesture = false;                           // a gesture open on the script's parameter afterwards
};

// Each multi-scale test builds a fresh Window per scale, and pictures get an _x1 or _x2 suffix
// from `named`.
constexpr float SCALES[] = {1.0f, 2.0f};

// Runs the steps; after each one the frame must equal a full render. `picture(i)` names the
// picture to write after step i, if any.
void run(Window& w, ParamIndex p, const std::vector<Step>& steps,
         const std::function<const char*(std::size_t)>& picture = {}) {
    // The scale is read once, for failure messages and picture names.
    const float scale = w.view.compositor().scale();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        // Order within a step: input, then tick at the same time, then render, then drain. The
        // checks therefore see the state after the step's frame is drawn.
        if (s.event) w.input(s.at, *s.event);
        w.tick(s.at);
        (void)w.render();
        const Heard heard = w.drain();
        EXPECT_TRUE(same(heard, s.heard)) << s.what << " at scale " << scale << ": heard " << text_of(heard);
        EXPECT_EQ(w.tip(), s.tip) << s.what;
        // The model and the link's engine end must agree on whether a gesture is open, or the host
        // would see a gesture the editor does not hold.
        EXPECT_EQ(w.state.model().gesture(p).has_value(), s.gesture) << s.what;
        EXPECT_EQ(w.link.gesture_open(p), s.gesture) << s.what << ": the host sees the same gesture";
        // The picture is written from the incremental frame before `full` renders the whole
        // window, so what is saved is what the window host would show.
        if (const char* name = picture ? picture(i) : nullptr) write_png(w.frame, named(name, scale));
        // An ASSERT, not an EXPECT: the first stale frame stops the script, since every later step
        // would build on it.
        ASSERT_TRUE(same_pixels(w.frame, w.full())) << s.what << " at scale " << scale << ": stale pixels";
    }
}

TEST(TallowinEditorView, HoverShowsTheTooltipAfterTheDwellAndLeavingTakesItAway) {
    const Point knob = centre(ctl::BIT_DEPTH);
    // The dwell runs from the last move. The move at 1000 shows the tooltip at 1500 but not at
    // 1499. The move at 1600 restarts it, so it shows again at 2100 = 1600 + 500. The move at 2300
    // brings it back at 2800.
    const std::vector<Step> steps = {
        {"the pointer comes over the knob", 1000, move(knob), std::nullopt, {}},
        {"just before the dwell", 1499, std::nullopt, std::nullopt, {}},
        {"the dwell", 1500, std::nullopt, "Bit Depth  4.0 bits", {}},
        {"a later frame keeps it", 1516, std::nullopt, "Bit Depth  4.0 bits", {}},
        {"a move hides it", 1600, move(at(knob.x + 1, knob.y)), std::nullopt, {}},
        {"the next dwell shows it again", 2100, std::nullopt, "Bit Depth  4.0 bits", {}},
        {"onto the faceplate", 2200, move(at(600, 20)), std::nullopt, {}},
        {"back on the knob and a dwell", 2300, move(knob), std::nullopt, {}},
        {"…", 2800, std::nullopt, "Bit Depth  4.0 bits", {}},
        {"the pointer leaves the window", 2900, raw::Leave{}, std::nullopt, {}},
        {"no dwell without the pointer", 4000, std::nullopt, std::nullopt, {}},
    };
    for (const float s : SCALES) {
        Window w(s);
        // The picture is taken after step 2, the first frame with the tooltip.
        run(w, param::BIT_DEPTH, steps, [](std::size_t i) { return i == 2 ? "tallowin_view_tooltip" : nullptr; });
        // After the Leave, the state holds no pointer position at all, which is why the step at
        // 4000 shows no tooltip.
        EXPECT_EQ(w.state.pointer(), std::nullopt);

        // The same window continues on the same clock, so a second script can follow on from 5000.
        run(w, param::BIT_DEPTH,
            {{"back on the knob", 5000, move(knob)}, {"dwell", 5500, std::nullopt, "Bit Depth  4.0 bits"}});
        // No frame is compared after this scale change; only the tooltip's layout scale is
        // checked.
        w.view.set_scale(1.5f);
        EXPECT_EQ(w.view.tip(), std::nullopt) << "a new scale drops the tooltip";
        w.tick(5516);
        ASSERT_TRUE(w.view.tip());
        EXPECT_EQ(w.view.tip()->scale, 1.5f) << "and the next frame lays it out again for the new scale";
    }
}

TEST(TallowinEditorView, AKnobDragIsOneGestureWithItsValuesOnTheWayAndTheTooltipFollowing) {
    const Point knob = centre(ctl::GAIN);
    const ParamIndex p = param::GAIN;
    // Drags move 1 dB per 10 units, in the same units at both scales. The press at 1010 and the
    // 2-unit move hear nothing: `b` arrives together with the first value once the drag starts.
    // From 2 dB, moving 50 down would reach -3, so the value clamps at 0. The next 10 up then
    // gives 1.0 at once, rather than -2, so the clamp moves the drag's reference point.
    const std::vector<Step> steps = {
        {"over the knob", 1000, move(knob), std::nullopt, {}},
        {"press", 1010, down(knob), std::nullopt, {}},
        {"2 units: not yet a drag", 1020, move(at(knob.x, knob.y - 2)), std::nullopt, {}},
        {"10 up: the drag starts", 1030, move(at(knob.x, knob.y - 10)), "Gain  1.0 dB", {b(p), v(p, 1.0f)}, true},
        {"10 more", 1040, move(at(knob.x, knob.y - 20)), "Gain  2.0 dB", {v(p, 2.0f)}, true},
        {"a frame while still", 1056, std::nullopt, "Gain  2.0 dB", {}, true},
        {"far below: the bottom end", 1060, move(at(knob.x, knob.y + 30)), "Gain  0.0 dB", {v(p, 0.0f)}, true},
        {"10 back up turns at once", 1070, move(at(knob.x, knob.y + 20)), "Gain  1.0 dB", {v(p, 1.0f)}, true},
        {"release", 1080, up(at(knob.x, knob.y + 20)), std::nullopt, {e(p)}, false},
        {"a frame later", 1096, std::nullopt, std::nullopt, {}, false},
    };
    for (const float s : SCALES) {
        Window w(s);
        // The picture is taken after step 4, with the value at 2.0 dB and the tooltip following
        // it.
        run(w, p, steps, [](std::size_t i) { return i == 4 ? "tallowin_view_drag" : nullptr; });
        EXPECT_EQ(w.state.model().value(p), 1.0f);
        // The whole drag, with all its values, makes a single entry in the undo history.
        EXPECT_EQ(w.state.model().history().done().size(), 1u) << "one undo step";
        // The pointer is released at knob.y + 20 and the knob still counts as hovered afterwards.
        EXPECT_TRUE(w.view.states()[control_number(ctl::GAIN)].hovered);
    }
}

TEST(TallowinEditorView, ShiftDragsTenTimesFiner) {
    const Point knob = centre(ctl::GAIN);
    const ParamIndex p = param::GAIN;
    // The modifier is read on each move. With SHIFT, 20 up gives 0.2 and 60 more adds 0.6,
    // reaching 0.8. The next 10 up without SHIFT adds a full 1.0, giving 1.8.
    const std::vector<Step> steps = {
        {"press", 1000, down(knob), std::nullopt, {}},
        {"20 up with shift", 1010, move(at(knob.x, knob.y - 20), SHIFT), "Gain  0.2 dB", {b(p), v(p, 0.2f)}, true},
        {"60 more with shift", 1020, move(at(knob.x, knob.y - 80), SHIFT), "Gain  0.8 dB", {v(p, 0.8f)}, true},
        {"10 more without", 1030, move(at(knob.x, knob.y - 90)), "Gain  1.8 dB", {v(p, 1.8f)}, true},
        {"release", 1040, up(at(knob.x, knob.y - 90)), std::nullopt, {e(p)}, false},
    };
    // A single scale is enough here: the drag test already shows that units do not depend on
    // scale.
    Window w(1);
    run(w, p, steps);
}

TEST(TallowinEditorView, TheWheelMovesAKnobByAHundredthAndALeverByALabelPerEvent) {
    const Point mix = centre(ctl::MIX), lever = centre(ctl::STEREO);
    const ParamIndex m = param::MIX, s = param::STEREO;
    // Mix starts at 100. Each wheel event is its own b, v, e gesture that moves one unit per line:
    // -1 gives 99, -3 gives 96, +1 gives 97. On the Stereo lever, three lines down still move only
    // one label, from Linked to 1.0. The faceplate takes no wheel at all.
    const std::vector<Step> steps = {
        {"one line down on Mix", 1000, wheel(mix, -1), std::nullopt, {b(m), v(m, 99.0f), e(m)}},
        {"three lines down", 1010, wheel(mix, -3), std::nullopt, {b(m), v(m, 96.0f), e(m)}},
        {"one line up", 1020, wheel(mix, 1), std::nullopt, {b(m), v(m, 97.0f), e(m)}},
        {"three lines down on Stereo: one label", 1030, wheel(lever, -3), std::nullopt, {b(s), v(s, 1.0f), e(s)}},
        {"over the faceplate: nothing", 1040, wheel(at(600, 20), -1), std::nullopt, {}},
    };
    Window w(1);
    run(w, m, steps);
}

TEST(TallowinEditorView, ADoubleClickReturnsAKnobToItsDefaultAndASingleClickDoesNothing) {
    const Point knob = centre(ctl::GAMMA);
    const ParamIndex p = param::GAMMA;
    // The first click's release hears nothing. The second press comes 250 after the first release
    // and its release resets the value, so the reset is heard on the release. The press at 3000 is
    // too late to pair with anything.
    const std::vector<Step> steps = {
        {"press", 1000, down(knob), std::nullopt, {}},
        {"release: a single click", 1050, up(knob), std::nullopt, {}},
        {"press again soon", 1300, down(knob), std::nullopt, {}},
        {"release: a double click", 1350, up(knob), std::nullopt, {b(p), v(p, 0.0f), e(p)}},
        {"a click long after", 3000, down(knob), std::nullopt, {}},
        {"…is single again", 3050, up(knob), std::nullopt, {}},
    };
    for (const float s : SCALES) {
        Window w(s);
        // Gamma is moved off its default first, so the reset is visible. The drain then throws
        // away what that edit sends, so step 0 starts with nothing heard.
        w.state.edit([&](Edit& edit) { edit.set(p, 0.5f); });
        (void)w.drain();
        run(w, p, steps);
        EXPECT_EQ(w.state.model().value(p), 0.0f);
        // The stored value is 0 while the describe text reads 1.00: the display shows a converted
        // value, not the stored one.
        EXPECT_EQ(w.state.describe(ctl::GAMMA), "Gamma  1.00");
    }
}

TEST(TallowinEditorView, LeverAndButtonClicksFlipTheirParametersAsGestures) {
    const ParamIndex a = param::AUTO_GAIN, c = param::CRUSH_MODE, s = param::STEREO, d = param::DETECT;
    const Point stereo = centre(ctl::STEREO);
    // Every click opens and closes its gesture within the release, so each step expects no gesture
    // open afterwards. The presses at 3000 and 4000 change the defaults: Stereo from Linked to
    // Mono, and Detect from Range to Peak.
    const std::vector<Step> steps = {
        {"press Auto Gain", 1000, down(centre(ctl::AUTO_GAIN)), std::nullopt, {}},
        {"release: on", 1050, up(centre(ctl::AUTO_GAIN)), std::nullopt, {b(a), v(a, 1.0f), e(a)}},
        {"press Crush Mode", 2000, down(centre(ctl::CRUSH_MODE)), std::nullopt, {}},
        {"release: Symmetric", 2050, up(centre(ctl::CRUSH_MODE)), std::nullopt, {b(c), v(c, 1.0f), e(c)}},
        {"press Stereo near its foot", 3000, down(at(stereo.x, 112)), std::nullopt, {}},
        {"release: Mono", 3050, up(at(stereo.x, 112)), std::nullopt, {b(s), v(s, 0.0f), e(s)}},
        {"press Detect", 4000, down(centre(ctl::DETECT)), std::nullopt, {}},
        {"release: Peak", 4050, up(centre(ctl::DETECT)), std::nullopt, {b(d), v(d, 0.0f), e(d)}},
        {"click Auto Gain again", 5000, down(centre(ctl::AUTO_GAIN)), std::nullopt, {}},
        {"…off", 5050, up(centre(ctl::AUTO_GAIN)), std::nullopt, {b(a), v(a, 0.0f), e(a)}},
    };
    for (const float sc : SCALES) {
        Window w(sc);
        // The script is split after Auto Gain turns on, so the dimming can be checked in between.
        // With Auto Gain on, Gain is dimmed and Detect is not. After the last click turns it off,
        // Detect is dimmed.
        run(w, a, {steps.begin(), steps.begin() + 2});
        EXPECT_TRUE(w.view.states()[control_number(ctl::GAIN)].dimmed) << "Auto Gain on dims Gain";
        EXPECT_FALSE(w.view.states()[control_number(ctl::DETECT)].dimmed);
        run(w, a, {steps.begin() + 2, steps.end()});
        EXPECT_EQ(w.state.model().value(c), 1.0f);
        EXPECT_EQ(w.state.model().value(s), 0.0f);
        EXPECT_TRUE(w.view.states()[control_number(ctl::DETECT)].dimmed) << "Auto Gain off dims Detect";
    }
}

TEST(TallowinEditorView, EscapeClosesTheSaveDialogAndAPressOutsideItReachesNoControl) {
    // The dialog's anchor on this panel is 520 × 134 at (385, 8); the dialog is centred over it.
    const Rect dialog = dialog::centred_over(Rect{385, 8, 520, 134}, 280, 130, 1290, 150);
    const Point knob = centre(ctl::GAIN);
    for (const float s : SCALES) {
        Window w(s);
        // A preset store is in place before Save As opens.
        w.state.set_presets(std::make_unique<MemoryStore>(), {});
        // A tooltip is shown first, so the next step can show the dialog removing it.
        run(w, param::GAIN, {{"over the knob", 1000, move(knob)}, {"dwell", 1500, std::nullopt, "Gain  0.0 dB"}});
        w.view.open_save_as(w.state);
        EXPECT_EQ(w.view.top_panel_rect(), dialog);
        EXPECT_TRUE(w.view.takes_text());
        // The press and release inside the dialog, and the key typed into its name field, are all
        // heard as nothing by the engine end. The picture after the key step shows the open
        // dialog.
        run(w, param::GAIN,
            {
                {"the dialog is open: no tooltip", 1516, std::nullopt, std::nullopt, {}},
                {"a press inside the dialog", 1600, down(at(dialog.x + 6, dialog.y + 6)), std::nullopt, {}},
                {"its release", 1610, up(at(dialog.x + 6, dialog.y + 6)), std::nullopt, {}},
                {"a key for the name field", 1620, raw::Key{Key::character('W'), {}, true}, std::nullopt, {}},
            },
            [](std::size_t i) { return i == 3 ? "tallowin_view_panel" : nullptr; });
        EXPECT_EQ(w.view.panel_count(), 1u);
        run(w, param::GAIN, {{"Escape", 1700, raw::Key{Key::Escape, {}, true}, std::nullopt, {}}});
        EXPECT_EQ(w.view.panel_count(), 0u);
        EXPECT_EQ(w.state.session().notice, std::nullopt) << "nothing was saved";

        w.view.open_save_as(w.state);
        // The press on the knob outside the dialog closes it and is used up there. The drag and
        // release that follow are not taken as a knob drag: nothing is heard and Gain stays at 0.
        run(w, param::GAIN,
            {
                {"a press on the knob, outside the dialog", 1800, down(knob), std::nullopt, {}},
                {"a drag over the knob", 1810, move(at(knob.x, knob.y - 40)), std::nullopt, {}},
                {"its release", 1820, up(at(knob.x, knob.y - 40)), std::nullopt, {}},
            });
        EXPECT_EQ(w.view.panel_count(), 0u);
        EXPECT_EQ(w.state.model().value(param::GAIN), 0.0f) << "the press only closed the dialog";
    }
}

TEST(TallowinEditorView, CursorsOverEachControl) {
    // Indexed by control number. The static_assert ties the table's length to ctl::COUNT, so
    // adding a control fails to compile until its cursor is listed here.
    const Cursor expected[] = {
        Cursor::ResizeVertical, Cursor::ResizeVertical, Cursor::ResizeVertical, Cursor::ResizeVertical,
        Cursor::ResizeVertical, Cursor::ResizeVertical, Cursor::PointingHand,   Cursor::PointingHand,
        Cursor::PointingHand,   Cursor::PointingHand,   Cursor::Arrow,
    };
    static_assert(std::size(expected) == ctl::COUNT);
    Window w(1);
    double t = 1000;
    for (const Control& c : CONTROLS) {
        // Each move is 10 later than the last, so no dwell elapses during the loop.
        w.input(t += 10, move(centre(c.id)));
        EXPECT_EQ(w.view.cursor(w.state), expected[control_number(c.id)]) << c.key;
    }
    w.input(t += 10, move(at(100, 20)));
    EXPECT_EQ(w.view.cursor(w.state), Cursor::Arrow) << "the faceplate";
    // While Mix is pressed, its drag cursor stays in place even with the pointer over the
    // faceplate.
    w.input(t += 10, down(centre(ctl::MIX)));
    w.input(t += 10, move(at(100, 20)));
    EXPECT_EQ(w.view.cursor(w.state), Cursor::ResizeVertical) << "dragging Mix off its knob";
}

TEST(TallowinEditorView, RenderRightAfterAMoveDrawsTheHoveredLookAndAnIdleFrameDrawsNothing) {
    Window w(1);
    w.tick(1000);
    // Five ticks, 16 apart, with no input: neither damage nor drawn rects.
    for (int k = 1; k <= 5; ++k) {
        w.tick(1000 + 16 * k);
        EXPECT_FALSE(w.view.has_damage()) << "idle frame " << k;
        EXPECT_TRUE(w.render().empty()) << "idle frame " << k;
    }
    w.input(1100, move(centre(ctl::BIT_DEPTH)));
    EXPECT_TRUE(w.view.has_damage()) << "the window host asks for a redraw";
    const std::vector<IRect> drawn = w.render();
    // At scale 1, hovering damages exactly the knob's own rect in physical pixels, and nothing
    // else.
    EXPECT_EQ(drawn, (std::vector<IRect>{CONTROLS[control_number(ctl::BIT_DEPTH)].rect.to_physical(1)}));
    EXPECT_TRUE(w.view.states()[control_number(ctl::BIT_DEPTH)].hovered);
    ASSERT_TRUE(same_pixels(w.frame, w.full()));
    // The point (x + 3, 90) must lie inside the Bit Depth knob's rect for the hover state to be
    // unchanged.
    w.input(1110, move(at(centre(ctl::BIT_DEPTH).x + 3, 90)));
    EXPECT_TRUE(w.render().empty()) << "a move within the knob changes nothing";
    // 1116 is well before the dwell that started at 1100 ends, so the tick draws no tooltip.
    w.tick(1116);
    EXPECT_TRUE(w.render().empty());
}

// ---- dropped presets ----

// A temporary XDG_DATA_HOME with the product's store in it, as the shell installs it.
class TallowinDrops : public data_home::DirStoreTest {
protected:
    // Sets the app version first, then installs a DirStore built from the fixture's store,
    // together with the product's factory presets.
    void install_store(EditorState& state) {
        state.set_app_version(AppVersion{PLUGIN_UI.product, PLUGIN_UI.version});
        state.set_presets(std::make_unique<DirStore>(std::move(*store)), PLUGIN_UI.factory);
    }
    // Writes the text to a file under the fixture's `outside` path and returns that path, ready to
    // be dropped.
    std::filesystem::path file(const std::string& name, const std::string& text) const {
        data_home::put(outside / name, text);
        return outside / name;
    }
};

// A preset text of this product with Bit Depth and Mix changed.
std::string warm_preset() {
    // A throwaway Window produces the preset text, because it needs the app version and the name
    // set on a real editor state. The function returns the second member of the pair that
    // current_preset_text gives.
    Window source(1);
    source.state.set_app_version(AppVersion{PLUGIN_UI.product, PLUGIN_UI.version});
    source.state.edit([](Edit& e) {
        e.set(param::BIT_DEPTH, 6.5f);
        e.set(param::MIX, 40.0f);
    });
    source.state.set_preset_name("Warm");
    return source.state.current_preset_text().second;
}

TEST_F(TallowinDrops, ADroppedPresetLoadsAndItsNoticeShowsForItsTimeAndGoes) {
    const auto preset = file("Warm.preset", warm_preset());
    for (const float s : SCALES) {
        Window w(s);
        install_store(w.state);
        const ParamIndex bits = param::BIT_DEPTH, mix = param::MIX;
        run(w, bits,
            {
                {"a preset dropped on the panel",
                 1000,
                 raw::Drop{DropPayload::files({preset}), at(600, 90)},
                 std::nullopt,
                 {b(bits), v(bits, 6.5f), e(bits), b(mix), v(mix, 40.0f), e(mix)}},
            });
        EXPECT_EQ(w.state.session().name, "Warm");
        EXPECT_EQ(w.state.session().notice, "Imported \u201CWarm\u201D");
        // The notice lasts 1500 from the drop: 1000 + 1500 = 2500. It is still present at 2499 and
        // gone at 2500.
        EXPECT_EQ(w.view.status_until(), 2500.0);
        EXPECT_EQ(w.state.model().history().done().size(), 1u) << "one undo step";
        run(w, bits, {{"a frame before its time is up", 2499, std::nullopt, std::nullopt, {}}});
        EXPECT_EQ(w.state.session().notice, "Imported \u201CWarm\u201D");
        run(w, bits, {{"its time is up", 2500, std::nullopt, std::nullopt, {}}});
        EXPECT_EQ(w.state.session().notice, std::nullopt);
        EXPECT_EQ(w.view.status(), std::nullopt);
        EXPECT_EQ(w.state.session().name, "Warm") << "the preset stays current";
    }
}

TEST_F(TallowinDrops, ADroppedLibraryGoesIntoTheUserPresetStore) {
    // The source state sits on a RecordingLink, so it needs no bridge. A MemoryStore holds its
    // user presets.
    EditorState source = tallowin::state(std::make_unique<RecordingLink>());
    source.set_app_version(AppVersion{PLUGIN_UI.product, PLUGIN_UI.version});
    source.set_presets(std::make_unique<MemoryStore>(), {});
    source.edit([](Edit& e) { e.set(param::GAIN, 6.0f); });
    ASSERT_TRUE(source.write_user_preset("Loud", std::nullopt));
    // The second preset goes into a folder, which the listing below shows as "Quiet/".
    ASSERT_TRUE(source.write_user_preset("Soft", "Quiet"));
    const auto library = source.export_library_text();
    ASSERT_TRUE(library);
    const auto bank = file("Mine.presetbank", library->text);

    Window w(1);
    install_store(w.state);
    run(w, param::GAIN, {{"a library dropped on the panel", 1000, raw::Drop{DropPayload::files({bank}), at(600, 90)}}});
    EXPECT_EQ(w.state.session().notice, "Imported 2 presets");
    // The presets in the library were written at 6 dB, yet Gain stays at 0: importing a library
    // only fills the store.
    EXPECT_EQ(w.state.model().value(param::GAIN), 0.0f) << "a library loads nothing";
    EXPECT_EQ(data_home::listing(root), (std::vector<std::string>{"Loud.preset", "Quiet/", "Quiet/Soft.preset"}));

    run(w, param::GAIN,
        {{"a text file is not taken", 3000, raw::Drop{DropPayload::files({file("notes.txt", "x")}), at(600, 90)}}});
    EXPECT_EQ(w.state.session().notice, std::nullopt);
}

}  // namespace
