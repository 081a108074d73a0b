// The knob, toggle, selector, dimming and display-only bindings: gestures, widget states and
// attach checks.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding_support.hpp"
#include "skeinframe_core/binding_checks.hpp"
#include "skeinframe_core/dimmed_binding.hpp"
#include "skeinframe_core/knob_binding.hpp"
#include "skeinframe_core/selector_binding.hpp"
#include "skeinframe_core/toggle_binding.hpp"
#include "skeinframe_core/unbound_binding.hpp"
#include "skeinframe_model/edit.hpp"

using namespace skeinframe;
using namespace skeinframe::binding_test;

namespace {

// Empty layout handed to every attach in this file; the lever track checked in
// AttachKeepsStepCountsAndTheTrack is still found with it.
const Layout NO_LAYOUT{};
// A knob control over "level" with no skin; every knob rig and most attach rows use it.
const Control KNOB = make_control(ControlKind::Knob, "level");
// A 46 by 46 toggle with a two-frame skin, the shape ParamToggle accepts; the same control with a
// three-frame skin is refused in the attach table.
const Control SWITCH = make_control(ControlKind::Toggle, "power", {0, 0, 46, 46}, &TWO_FRAMES);

// Attaches b to c against the shared SPECS table and returns it. A failed attach is a test failure
// carrying its message, but the binding is still returned, so the table loop goes on and the
// mismatch also shows in the later checks.
std::unique_ptr<Binding> attached(std::unique_ptr<Binding> b, const Control& c) {
    const Result<void> r = b->attach(c, SPECS, NO_LAYOUT);
    EXPECT_TRUE(r) << (r ? "" : r.error().message);
    return b;
}

// The bindings the gesture and display tables drive, each attached to its control.
enum Rig { LevelKnob, PanKnob, DriveKnob, ModeKnob, PowerToggle, Lever, TallSelector, SoloSelector };

// Builds a fresh, attached binding for every case, so no drag, pending press or stored step count
// carries over between rows; the selector rigs differ only in control and parameter.
std::unique_ptr<Binding> rig(Rig r) {
    switch (r) {
        case LevelKnob: return attached(std::make_unique<ParamKnob>(LEVEL), KNOB);
        case PanKnob: return attached(std::make_unique<ParamKnob>(PAN), KNOB);
        case DriveKnob: return attached(std::make_unique<ParamKnob>(DRIVE), KNOB);
        case ModeKnob: return attached(std::make_unique<ParamKnob>(MODE), KNOB);
        case PowerToggle: return attached(std::make_unique<ParamToggle>(POWER), SWITCH);
        case Lever: return attached(std::make_unique<ParamSelector>(MODE), LEVER);
        case TallSelector: return attached(std::make_unique<ParamSelector>(MODE), SELECTOR);
        case SoloSelector: return attached(std::make_unique<ParamSelector>(SOLO), SELECTOR);
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

// One row of the gesture table: the host sets param to start, the events run through the rig's
// binding, and value, log, steps and left_open are compared with the result.
struct GestureCase {
    const char* name;
    Rig rig;
    ParamIndex param;
    float start;                       // set by the host before the events
    std::vector<ControlEvent> events;  // each through an Edit of its own, as the controller does
    float value;                       // the parameter's value afterwards
    std::vector<LogEvent> log;         // what the events logged
    std::size_t steps;                 // undo steps recorded
    bool left_open = false;            // a gesture is still open afterwards
};

TEST(Bindings, GesturesBecomeUiEditsAndUndoSteps) {
    // Events a knob must pass over without logging: plain presses and releases, hover and dwell,
    // keys, drops, drag moves and ends with no drag started, and a wheel of zero lines.
    const ControlEvent ignored[] = {press(10),
                                    release(10),
                                    control::HoverEnter{},
                                    control::HoverMove{{1, 1}},
                                    control::Dwell{},
                                    control::HoverLeave{},
                                    control::Key{Key::ArrowUp, {}, true},
                                    control::Drop{},
                                    drag_move(-50),
                                    drag_end(),
                                    scroll(0)};
    const std::vector<ControlEvent> nothing_listed(std::begin(ignored), std::end(ignored));
    // clang-format off
    const GestureCase cases[] = {
        // ---- knob ----
        {"knob at its minimum dragged up 100 ends halfway", LevelKnob, LEVEL, 0,
         {drag_start(), drag_move(-100), drag_end()}, 10, {gb(LEVEL), chg(LEVEL, 10), ge(LEVEL)}, 1},
        {"knob dragged up 100 with shift moves a tenth as far", LevelKnob, LEVEL, 0,
         {drag_start(), drag_move(-100, shift()), drag_end()}, 1, {gb(LEVEL), chg(LEVEL, 1), ge(LEVEL)}, 1},
        {"knob drag adds up its moves; down lowers", LevelKnob, LEVEL, 10,
         {drag_start(), drag_move(-50), drag_move(-50), drag_move(120), drag_end()}, 8,
         {gb(LEVEL), chg(LEVEL, 15), chg(LEVEL, 20), chg(LEVEL, 8), ge(LEVEL)}, 1},
        {"knob overshooting the top turns back at once", LevelKnob, LEVEL, 10,
         {drag_start(), drag_move(-300), drag_move(20), drag_end()}, 18,
         {gb(LEVEL), chg(LEVEL, 20), chg(LEVEL, 18), ge(LEVEL)}, 1},
        {"knob drag that comes back where it began leaves no step", LevelKnob, LEVEL, 10,
         {drag_start(), drag_move(-40), drag_move(40), drag_end()}, 10,
         {gb(LEVEL), chg(LEVEL, 14), chg(LEVEL, 10), ge(LEVEL)}, 0},
        {"knob drag still in progress keeps its gesture open", LevelKnob, LEVEL, 0,
         {drag_start(), drag_move(-20)}, 2, {gb(LEVEL), chg(LEVEL, 2)}, 0, true},
        {"knob double click returns to the default as one step", LevelKnob, LEVEL, 15, {click(2)}, 0,
         {gb(LEVEL), chg(LEVEL, 0), ge(LEVEL)}, 1},
        {"knob click with shortcut resets", LevelKnob, LEVEL, 15, {click(1, shortcut())}, 0,
         {gb(LEVEL), chg(LEVEL, 0), ge(LEVEL)}, 1},
        {"knob single click changes nothing", LevelKnob, LEVEL, 15, {click(1)}, 15, {}, 0},
        {"knob reset at the default logs the gesture only", LevelKnob, LEVEL, 0, {click(3)}, 0,
         {gb(LEVEL), ge(LEVEL)}, 0},
        {"knob wheel up one line adds 0.01 of the range", LevelKnob, LEVEL, 10, {scroll(1)}, 10.2f,
         {gb(LEVEL), chg(LEVEL, 10.2f), ge(LEVEL)}, 1},
        {"knob wheel down one line takes 0.01 off", LevelKnob, LEVEL, 10, {scroll(-1)}, 9.8f,
         {gb(LEVEL), chg(LEVEL, 9.8f), ge(LEVEL)}, 1},
        {"knob wheel with shift is fine", LevelKnob, LEVEL, 10, {scroll(1, shift())}, 10.02f,
         {gb(LEVEL), chg(LEVEL, 10.02f), ge(LEVEL)}, 1},
        {"knob wheel lines scale the step", LevelKnob, LEVEL, 10, {scroll(2.5f)}, 10.5f,
         {gb(LEVEL), chg(LEVEL, 10.5f), ge(LEVEL)}, 1},
        {"knob wheel at the top stays and leaves no step", LevelKnob, LEVEL, 20, {scroll(1)}, 20,
         {gb(LEVEL), ge(LEVEL)}, 0},
        {"stepped knob wheel of 3 lines moves one label", ModeKnob, MODE, 0, {scroll(3)}, 1,
         {gb(MODE), chg(MODE, 1), ge(MODE)}, 1},
        {"stepped knob half a line down moves one label", ModeKnob, MODE, 1, {scroll(-0.5f)}, 0,
         {gb(MODE), chg(MODE, 0), ge(MODE)}, 1},
        {"stepped knob wheel stops at the last label", ModeKnob, MODE, 2, {scroll(1)}, 2, {gb(MODE), ge(MODE)}, 0},
        {"stepped knob drag lands on labels", ModeKnob, MODE, 0, {drag_start(), drag_move(-60), drag_end()}, 1,
         {gb(MODE), chg(MODE, 1), ge(MODE)}, 1},
        {"knob ignores events it does not list", LevelKnob, LEVEL, 5, nothing_listed, 5, {}, 0},
        // ---- toggle ----
        {"toggle click at 0 sets 1", PowerToggle, POWER, 0, {click()}, 1, {gb(POWER), chg(POWER, 1), ge(POWER)}, 1},
        {"toggle click at 1 sets 0", PowerToggle, POWER, 1, {click()}, 0, {gb(POWER), chg(POWER, 0), ge(POWER)}, 1},
        {"toggle double click flips once", PowerToggle, POWER, 0, {click(2)}, 1,
         {gb(POWER), chg(POWER, 1), ge(POWER)}, 1},
        {"toggle click with shortcut flips", PowerToggle, POWER, 1, {click(1, shortcut())}, 0,
         {gb(POWER), chg(POWER, 0), ge(POWER)}, 1},
        {"toggle two clicks go there and back as two steps", PowerToggle, POWER, 0, {click(), click()}, 0,
         {gb(POWER), chg(POWER, 1), ge(POWER), gb(POWER), chg(POWER, 0), ge(POWER)}, 2},
        {"toggle ignores drags, wheel and the rest", PowerToggle, POWER, 0,
         {press(10), release(10), drag_start(), drag_move(-50), drag_end(), scroll(1), control::Key{}}, 0, {}, 0},
        // ---- selector / lever ----
        {"lever pressed near its top and released jumps to the last label", Lever, MODE, 1,
         {press(72), release(72), click()}, 2, {gb(MODE), chg(MODE, 2), ge(MODE)}, 1},
        {"lever pressed near its foot jumps to the first label", Lever, MODE, 1, {press(113), release(113), click()},
         0, {gb(MODE), chg(MODE, 0), ge(MODE)}, 1},
        {"lever pressed at its middle selects the middle label", Lever, MODE, 0, {press(92), release(92), click()},
         1, {gb(MODE), chg(MODE, 1), ge(MODE)}, 1},
        {"lever pressed on the current position opens an empty gesture", Lever, MODE, 2, {press(70), click()}, 2,
         {gb(MODE), ge(MODE)}, 0},
        {"lever pressed at no number sets no target", Lever, MODE, 1,
         {press(std::numeric_limits<float>::quiet_NaN()), release(0), click()}, 1, {}, 0},
        {"lever ignores a right-button press", Lever, MODE, 1,
         {press(72, Button::Right), release(72, Button::Right), click()}, 1, {}, 0},
        {"lever press then drag moves from the drag start, not the press", Lever, MODE, 0,
         {press(72), drag_start(), drag_move(-17.25f), drag_end(), click()}, 1, {gb(MODE), chg(MODE, 1), ge(MODE)}, 1},
        {"selector drag covers the range over its travel", TallSelector, MODE, 0,
         {drag_start(), drag_move(-44), drag_move(-44), drag_end()}, 2,
         {gb(MODE), chg(MODE, 1), chg(MODE, 2), ge(MODE)}, 1},
        {"selector drag ignores shift", TallSelector, MODE, 0,
         {drag_start(), drag_move(-44, shift()), drag_end()}, 1, {gb(MODE), chg(MODE, 1), ge(MODE)}, 1},
        {"selector wheel up moves one label up", Lever, MODE, 0, {scroll(1)}, 1, {gb(MODE), chg(MODE, 1), ge(MODE)},
         1},
        {"selector wheel down moves one label down", Lever, MODE, 1, {scroll(-1)}, 0,
         {gb(MODE), chg(MODE, 0), ge(MODE)}, 1},
        {"selector wheel of several lines still moves one label", Lever, MODE, 0, {scroll(4)}, 1,
         {gb(MODE), chg(MODE, 1), ge(MODE)}, 1},
        {"selector wheel clamps at the last label", Lever, MODE, 2, {scroll(1)}, 2, {gb(MODE), ge(MODE)}, 0},
        {"one-label selector ignores the wheel", SoloSelector, SOLO, 0, {scroll(1), scroll(-1)}, 0, {}, 0},
        {"selector click with shortcut resets and drops the pending press", Lever, MODE, 0,
         {press(72), click(1, shortcut()), click()}, 1, {gb(MODE), chg(MODE, 1), ge(MODE)}, 1},
        {"selector double click does not reset", Lever, MODE, 2, {click(2)}, 2, {}, 0},
        {"selector drag start drops the pending press", Lever, MODE, 0,
         {press(72), drag_start(), drag_end(), click()}, 0, {gb(MODE), ge(MODE)}, 0},
        {"selector ignores keys, hover and moves outside a drag", Lever, MODE, 1,
         {control::Key{Key::ArrowUp, {}, true}, control::HoverEnter{}, drag_move(-30), drag_end()}, 1, {}, 0},
    };
    // clang-format on
    for (const GestureCase& c : cases) {
        // A fresh model per row. From the rows, LEVEL spans 0 to 20 and a drag covers it in 200
        // units: 100 up from 0 reaches 10, and with shift only 1. From 10, -300 clamps at 20 and
        // the next +20 comes back to 18 at once, because the clamped position is kept rather than
        // the raw sum. A stepped MODE knob dragged 60 from 0 is 0.3 of the travel and lands on
        // label 1.
        Model model(SPECS);
        // The start value is set before drive(), so the log and step count checked below cover
        // only the row's own events.
        Edit(model, Origin::Host).set(c.param, c.start);
        // drive() sends each event through an Edit of its own, so each click or wheel is a gesture
        // by itself: two toggle clicks make two steps, while a drag from start to end is one. A
        // gesture that ends on its starting value records no step even though it logged changes.
        const Driven d = drive(*rig(c.rig), model, c.events);
        EXPECT_NEAR(model.value(c.param), c.value, 1e-5f * std::fmax(1.0f, c.value)) << c.name;
        // Lever rows: with the track at y 69, 46 long, a press at 72 lies near its top and maps to
        // the last label, 113 near its foot to the first, and 92 = 69 + 23 to the middle. The
        // press only sets a target and the later click commits it; a NaN press or a right button
        // sets none. A shortcut click from 0 resets MODE to its default 1 and drops the pending
        // press, so the click after it logs nothing.
        EXPECT_TRUE(same_log(d.log, c.log)) << c.name;
        // Undo steps recorded; a lever press on its current label opens and closes a gesture with
        // no change, so it counts 0.
        EXPECT_EQ(d.steps, c.steps) << c.name;
        // Only a drag left without drag_end ends with its gesture open.
        EXPECT_EQ(d.open, c.left_open) << c.name;
        // None of these gestures may produce a request.
        EXPECT_TRUE(d.requests.empty()) << c.name;
    }
}

TEST(Bindings, KnobDragPositionIsNormalized) {
    struct Case {
        const char* name;
        float start;
        std::vector<ControlEvent> moves;
        float normalized;
    };
    const Case cases[] = {
        {"100 up from the minimum", 0, {drag_move(-100)}, 0.5f},
        {"100 up with shift", 0, {drag_move(-100, shift())}, 0.05f},
        {"300 up from the middle, then 20 down", 10, {drag_move(-300), drag_move(20)}, 0.9f},
        {"2000 down with shift from the top", 20, {drag_move(2000, shift())}, 0.0f},
    };
    // Drives an unattached knob directly inside one UI edit. Example: 2000 down with shift is 200
    // unshifted units, the whole range, so from the top at 20 it lands on 0.
    for (const Case& c : cases) {
        Model model(SPECS);
        Edit(model, Origin::Host).set(LEVEL, c.start);
        ParamKnob knob(LEVEL);
        Edit edit(model, Origin::Ui);
        knob.on_event(drag_start(), edit);
        // All moves go through the same edit, so they add up within one drag.
        for (const ControlEvent& e : c.moves) knob.on_event(e, edit);
        EXPECT_TRUE(knob.dragging) << c.name;
        // The knob's own position and the model's normalized value must agree after the moves.
        EXPECT_NEAR(knob.position, c.normalized, 1e-6f) << c.name;
        EXPECT_NEAR(model.get_normalized(LEVEL), c.normalized, 1e-6f) << c.name;
        knob.on_event(drag_end(), edit);
        // dragging stays set until drag_end clears it.
        EXPECT_FALSE(knob.dragging) << c.name;
    }
}

TEST(Bindings, WidgetStateComesFromTheModel) {
    struct Case {
        const char* name;
        Rig rig;
        ParamIndex param;
        float start;
        WidgetState want;
    };
    const Case cases[] = {
        {"continuous knob: position, arc from 0", LevelKnob, LEVEL, 5, {.value = 0.25f}},
        {"Bipolar knob draws its arc from the centre", PanKnob, PAN, 0, {.value = 0.5f, .origin = 0.5f}},
        {"BipolarExp knob draws its arc from 0", DriveKnob, DRIVE, 0, {.value = 0.5f, .origin = 0.0f}},
        {"stepped knob shows its label count", ModeKnob, MODE, 2, {.value = 1.0f, .steps = 3}},
        {"toggle is a two-step control", PowerToggle, POWER, 1, {.value = 1.0f, .steps = 2}},
        {"lever shows its positions", Lever, MODE, 1, {.value = 0.5f, .steps = 3}},
        {"one-label selector", SoloSelector, SOLO, 0, {.value = 0.0f, .steps = 1}},
    };
    // Display reads only the model: LEVEL at 5 of 0..20 gives 0.25, MODE at 2 gives value 1 with 3
    // steps, and MODE at 1 on the lever gives 0.5.
    for (const Case& c : cases) {
        Model model(SPECS);
        Edit(model, Origin::Host).set(c.param, c.start);
        // The rig is attached first because the step counts shown are the ones attach stores.
        EXPECT_EQ(rig(c.rig)->display(model), c.want) << c.name;
    }
    // Unbound shows the default WidgetState whatever the model holds.
    EXPECT_EQ(Unbound().display(Model(SPECS)), WidgetState{}) << "display-only control";
}

TEST(Bindings, ParamsNameTheBoundParameter) {
    const ParamToggle toggle(POWER);
    const ParamSelector selector(MODE);
    const ParamKnob knob(PAN);
    for (const Binding* b : {static_cast<const Binding*>(&toggle), static_cast<const Binding*>(&selector),
                             static_cast<const Binding*>(&knob)}) {
        // Each parameter binding names exactly one parameter and has no tooltip and no cursor
        // preference, unlike Probe below.
        ASSERT_EQ(b->params().size(), 1u);
        EXPECT_EQ(b->describe(Model(SPECS)), std::nullopt);
        EXPECT_EQ(b->cursor(), NO_CURSOR_PREFERENCE);
    }
    EXPECT_EQ(toggle.params()[0], POWER);
    EXPECT_EQ(selector.params()[0], MODE);
    EXPECT_EQ(knob.params()[0], PAN);
    // Unbound names no parameter.
    EXPECT_TRUE(Unbound().params().empty());
}

// ---- dimming ----

bool power_on(std::span<const float> values) { return values[index_of(POWER)] >= 0.5f; }

// An inner binding with a tooltip and cursor of its own, recording what reaches it.
struct Probe final : Binding {
    // Mutable because display is const and still counts its calls.
    mutable int displays = 0;
    int events = 0;
    int attaches = 0;
    // The parameter params() reports, so a Dimmed around Probe lists LEVEL first.
    ParamIndex param = LEVEL;
    void on_event(const ControlEvent&, Edit&) override { ++events; }
    WidgetState display(const Model&) const override {
        ++displays;
        // Distinct values in every field, so a forwarded state can be told from a default one.
        return {.value = 0.75f, .origin = 0.5f, .steps = 4};
    }
    std::span<const ParamIndex> params() const override { return {&param, 1}; }
    std::optional<std::string> describe(const Model&) const override { return "probe"; }
    // A cursor other than the parameter bindings' none, to show Dimmed forwards it.
    std::uint8_t cursor() const override { return 2; }
    Result<void> attach(const Control&, std::span<const ParamSpec>, const Layout&) override {
        ++attaches;
        // Fails after counting, so the test can see Dimmed return the inner binding's error
        // unchanged.
        return fail("probe refuses");
    }
};

TEST(Bindings, DimmedShowsTheInnerStateFadedWhileItsPredicateHolds) {
    Model model(SPECS);
    // Greyed while power_on holds; the watched POWER is listed after the knob's own LEVEL.
    Dimmed dimmed(ParamKnob(LEVEL), &power_on, {POWER});
    EXPECT_EQ(std::vector<ParamIndex>(dimmed.params().begin(), dimmed.params().end()),
              (std::vector<ParamIndex>{LEVEL, POWER}));
    // The attach goes through to the LEVEL knob.
    ASSERT_TRUE(dimmed.attach(KNOB, SPECS, NO_LAYOUT));
    // POWER starts below 0.5, so the predicate is false and the inner state comes through
    // undimmed.
    EXPECT_EQ(dimmed.display(model), (WidgetState{.value = 0.0f})) << "power off";
    Edit(model, Origin::Host).set(POWER, 1);
    EXPECT_EQ(dimmed.display(model), (WidgetState{.value = 0.0f, .dimmed = true})) << "power on";

    {
        // The edit is closed at the end of this block, before the checks read the model.
        Edit edit(model, Origin::Ui);
        for (const ControlEvent& e : {drag_start(), drag_move(-100), drag_end()}) dimmed.on_event(e, edit);
    }
    // Dimming does not block input: 100 up from 0 turns LEVEL to 10, half its range, shown below
    // as 0.5 and still dimmed.
    EXPECT_EQ(model.value(LEVEL), 10.0f) << "a dimmed knob still turns";
    EXPECT_EQ(dimmed.display(model), (WidgetState{.value = 0.5f, .dimmed = true}));
}

TEST(Bindings, DimmedPassesEverythingElseToItsInnerBinding) {
    Model model(SPECS);
    // A predicate that always holds, with two extra parameters after the probe's LEVEL.
    Dimmed dimmed(Probe{}, [](std::span<const float>) { return true; }, {POWER, MODE});
    EXPECT_EQ(std::vector<ParamIndex>(dimmed.params().begin(), dimmed.params().end()),
              (std::vector<ParamIndex>{LEVEL, POWER, MODE}));
    const Result<void> r = dimmed.attach(KNOB, SPECS, NO_LAYOUT);
    // The inner refusal comes back as the Dimmed attach result.
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "probe refuses");
    EXPECT_EQ(dimmed.describe(model), std::optional<std::string>("probe"));
    EXPECT_EQ(dimmed.cursor(), 2);
    Edit edit(model, Origin::Ui);
    dimmed.on_event(click(), edit);
    // The click reached the probe once.
    EXPECT_EQ(dimmed.inner.events, 1);
    // The refused attach still reached the probe exactly once.
    EXPECT_EQ(dimmed.inner.attaches, 1);
    // The inner state comes back field by field with only dimmed added.
    EXPECT_EQ(dimmed.display(model), (WidgetState{.value = 0.75f, .origin = 0.5f, .steps = 4, .dimmed = true}));
}

// ---- attach ----

struct AttachCase {
    const char* name;
    std::unique_ptr<Binding> binding;
    Control control;
    std::string error;  // empty: accepted
};

TEST(Bindings, AttachChecksTheControlKindAndTheParameter) {
    const Control fader = make_control(ControlKind::Fader, "level");
    // A radio in group "mode" at position 1.
    const Control radio = make_control(ControlKind::radio("mode", 1), "mode");
    const Control button = make_control(ControlKind::Button, "power", {0, 0, 30, 30}, &TWO_FRAMES);
    const Control toggle3 = make_control(ControlKind::Toggle, "power", {0, 0, 46, 46}, &THREE_FRAMES);
    const Control bare_toggle = make_control(ControlKind::Toggle, "power");
    // A toggle-kind lever over MODE with only two frames, to show a lever needs one frame per
    // position.
    const Control lever2 = make_control(ControlKind::Toggle, "mode", {0, 0, 46, 46}, &TWO_FRAMES);
    // A selector-kind control with a two-frame skin; frames are counted only for toggle-kind
    // levers, so this is accepted.
    const Control skinned_selector = make_control(ControlKind::Selector, "mode", {0, 0, 20, 100}, &TWO_FRAMES);
    const Control scope = make_control(ControlKind::Scope, "scope");
    const Control meter = make_control(ControlKind::Meter, "meter");
    const Control canvas = make_control(ControlKind::Canvas, "display");
    const Control tab = make_control(ControlKind::tab("pages", 0), "main");
    // Each row owns a fresh binding, since attach stores state in it.
    auto knob = [](ParamIndex p) { return std::make_unique<ParamKnob>(p); };
    auto tog = [](ParamIndex p) { return std::make_unique<ParamToggle>(p); };
    auto sel = [](ParamIndex p) { return std::make_unique<ParamSelector>(p); };
    // The rows fix the order of checks: an index outside the table comes first (knob 99 on a
    // fader), then the kind (knob over POWER on a fader speaks of the fader), then for toggles the
    // skin's frame count, and the parameter last. Index 6 is already outside, as the six entries
    // are 0 to 5.
    AttachCase cases[] = {
        {"knob over a continuous param", knob(LEVEL), KNOB, ""},
        {"knob over a stepped param", knob(MODE), KNOB, ""},
        {"knob over a toggle param", knob(POWER), KNOB,
         "uses ParamKnob on param \"Power\", which is discrete (a toggle). ParamKnob needs a continuous param; use a "
         "selector, toggle or radio control for discrete ones"},
        {"knob on a fader", knob(LEVEL), fader,
         "is a fader but is bound with ParamKnob, which drives knobs. Use the fader's own binding"},
        {"knob on a radio button", knob(LEVEL), radio,
         "is a radio but is bound with ParamKnob, which drives knobs. Use the radio's own binding"},
        {"knob index outside the table is told first", knob(ParamIndex{99}), fader,
         "is bound to param 99 but the param table has only 6 entries"},
        {"kind is checked before the param", knob(POWER), fader,
         "is a fader but is bound with ParamKnob, which drives knobs. Use the fader's own binding"},
        {"toggle on a skinned button", tog(POWER), button, ""},
        {"toggle on a toggle without skin", tog(POWER), bare_toggle, ""},
        {"toggle on a selector", tog(POWER), SELECTOR,
         "is a selector but is bound with ParamToggle, which drives toggles and buttons. Use the selector's own "
         "binding"},
        {"toggle on a tab", tog(POWER), tab,
         "is a tab but is bound with ParamToggle, which drives toggles and buttons. Use the tab's own binding"},
        {"toggle with a three-frame skin", tog(POWER), toggle3,
         "has skin \"toggle3\" of 3 frames, a 3-way switch, but is bound with ParamToggle, which flips between two. "
         "Bind it with ParamSelector to a stepped param"},
        {"toggle skin is checked before the param", tog(MODE), toggle3,
         "has skin \"toggle3\" of 3 frames, a 3-way switch, but is bound with ParamToggle, which flips between two. "
         "Bind it with ParamSelector to a stepped param"},
        {"toggle over a stepped param", tog(MODE), button,
         "uses ParamToggle on param \"Mode\", which is not a toggle. Make it ParamSpec::toggle(..)"},
        {"toggle index outside the table", tog(ParamIndex{6}), KNOB,
         "is bound to param 6 but the param table has only 6 entries"},
        {"selector on a selector", sel(MODE), SELECTOR, ""},
        {"selector on a three-frame lever", sel(MODE), LEVER, ""},
        {"selector on a bare toggle", sel(MODE), bare_toggle, ""},
        {"selector skin frames are not counted on a selector", sel(MODE), skinned_selector, ""},
        {"selector on a knob", sel(MODE), KNOB,
         "is a knob but is bound with ParamSelector, which drives selectors. Use the knob's own binding"},
        {"selector over a continuous param", sel(LEVEL), SELECTOR,
         "uses ParamSelector on param \"Level\", which is not stepped. Make it ParamSpec::stepped(..), or use a fader "
         "for a continuous param"},
        {"selector over a toggle param", sel(POWER), LEVER,
         "uses ParamSelector on param \"Power\", which is not stepped. Make it ParamSpec::stepped(..), or use a "
         "fader for a continuous param"},
        {"lever with too few frames", sel(MODE), lever2,
         "is a toggle with skin \"toggle2\" of 2 frames, but param \"Mode\" has 3 positions. Give the skin one frame "
         "per position, foot first (down, middle, up)"},
        {"selector index outside the table", sel(ParamIndex{1000}), KNOB,
         "is bound to param 1000 but the param table has only 6 entries"},
        {"unbound on a scope", std::make_unique<Unbound>(), scope, ""},
        {"unbound on a meter", std::make_unique<Unbound>(), meter, ""},
        {"unbound on a canvas", std::make_unique<Unbound>(), canvas, ""},
        {"unbound on a knob", std::make_unique<Unbound>(), KNOB,
         "is a knob but is bound with Unbound, which binds only display controls (scope, meter, canvas). Use the "
         "knob's own binding"},
        {"dimmed knob over a toggle tells the knob's text",
         std::make_unique<Dimmed<ParamKnob, bool (*)(std::span<const float>)>>(
             ParamKnob(POWER), &power_on, std::initializer_list<ParamIndex>{POWER}),
         KNOB,
         "uses ParamKnob on param \"Power\", which is discrete (a toggle). ParamKnob needs a continuous param; use a "
         "selector, toggle or radio control for discrete ones"},
    };
    for (AttachCase& c : cases) {
        const Result<void> r = c.binding->attach(c.control, SPECS, NO_LAYOUT);
        // An accepted attach is turned into an empty message, so it matches only rows whose error
        // is empty.
        EXPECT_EQ(r ? std::string() : r.error().message, c.error) << c.name;
    }
}

TEST(Bindings, AttachKeepsStepCountsAndTheTrack) {
    ParamKnob continuous(LEVEL), stepped(MODE);
    ASSERT_TRUE(continuous.attach(KNOB, SPECS, NO_LAYOUT));
    ASSERT_TRUE(stepped.attach(KNOB, SPECS, NO_LAYOUT));
    // A continuous parameter leaves steps at 0.
    EXPECT_EQ(continuous.steps, 0);
    EXPECT_EQ(stepped.steps, 3) << "a knob over three labels steps 3";

    ParamSelector lever(MODE);
    // geometry stays unset until attach finds the control's track.
    EXPECT_FALSE(lever.geometry) << "no track before attach";
    ASSERT_TRUE(lever.attach(LEVER, SPECS, NO_LAYOUT));
    // One position per MODE label.
    EXPECT_EQ(lever.positions, 3);
    ASSERT_TRUE(lever.geometry);
    // The track comes from the LEVER control, with NO_LAYOUT.
    EXPECT_EQ(lever.geometry->x, 1085.0f);
    EXPECT_EQ(lever.geometry->y, 69.0f);
    EXPECT_EQ(lever.geometry->length, 46.0f);
    EXPECT_EQ(lever.geometry->cap, 11.5f) << "min(0.6 × 46, 0.25 × 46)";

    // A table with more labels than 16 bits count.
    const std::vector<std::string_view> many(70000, "x");
    // A single stepped parameter with 70000 labels.
    const ParamSpec huge[] = {ParamSpec::stepped("Many", many, 0)};
    ParamKnob big_knob(ParamIndex{0});
    ParamSelector big_selector(ParamIndex{0});
    ASSERT_TRUE(big_knob.attach(KNOB, huge, NO_LAYOUT));
    ASSERT_TRUE(big_selector.attach(SELECTOR, huge, NO_LAYOUT));
    // Counts are clamped to 65535, the largest 16-bit value, instead of wrapping to 70000 − 65536
    // = 4464.
    EXPECT_EQ(big_knob.steps, 65535);
    EXPECT_EQ(big_selector.positions, 65535);
}

TEST(Bindings, SelectorWithoutTrackNeverJumps) {
    Model model(SPECS);
    // Never attached, so no track; positions is set by hand to look like a three-label selector.
    ParamSelector unattached(MODE);
    unattached.positions = 3;
    Edit edit(model, Origin::Ui);
    // Without a track the press sets no target, the click commits nothing and the drag does not
    // move the value either.
    for (const ControlEvent& e : {press(72), click(), drag_start(), drag_move(-40), drag_end()})
        unattached.on_event(e, edit);
    // MODE stays at its default, the 1 that the shortcut-reset row of the gesture table also
    // shows.
    EXPECT_EQ(model.value(MODE), 1.0f);
    EXPECT_FALSE(unattached.pending);
}

TEST(BindingChecks, KindNamesAreTheLayoutWords) {
    // kind_name gives the layout words; for radio and tab the group and number play no part.
    EXPECT_EQ(kind_name(ControlKind::Knob), "knob");
    EXPECT_EQ(kind_name(ControlKind::Canvas), "canvas");
    EXPECT_EQ(kind_name(ControlKind::radio("g", 3)), "radio");
    EXPECT_EQ(kind_name(ControlKind::tab("g", 1)), "tab");
    const Control radio = make_control(ControlKind::radio("mode", 1), "m");
    // control_is passes when kind, group and number all match.
    EXPECT_TRUE(control_is("ParamRadio", radio, ControlKind::radio("mode", 1)));
    // The same group at another number fails with the ordinary kind message.
    EXPECT_EQ(control_is("ParamRadio", radio, ControlKind::radio("mode", 2)).error().message,
              "is a radio but is bound with ParamRadio, which drives radios. Use the radio's own binding")
        << "another position of the same group";
    // A different group fails too.
    EXPECT_FALSE(control_is("ParamRadio", radio, ControlKind::radio("other", 1))) << "another group";
}

}  // namespace
