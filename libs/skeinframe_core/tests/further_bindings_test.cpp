// Faders, radio buttons, drop-downs, synced knobs, tabs, panel buttons and the level and preset
// commands: gestures and requests, widget states, tooltips and attach checks, over a small test
// panel that holds one control of each kind.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "binding_support.hpp"
#include "skeinframe_core/controller.hpp"
#include "skeinframe_core/dropdown_binding.hpp"
#include "skeinframe_core/fader_binding.hpp"
#include "skeinframe_core/knob_binding.hpp"
#include "skeinframe_core/level_command.hpp"
#include "skeinframe_core/panel_binding.hpp"
#include "skeinframe_core/preset_button.hpp"
#include "skeinframe_core/preset_command.hpp"
#include "skeinframe_core/radio_binding.hpp"
#include "skeinframe_core/svg_id.hpp"
#include "skeinframe_core/synced_knob_binding.hpp"
#include "skeinframe_core/tab_binding.hpp"

using namespace skeinframe;
using namespace skeinframe::binding_test;

namespace {

// Stands for an input with no number: press positions and wheel deltas that the bindings must
// ignore.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The panel, one control per binding kind; ids are positions.
constexpr ControlId FADER{0}, RADIO0{1}, RADIO1{2}, RADIO2{3}, DROPDOWN{4}, RATE{5}, TAB{6}, PANEL{7}, MATCH{8},
    PRESET{9}, SAVE{10}, SOLO_DROPDOWN{11}, MODE_FADER{12};
// The mode radio group has three buttons to match Mode's three labels, which ParamRadio's attach
// requires. SOLO_DROPDOWN adds a one-label drop-down and MODE_FADER a fader over a stepped
// parameter.
const Control CONTROLS[] = {
    make_control(ControlKind::Fader, "level", {10, 0, 20, 100}, nullptr, FADER),  // cap 12, travel 88
    make_control(ControlKind::radio("mode", 0), "", {40, 0, 20, 20}, nullptr, RADIO0),
    make_control(ControlKind::radio("mode", 1), "", {60, 0, 20, 20}, nullptr, RADIO1),
    make_control(ControlKind::radio("mode", 2), "", {80, 0, 20, 20}, nullptr, RADIO2),
    make_control(ControlKind::Dropdown, "mode", {100, 0, 80, 20}, nullptr, DROPDOWN),
    make_control(ControlKind::Knob, "rate", {200, 0, 64, 64}, nullptr, RATE),
    make_control(ControlKind::tab("pages", 0), "main", {300, 0, 60, 20}, nullptr, TAB),
    make_control(ControlKind::Button, "panel", {380, 0, 30, 30}, nullptr, PANEL),
    make_control(ControlKind::Action, "match", {420, 0, 60, 20}, nullptr, MATCH),
    make_control(ControlKind::Preset, "preset", {0, 120, 200, 20}, nullptr, PRESET),
    make_control(ControlKind::Action, "save", {220, 120, 60, 20}, nullptr, SAVE),
    make_control(ControlKind::Dropdown, "solo", {300, 120, 60, 20}, nullptr, SOLO_DROPDOWN),
    make_control(ControlKind::Fader, "mode", {500, 0, 20, 100}, nullptr, MODE_FADER),
};
// No page groups; the 600 × 150 size encloses every control.
const Layout LAYOUT{.controls = CONTROLS, .page_groups = {}, .size = {600, 150}};

// Divisions of Mode in label order: Down 1 beat, Middle a quarter, Up a half; shortest first
// they are Middle, Up, Down.
constexpr float LENGTHS[] = {1.0f, 0.25f, 0.5f};

// PanelButton's lit state: on while Power is at least 0.5.
bool power_on(const Model& model) { return model.value(POWER) >= 0.5f; }

std::unique_ptr<Binding> synced(ParamIndex free = LEVEL, ParamIndex division = MODE,
                                std::span<const float> lengths = LENGTHS) {
    // Power is always the sync switch. With sync off a 100-pixel drag moves Level by 10, half its
    // range. With sync on, positions run from the shortest division (Mode 1, at 0) through Mode 2
    // (at 0.5) to the longest (Mode 0, at 1). Each −100 px moves half the way, −20 px stays within
    // Mode 1, and shift makes −1000 worth −100. One wheel line steps to the next longer division,
    // and a double click resets Mode to its default, 1.
    return std::make_unique<SyncedKnob>(free, division, POWER, lengths);
}

// The bindings that suit LAYOUT, with slot `at` replaced when `swap` is given.
std::vector<std::unique_ptr<Binding>> bindings(std::size_t at = 99, std::unique_ptr<Binding> swap = nullptr) {
    // One binding per CONTROLS entry, in the same order, so binding i serves control i. Whenever
    // swap is given, at must be a slot index; the other slots stay fitting, so only the swapped
    // one can misfit.
    std::vector<std::unique_ptr<Binding>> b;
    // A drag that runs past an end clamps there and turns back from the clamped value: from 10,
    // −100 px gives 20, then +8.8 px (a tenth of the 88 travel) gives 18. The wheel moves 1 % of
    // the range per line, 0.2 on Level, and a tenth of that with shift. The stepped MODE_FADER
    // moves one label per three lines.
    b.push_back(std::make_unique<ParamFader>(LEVEL));
    // Each radio takes its button position from its control's kind at attach, and a click selects
    // it. Clicking the already selected button opens no gesture.
    for (int i = 0; i < 3; ++i) b.push_back(std::make_unique<ParamRadio>(MODE));
    // A click asks for the menu. A positive wheel delta goes to the label above, a lower index,
    // and three lines make one label. At either end the gesture opens and closes with no change. A
    // shortcut click resets Mode to 1.
    b.push_back(std::make_unique<ParamDropDown>(MODE));
    b.push_back(synced());
    b.push_back(std::make_unique<TabButton>());
    b.push_back(std::make_unique<PanelButton>(&power_on));
    // Its three arguments come back unchanged in the MatchLevel request it posts.
    b.push_back(std::make_unique<LevelCommand>(2, LEVEL, -6.0f));
    // On the 200-wide field at x 0: below 16 steps back, 16 up to but not including 184 opens the
    // browser, and 184 on steps forward. The zone comes from the last press of any button. Only
    // the click posts; a click with no press, or after a NaN press, opens the browser.
    b.push_back(std::make_unique<PresetButton>());
    b.push_back(std::make_unique<PresetCommand>(PresetCommand::Command::Save));
    b.push_back(std::make_unique<ParamDropDown>(SOLO));
    b.push_back(std::make_unique<ParamFader>(MODE));
    if (swap) b[at] = std::move(swap);
    return b;
}

Controller attached_panel() {
    Controller c(bindings());
    // attach checks every binding against its control, the layout and SPECS. A failure is reported
    // with its message, but the controller is still returned.
    const Result<void> r = c.attach(LAYOUT, SPECS);
    EXPECT_TRUE(r) << (r ? "" : r.error().message);
    return c;
}

using Host = std::vector<std::pair<ParamIndex, float>>;
// Small builders for the requests a case expects, compared by value with what the bindings posted.
Request menu(ControlId c, ParamIndex p) { return {Request::Menu{c, p}}; }
Request presets(ControlId c) { return {Request::Presets{c}}; }
Request step(bool forward) { return {Request::PresetStep{forward}}; }

// One scripted gesture: after the host values are set, the control's binding gets the events, then
// the parameter's value, the log, steps and requests are compared. As the cases show, steps counts
// gestures that changed a value; a begin and an end with nothing changed between add none.
struct GestureCase {
    const char* name;
    ControlId control;
    Host host;                         // set by the host before the events
    std::vector<ControlEvent> events;  // each through an Edit of its own
    ParamIndex param;                  // the parameter looked at afterwards
    float value;                       // its value then
    std::vector<LogEvent> log = {};
    std::size_t steps = 0;
    std::vector<Request> requests = {};
};

// Fader cases use Level 0..20 on a 100-high track at y 0 with cap 12 and travel 88, so the cap top
// sits at 88 × (1 − Level / 20). At Level 10 the cap spans y 44 to 56 and x 10 up to 30. A press
// off the cap aims at the value whose cap centre is there: a centre at 94 puts the top at 88,
// value 0; a centre at 28 puts it at 22, value 15. The following click applies the aim. A drag of
// −44 is half the travel, 10; with shift, −88 is worth 2.
TEST(FurtherBindings, GesturesBecomeUiEditsStepsAndRequests) {
    // Events a fader ignores: hover, dwell, keys and drops.
    const std::vector<ControlEvent> idle = {control::HoverEnter{}, control::HoverMove{{1, 1}},
                                            control::Dwell{},      control::Key{Key::ArrowUp, {}, true},
                                            control::Drop{},       control::HoverLeave{}};
    // Pointer events a radio button ignores; only a click selects.
    const std::vector<ControlEvent> pointer = {press(10),      release(10), drag_start(),
                                               drag_move(-30), drag_end(),  scroll(1)};
    // clang-format off
    const GestureCase cases[] = {
        // ---- fader: Level 0..20 on a track whose cap is 12 high and travels 88 ----
        {"fader pressed on its cap and released changes nothing", FADER, {{LEVEL, 10}},
         {press_at(20, 50), release(50), click()}, LEVEL, 10},
        {"the cap's top and left edges belong to it", FADER, {{LEVEL, 10}}, {press_at(10, 44), click()}, LEVEL, 10},
        {"a press at the cap's right edge is beside it and aims there", FADER, {{LEVEL, 10}},
         {press_at(30, 50), click()}, LEVEL, 10, {gb(LEVEL), ge(LEVEL)}},
        {"fader pressed below its cap jumps there as one step", FADER, {{LEVEL, 10}},
         {press_at(20, 94), release(94), click()}, LEVEL, 0, {gb(LEVEL), chg(LEVEL, 0), ge(LEVEL)}, 1},
        {"fader pressed above its cap jumps up", FADER, {{LEVEL, 0}}, {press_at(20, 28), click()}, LEVEL, 15,
         {gb(LEVEL), chg(LEVEL, 15), ge(LEVEL)}, 1},
        {"a press without its click only aims", FADER, {{LEVEL, 0}}, {press_at(20, 28), release(28)}, LEVEL, 0},
        {"fader ignores other buttons", FADER, {{LEVEL, 0}}, {press_at(20, 28, Button::Right), click()}, LEVEL, 0},
        {"a press at no number aims nowhere", FADER, {{LEVEL, 0}}, {press_at(20, NaN), click()}, LEVEL, 0},
        {"fader double click resets", FADER, {{LEVEL, 15}}, {click(2)}, LEVEL, 0,
         {gb(LEVEL), chg(LEVEL, 0), ge(LEVEL)}, 1},
        {"fader shortcut click resets and drops the aim", FADER, {{LEVEL, 5}},
         {press_at(20, 28), click(1, shortcut()), click()}, LEVEL, 0, {gb(LEVEL), chg(LEVEL, 0), ge(LEVEL)}, 1},
        {"fader drag covers the range over the track's travel", FADER, {{LEVEL, 0}},
         {drag_start(), drag_move(-44), drag_move(-44), drag_end()}, LEVEL, 20,
         {gb(LEVEL), chg(LEVEL, 10), chg(LEVEL, 20), ge(LEVEL)}, 1},
        {"fader drag with shift is fine", FADER, {{LEVEL, 0}}, {drag_start(), drag_move(-88, shift()), drag_end()},
         LEVEL, 2, {gb(LEVEL), chg(LEVEL, 2), ge(LEVEL)}, 1},
        {"fader overshooting the top turns back at once", FADER, {{LEVEL, 10}},
         {drag_start(), drag_move(-100), drag_move(8.8f), drag_end()}, LEVEL, 18,
         {gb(LEVEL), chg(LEVEL, 20), chg(LEVEL, 18), ge(LEVEL)}, 1},
        {"fader drag start drops the aim", FADER, {{LEVEL, 0}}, {press_at(20, 28), drag_start(), drag_end(), click()},
         LEVEL, 0, {gb(LEVEL), ge(LEVEL)}},
        {"fader wheel moves as a knob's", FADER, {{LEVEL, 10}}, {scroll(1), scroll(-1, shift())}, LEVEL, 10.18f,
         {gb(LEVEL), chg(LEVEL, 10.2f), ge(LEVEL), gb(LEVEL), chg(LEVEL, 10.18f), ge(LEVEL)}, 2},
        {"stepped fader wheel of 3 lines moves one label", MODE_FADER, {{MODE, 0}}, {scroll(3)}, MODE, 1,
         {gb(MODE), chg(MODE, 1), ge(MODE)}, 1},
        {"stepped fader drag lands on labels", MODE_FADER, {{MODE, 0}}, {drag_start(), drag_move(-44), drag_end()},
         MODE, 1, {gb(MODE), chg(MODE, 1), ge(MODE)}, 1},
        {"fader ignores keys, hover and drops", FADER, {{LEVEL, 5}}, idle, LEVEL, 5},
        {"fader ignores a wheel of zero or of no number", FADER, {{LEVEL, 10}}, {scroll(0), scroll(NaN)}, LEVEL, 10},
        // ---- radio: three buttons over Mode ----
        {"radio click selects the button's position", RADIO2, {{MODE, 0}}, {click()}, MODE, 2,
         {gb(MODE), chg(MODE, 2), ge(MODE)}, 1},
        {"radio double click selects it once", RADIO2, {{MODE, 0}}, {click(2)}, MODE, 2,
         {gb(MODE), chg(MODE, 2), ge(MODE)}, 1},
        {"radio first button selects position 0", RADIO0, {{MODE, 2}}, {click()}, MODE, 0,
         {gb(MODE), chg(MODE, 0), ge(MODE)}, 1},
        {"a second click on a radio button logs nothing", RADIO1, {{MODE, 0}}, {click(), click()}, MODE, 1,
         {gb(MODE), chg(MODE, 1), ge(MODE)}, 1},
        {"a click on the selected button opens no gesture", RADIO2, {{MODE, 2}}, {click()}, MODE, 2},
        {"radio ignores presses, drags and the wheel", RADIO2, {{MODE, 0}}, pointer, MODE, 0},
        // ---- drop-down over Mode ----
        {"drop-down click asks for its menu", DROPDOWN, {{MODE, 1}}, {click()}, MODE, 1, {}, 0,
         {menu(DROPDOWN, MODE)}},
        {"drop-down double click asks for the menu too", DROPDOWN, {{MODE, 1}}, {click(2)}, MODE, 1, {}, 0,
         {menu(DROPDOWN, MODE)}},
        {"drop-down shortcut click resets", DROPDOWN, {{MODE, 2}}, {click(1, shortcut())}, MODE, 1,
         {gb(MODE), chg(MODE, 1), ge(MODE)}, 1},
        {"drop-down wheel with a positive delta goes to the label above", DROPDOWN, {{MODE, 1}}, {scroll(1)}, MODE,
         0, {gb(MODE), chg(MODE, 0), ge(MODE)}, 1},
        {"drop-down wheel of three lines down moves one label", DROPDOWN, {{MODE, 1}}, {scroll(-3)}, MODE, 2,
         {gb(MODE), chg(MODE, 2), ge(MODE)}, 1},
        {"drop-down at its first label scrolled with a positive delta stays at 0", DROPDOWN, {{MODE, 0}}, {scroll(1)},
         MODE, 0, {gb(MODE), ge(MODE)}},
        {"drop-down at its last label scrolled down stays", DROPDOWN, {{MODE, 2}}, {scroll(-1)}, MODE, 2,
         {gb(MODE), ge(MODE)}},
        {"one-label drop-down ignores the wheel", SOLO_DROPDOWN, {{SOLO, 0}}, {scroll(1), scroll(-1)}, SOLO, 0},
        {"drop-down ignores a wheel of zero or of no number", DROPDOWN, {{MODE, 1}}, {scroll(0), scroll(NaN)}, MODE, 1},
        {"drop-down ignores presses and drags", DROPDOWN, {{MODE, 1}},
         {press(10), drag_start(), drag_move(-50), drag_end()}, MODE, 1},
        // ---- synced knob: free Level, division Mode, sync Power ----
        {"sync off, the knob drags the free parameter", RATE, {{POWER, 0}},
         {drag_start(), drag_move(-100), drag_end()}, LEVEL, 10, {gb(LEVEL), chg(LEVEL, 10), ge(LEVEL)}, 1},
        {"sync off, the wheel and double click are the knob's", RATE, {{LEVEL, 10}}, {scroll(1), click(2)}, LEVEL, 0,
         {gb(LEVEL), chg(LEVEL, 10.2f), ge(LEVEL), gb(LEVEL), chg(LEVEL, 0), ge(LEVEL)}, 2},
        {"sync on, dragging up walks from the shortest division to the longest", RATE, {{POWER, 1}, {MODE, 1}},
         {drag_start(), drag_move(-100), drag_move(-100), drag_end()}, MODE, 0,
         {gb(MODE), chg(MODE, 2), chg(MODE, 0), ge(MODE)}, 1},
        {"sync on, dragging down from the longest", RATE, {{POWER, 1}, {MODE, 0}},
         {drag_start(), drag_move(100), drag_end()}, MODE, 2, {gb(MODE), chg(MODE, 2), ge(MODE)}, 1},
        {"sync on, a move within one division sets nothing", RATE, {{POWER, 1}, {MODE, 1}},
         {drag_start(), drag_move(-20), drag_end()}, MODE, 1, {gb(MODE), ge(MODE)}},
        {"sync on, shift is fine", RATE, {{POWER, 1}, {MODE, 1}},
         {drag_start(), drag_move(-1000, shift()), drag_end()}, MODE, 2, {gb(MODE), chg(MODE, 2), ge(MODE)}, 1},
        {"sync on, the wheel steps to the next longer division", RATE, {{POWER, 1}, {MODE, 2}}, {scroll(1)}, MODE, 0,
         {gb(MODE), chg(MODE, 0), ge(MODE)}, 1},
        {"sync on, the wheel down from the shortest stays", RATE, {{POWER, 1}, {MODE, 1}}, {scroll(-1)}, MODE, 1,
         {gb(MODE), ge(MODE)}},
        {"sync on, a wheel of zero or of no number does nothing", RATE, {{POWER, 1}, {MODE, 2}},
         {scroll(0), scroll(NaN)}, MODE, 2},
        {"sync on, a double click resets the division", RATE, {{POWER, 1}, {MODE, 0}}, {click(2)}, MODE, 1,
         {gb(MODE), chg(MODE, 1), ge(MODE)}, 1},
        {"sync on, a single click and a press do nothing", RATE, {{POWER, 1}, {MODE, 0}}, {press(10), click()},
         MODE, 0},
        // ---- tab, panel button, level command ----
        {"tab press asks for its page", TAB, {}, {press(10)}, LEVEL, 0, {}, 0, {{Request::ShowPage{TAB}}}},
        {"tab press with another button too", TAB, {}, {press(10, Button::Right)}, LEVEL, 0, {}, 0,
         {{Request::ShowPage{TAB}}}},
        {"tab click, drag and wheel do nothing", TAB, {}, {release(10), click(), drag_start(), drag_end(), scroll(1)},
         LEVEL, 0},
        {"panel button click asks for its panel", PANEL, {}, {press(10), click()}, LEVEL, 0, {}, 0,
         {{Request::Panel{PANEL}}}},
        {"level command click asks to match the level", MATCH, {}, {press(10), click()}, LEVEL, 0, {}, 0,
         {{Request::MatchLevel{2, LEVEL, -6.0f}}}},
        // ---- preset field: 200 wide at x 0, ends 16 wide ----
        {"preset field pressed just inside its left end steps back", PRESET, {}, {press_at(15.9f, 130), click()},
         LEVEL, 0, {}, 0, {step(false)}},
        {"preset field pressed at 16 opens the browser", PRESET, {}, {press_at(16, 130), click()}, LEVEL, 0, {}, 0,
         {presets(PRESET)}},
        {"preset field pressed just before its right end opens the browser", PRESET, {},
         {press_at(183.9f, 130), click()}, LEVEL, 0, {}, 0, {presets(PRESET)}},
        {"preset field pressed at 184 steps forward", PRESET, {}, {press_at(184, 130), click()}, LEVEL, 0, {}, 0,
         {step(true)}},
        {"any button's press picks the zone", PRESET, {}, {press_at(190, 130, Button::Middle), click()}, LEVEL, 0, {},
         0, {step(true)}},
        {"the last press decides", PRESET, {}, {press_at(5, 130), press_at(100, 130), click()}, LEVEL, 0, {}, 0,
         {presets(PRESET)}},
        {"a click before any press opens the browser", PRESET, {}, {click()}, LEVEL, 0, {}, 0, {presets(PRESET)}},
        {"a press at no number opens the browser", PRESET, {}, {press_at(NaN, 130), click()}, LEVEL, 0, {}, 0,
         {presets(PRESET)}},
        {"a press alone posts nothing", PRESET, {}, {press_at(5, 130), release(130)}, LEVEL, 0},
        {"preset command click posts its request", SAVE, {}, {press(10), click()}, LEVEL, 0, {}, 0,
         {{Request::PresetSave{}}}},
    };
    // clang-format on
    for (const GestureCase& c : cases) {
        // A fresh controller and model for each case, so no aim, drag or value carries over.
        Controller controller = attached_panel();
        Model model(SPECS);
        // Each host value goes through an Edit of its own, before any binding event.
        for (const auto& [p, v] : c.host) Edit(model, Origin::Host).set(p, v);
        const Driven d = drive(controller.binding(c.control), model, c.events);
        // The tolerance grows with the value: 1e-5 up to 1, about 1e-4 around 10.
        EXPECT_NEAR(model.value(c.param), c.value, 1e-5f * std::fmax(1.0f, c.value)) << c.name;
        EXPECT_TRUE(same_log(d.log, c.log)) << c.name;
        EXPECT_EQ(d.steps, c.steps) << c.name;
        // Every gesture the events opened has been closed again.
        EXPECT_FALSE(d.open) << c.name;
        EXPECT_EQ(d.requests, c.requests) << c.name;
    }
}

// A drag keeps driving the parameter it began on. With sync on at the start, −100 px takes Mode
// from 1 to 2; sync is then switched off, and the next −100 px still moves Mode, to 0. With sync
// off at the start, Level goes to 10 and then 20, though sync turned on between.
TEST(FurtherBindings, SyncChangesMidDragKeepDrivingWhatTheDragBegan) {
    struct Case {
        const char* name;
        float sync_at_start;
        ParamIndex driven;  // the parameter the whole drag moves
        std::vector<LogEvent> log;
    };
    const Case cases[] = {
        {"sync switched off mid-drag: the division goes on until the drag ends",
         1,
         MODE,
         {gb(MODE), chg(MODE, 2), chg(MODE, 0), ge(MODE)}},
        {"sync switched on mid-drag: the free parameter goes on",
         0,
         LEVEL,
         {gb(LEVEL), chg(LEVEL, 10), chg(LEVEL, 20), ge(LEVEL)}},
    };
    for (const Case& c : cases) {
        Model model(SPECS);
        Edit(model, Origin::Host).set(POWER, c.sync_at_start);
        Edit(model, Origin::Host).set(MODE, 1);
        SyncedKnob knob(LEVEL, MODE, POWER, LENGTHS);
        ASSERT_TRUE(knob.attach(CONTROLS[control_number(RATE)], SPECS, LAYOUT));
        // The log position before the drag, so logged_since sees only what follows.
        const std::uint64_t cursor = model.log().end();
        drive(knob, model, std::vector<ControlEvent>{drag_start(), drag_move(-100)});
        Edit(model, Origin::Host).set(POWER, 1 - c.sync_at_start);
        const Driven d = drive(knob, model, std::vector<ControlEvent>{drag_move(-100), drag_end()});
        std::vector<LogEvent> ui;
        // The host's Power edit is logged too; only the Ui entries are the knob's.
        for (const LogEvent& e : logged_since(model, cursor))
            if (e.origin == Origin::Ui) ui.push_back(e);
        EXPECT_TRUE(same_log(ui, c.log)) << c.name;
        EXPECT_FALSE(d.open) << c.name;
        // Both the synced knob and its inner knob have left the drag.
        EXPECT_FALSE(knob.dragging || knob.knob.dragging) << c.name;
    }
}

TEST(FurtherBindings, SyncedKnobWalksDivisionsByLength) {
    // Lengths 1, 0.25, 0.5 in label order: shortest first that is 1, 2, 0.
    const SyncedKnob three(LEVEL, MODE, POWER, LENGTHS);
    EXPECT_EQ(three.order, (std::vector<std::size_t>{1, 2, 0}));
    const float odd[] = {NaN, -1.0f, 0.0f, -0.0f, 2.0f, 2.0f, -NaN};
    EXPECT_EQ(SyncedKnob(LEVEL, MODE, POWER, odd).order, (std::vector<std::size_t>{1, 3, 2, 4, 5, 0, 6}))
        << "negative before positive, −0 before +0, NaN of either sign last, ties in index order";

    struct Case {
        float in;
        float position;  // SyncedKnob::position_of(order, in)
        float division;  // SyncedKnob::division_at(order, in)
    };
    // position_of takes a label index, rounds it to the nearest (0.5 goes up), clamps it to 0..2
    // with NaN as 0, and returns its rank in order over 2. So 0.5 is label 1, the shortest, at 0,
    // and 7 is label 2, at 0.5. division_at goes back: order[round(in × 2)], clamped. 0.24 gives
    // rank 0, which is label 1; 0.25 gives 0.5, rounding up to rank 1, label 2; NaN gives rank 0.
    const Case cases[] = {
        {0, 1, 1},     {1, 0, 0},     {2, 0.5f, 0}, {0.5f, 0, 2}, {0.24f, 1, 1},
        {0.25f, 1, 2}, {0.75f, 0, 0}, {-3, 1, 1},   {7, 0.5f, 0}, {NaN, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SyncedKnob::position_of(three.order, c.in), c.position) << "position of " << c.in;
        EXPECT_EQ(SyncedKnob::division_at(three.order, c.in), c.division) << "division at " << c.in;
    }
    const std::vector<std::size_t> one = {0};
    EXPECT_EQ(SyncedKnob::position_of(one, 0), 0.0f) << "a single division sits at 0";
    EXPECT_EQ(SyncedKnob::division_at(one, 1), 0.0f);

    Model model(SPECS);
    Edit(model, Origin::Host).set(MODE, 0);
    const std::uint64_t cursor = model.log().end();
    {
        // set_division writes through the Edit it is given and skips a value equal to the current
        // one.
        Edit edit(model, Origin::Ui);
        SyncedKnob::set_division(MODE, edit, 0.0f);
        SyncedKnob::set_division(MODE, edit, -0.0f);
    }
    EXPECT_TRUE(logged_since(model, cursor).empty()) << "an equal value, −0 included, sets nothing";
}

// display reads only the model. Level 5 of 0..20 is 0.25. The drop-down's steps are its label
// count, and its value is index / (count − 1), so 1 / 2 = 0.5. With sync on, the knob shows the
// division's position by length: Mode 0, the longest, at 1, and Mode 1, the shortest, at 0.
TEST(FurtherBindings, WidgetStateComesFromTheModel) {
    struct Case {
        const char* name;
        ControlId control;
        Host host;
        WidgetState want;
    };
    const Case cases[] = {
        {"fader: the position, from the bottom", FADER, {{LEVEL, 5}}, {.value = 0.25f}},
        {"stepped fader still draws continuous", MODE_FADER, {{MODE, 2}}, {.value = 1.0f}},
        {"radio at its position is lit", RADIO2, {{MODE, 2}}, {.value = 1.0f, .steps = 2}},
        {"radio elsewhere is dark", RADIO2, {{MODE, 1}}, {.value = 0.0f, .steps = 2}},
        {"drop-down shows its labels", DROPDOWN, {{MODE, 1}}, {.value = 0.5f, .steps = 3}},
        {"one-label drop-down", SOLO_DROPDOWN, {}, {.value = 0.0f, .steps = 1}},
        {"sync off: the knob over the free parameter", RATE, {{LEVEL, 15}}, {.value = 0.75f}},
        {"sync on: the longest division at the top", RATE, {{POWER, 1}, {MODE, 0}, {LEVEL, 15}}, {.value = 1.0f}},
        {"sync on: the shortest at the bottom", RATE, {{POWER, 1}, {MODE, 1}}, {.value = 0.0f}},
        {"panel button unlit", PANEL, {}, {}},
        {"panel button lit while its predicate holds", PANEL, {{POWER, 1}}, {.value = 1.0f}},
        {"tab", TAB, {{LEVEL, 20}}, {}},
        {"level command", MATCH, {{LEVEL, 20}}, {}},
        {"preset field", PRESET, {}, {}},
        {"preset command", SAVE, {}, {}},
    };
    // One controller serves every case, because display depends only on the model passed in.
    const Controller controller = attached_panel();
    for (const Case& c : cases) {
        Model model(SPECS);
        for (const auto& [p, v] : c.host) Edit(model, Origin::Host).set(p, v);
        EXPECT_EQ(controller.binding(c.control).display(model), c.want) << c.name;
    }
}

// The synced knob lists its free, division and sync parameters. Every binding leaves the cursor to
// the host. All but the synced knob and the two commands leave tooltips to their parameter.
TEST(FurtherBindings, ParamsTooltipsAndCursors) {
    struct Case {
        ControlId control;
        std::vector<ParamIndex> params;
    };
    const Case cases[] = {
        {FADER, {LEVEL}}, {RADIO1, {MODE}}, {DROPDOWN, {MODE}}, {RATE, {LEVEL, MODE, POWER}}, {TAB, {}}, {PANEL, {}},
        {MATCH, {}},      {PRESET, {}},     {SAVE, {}},
    };
    const Controller controller = attached_panel();
    const Model model(SPECS);
    for (const Case& c : cases) {
        const Binding& b = controller.binding(c.control);
        EXPECT_EQ(std::vector<ParamIndex>(b.params().begin(), b.params().end()), c.params)
            << svg_id(CONTROLS[control_number(c.control)]);
        EXPECT_EQ(b.cursor(), NO_CURSOR_PREFERENCE) << svg_id(CONTROLS[control_number(c.control)]);
        const bool own = c.control == RATE || c.control == MATCH || c.control == SAVE;
        if (!own) {
            EXPECT_EQ(b.describe(model), std::nullopt) << svg_id(CONTROLS[control_number(c.control)]);
        }
    }
    const TabButton repainting(POWER);
    EXPECT_EQ(std::vector<ParamIndex>(repainting.params().begin(), repainting.params().end()),
              std::vector<ParamIndex>{POWER})
        << "a tab with a parameter lists it";

    Model sync(SPECS);
    const Binding& rate = controller.binding(RATE);
    EXPECT_EQ(rate.describe(sync), std::nullopt) << "sync off: the free parameter's own tooltip";
    Edit(sync, Origin::Host).set(POWER, 1);
    Edit(sync, Origin::Host).set(MODE, 2);
    // With sync on, the tooltip is the division's name, two spaces and its current label; Mode 2
    // is Up.
    EXPECT_EQ(rate.describe(sync), std::optional<std::string>("Mode  Up"));
}

// The text names the attached parameter. Negative targets use the minus sign U+2212, positive ones
// a plus, and zero of either sign none; numbers show no trailing zeros.
TEST(FurtherBindings, LevelCommandDescribesItsTarget) {
    const ParamSpec gains[] = {ParamSpec{.name = "Gain", .min = 0.0f, .max = 4.0f, .default_value = 1.0f}};
    const Control action = make_control(ControlKind::Action, "match");
    struct Case {
        float target;
        std::string text;
    };
    const Case cases[] = {
        {-6.0f, "Gain so the loudest of the last few seconds peaks at \u22126 dB"},
        {-0.5f, "Gain so the loudest of the last few seconds peaks at \u22120.5 dB"},
        {6.0f, "Gain so the loudest of the last few seconds peaks at +6 dB"},
        {12.25f, "Gain so the loudest of the last few seconds peaks at +12.25 dB"},
        {0.0f, "Gain so the loudest of the last few seconds peaks at 0 dB"},
        {-0.0f, "Gain so the loudest of the last few seconds peaks at 0 dB"},
        {0.1f, "Gain so the loudest of the last few seconds peaks at +0.1 dB"},
    };
    const Model model(gains);
    for (const Case& c : cases) {
        LevelCommand command(0, ParamIndex{0}, c.target);
        // attach takes the parameter's name, Gain, from the table given to it.
        ASSERT_TRUE(command.attach(action, gains, LAYOUT));
        EXPECT_EQ(command.describe(model), std::optional<std::string>(c.text)) << c.target;
    }
    EXPECT_EQ(LevelCommand(0, ParamIndex{0}, 3.0f).describe(model),
              std::optional<std::string>("Level so the loudest of the last few seconds peaks at +3 dB"))
        << "before attach the gain is called Level";
}

// Each command describes itself before attach but posts only after it. Browse's request names the
// control it was attached to, SAVE here.
TEST(FurtherBindings, PresetCommandsPostTheirRequestsAndDescribeThemselves) {
    using Command = PresetCommand::Command;
    struct Case {
        Command command;
        Request request;
        std::string text;
    };
    const Case cases[] = {
        {Command::Save, {Request::PresetSave{}}, "Save preset"},
        {Command::SaveAs, {Request::PresetSaveAs{}}, "Save preset as\u2026"},
        {Command::Init, {Request::PresetInit{}}, "Init: every control to its default"},
        {Command::Randomise, {Request::PresetRandomise{}}, "Random: a new sound from scratch"},
        {Command::Previous, step(false), "Previous preset"},
        {Command::Next, step(true), "Next preset"},
        {Command::Browse, presets(SAVE), "Browse presets"},
    };
    for (const Case& c : cases) {
        Model model(SPECS);
        PresetCommand command(c.command);
        EXPECT_EQ(command.describe(model), std::optional<std::string>(c.text));
        EXPECT_TRUE(drive(command, model, std::vector<ControlEvent>{click()}).requests.empty())
            << c.text << ": not attached";
        ASSERT_TRUE(command.attach(CONTROLS[control_number(SAVE)], SPECS, LAYOUT));
        // A double click posts one request, not two.
        EXPECT_EQ(drive(command, model, std::vector<ControlEvent>{click(2)}).requests, std::vector<Request>{c.request})
            << c.text;
    }
}

// Nothing is attached, so no binding posts a request, even for a press and a click. Binding i is
// labelled with CONTROLS[i] because bindings() keeps that order.
TEST(FurtherBindings, UnattachedBindingsPostNothing) {
    std::vector<std::unique_ptr<Binding>> unattached = bindings();
    const std::vector<ControlEvent> events = {press(10), click()};
    for (std::size_t i = 0; i < unattached.size(); ++i) {
        Model model(SPECS);
        EXPECT_TRUE(drive(*unattached[i], model, events).requests.empty()) << svg_id(CONTROLS[i]);
    }
}

// attach stores what later gestures and drawing use. That is the fader's geometry from its rect,
// and the step count from the parameter: 0 for continuous Level, 3 for Mode. It also keeps the
// radio's position from its control kind, the drop-down's own control id for menu requests, the
// gain's name and the preset field's rect.
TEST(FurtherBindings, AttachKeepsWhatTheBindingsNeed) {
    Controller controller = attached_panel();
    const auto& fader = dynamic_cast<const ParamFader&>(controller.binding(FADER));
    ASSERT_TRUE(fader.geometry);
    EXPECT_EQ(fader.geometry->cap, 12.0f) << "min(0.6 × 20, 0.25 × 100)";
    EXPECT_EQ(fader.geometry->y, 0.0f);
    EXPECT_EQ(fader.steps, 0);
    EXPECT_EQ(dynamic_cast<const ParamFader&>(controller.binding(MODE_FADER)).steps, 3);
    EXPECT_EQ(dynamic_cast<const ParamRadio&>(controller.binding(RADIO2)).position, 2);
    const auto& dropdown = dynamic_cast<const ParamDropDown&>(controller.binding(DROPDOWN));
    EXPECT_EQ(dropdown.positions, 3);
    EXPECT_EQ(dropdown.control, std::optional<ControlId>(DROPDOWN));
    EXPECT_EQ(dynamic_cast<const SyncedKnob&>(controller.binding(RATE)).knob.steps, 0);
    EXPECT_EQ(dynamic_cast<const LevelCommand&>(controller.binding(MATCH)).name, std::optional<std::string>("Level"));
    const auto& preset = dynamic_cast<const PresetButton&>(controller.binding(PRESET));
    EXPECT_EQ(preset.rect, (Rect{0, 120, 200, 20}));

    // A narrow field away from the origin: its ends are a quarter of its width.
    PresetButton narrow;
    ASSERT_TRUE(narrow.attach(make_control(ControlKind::Preset, "p", {300, 0, 40, 20}), SPECS, LAYOUT));
    // A 40-wide field at x 300 has ends 10 wide. Below 310 steps back, 310 up to 330 opens the
    // browser, and 330 on steps forward; 299, left of the field, still counts as back.
    const std::pair<float, std::int8_t> zones[] = {{309.9f, -1}, {310, 0}, {329.9f, 0}, {330, 1}, {299, -1}};
    for (const auto& [x, zone] : zones) {
        Model model(SPECS);
        // A press alone sets zone; no click is needed to change it.
        drive(narrow, model, std::vector<ControlEvent>{press_at(x, 5)});
        EXPECT_EQ(narrow.zone, zone) << "press at " << x;
    }
}

// One attach check: binding builds a fresh binding, and error is its expected message, empty when
// attach succeeds. layout is PAIR_LAYOUT only where the radio group's size matters.
struct AttachCase {
    const char* name;
    std::function<std::unique_ptr<Binding>()> binding;
    Control control;
    std::string error;  // empty: accepted
    const Layout* layout = &LAYOUT;
};

// A radio group of two buttons.
const Control PAIR[] = {make_control(ControlKind::radio("pair", 0), "", {0, 0, 20, 20}, nullptr, ControlId{0}),
                        make_control(ControlKind::radio("pair", 1), "", {20, 0, 20, 20}, nullptr, ControlId{1})};
// The pair group's buttons are counted from this layout.
const Layout PAIR_LAYOUT{.controls = PAIR, .page_groups = {}, .size = {40, 20}};

// SPECS has six parameters, so index 6 and up fail. As the cases show, fader and radio report an
// out-of-table index before a wrong control kind. SyncedKnob checks its division and lengths
// before the control. LevelCommand checks the control kind before its index.
TEST(FurtherBindings, AttachChecksTheControlKindAndTheParameters) {
    const Control knob = CONTROLS[control_number(RATE)];
    const Control fader = CONTROLS[control_number(FADER)];
    const Control radio = CONTROLS[control_number(RADIO1)];
    const Control toggle = make_control(ControlKind::Toggle, "power");
    const Control selector = make_control(ControlKind::Selector, "mode");
    const Control button = CONTROLS[control_number(PANEL)];
    const Control action = CONTROLS[control_number(MATCH)];
    const Control dropdown = CONTROLS[control_number(DROPDOWN)];
    const Control tab = CONTROLS[control_number(TAB)];
    const Control preset = CONTROLS[control_number(PRESET)];
    // Factories rather than bindings, so each case attaches a binding of its own.
    auto fad = [](ParamIndex p) { return [p] { return std::make_unique<ParamFader>(p); }; };
    auto rad = [](ParamIndex p) { return [p] { return std::make_unique<ParamRadio>(p); }; };
    auto drop = [](ParamIndex p) { return [p] { return std::make_unique<ParamDropDown>(p); }; };
    auto sync = [](ParamIndex free, ParamIndex division, std::vector<float> lengths) {
        return [=] { return std::make_unique<SyncedKnob>(free, division, POWER, lengths); };
    };
    auto level = [](ParamIndex p) { return [p] { return std::make_unique<LevelCommand>(0, p, -6.0f); }; };
    auto tabb = [] { return std::make_unique<TabButton>(); };
    auto panel = [] { return std::make_unique<PanelButton>(&power_on); };
    auto field = [] { return std::make_unique<PresetButton>(); };
    auto save = [] { return std::make_unique<PresetCommand>(PresetCommand::Command::Save); };
    // SyncedKnob's checks of the free parameter and of the control kind yield messages naming
    // ParamKnob, as here and in the fader case.
    const std::string toggle_knob =
        "uses ParamKnob on param \"Power\", which is discrete (a toggle). ParamKnob needs a continuous param; use a "
        "selector, toggle or radio control for discrete ones";
    const AttachCase cases[] = {
        // ---- fader ----
        {"fader over a continuous param", fad(LEVEL), fader, ""},
        {"fader over a stepped param", fad(MODE), fader, ""},
        {"fader over a toggle param", fad(POWER), fader,
         "uses ParamFader on param \"Power\", which is discrete (a toggle). ParamFader needs a continuous param; use "
         "a selector, toggle or radio control for discrete ones"},
        {"fader on a knob", fad(LEVEL), knob,
         "is a knob but is bound with ParamFader, which drives faders. Use the knob's own binding"},
        {"fader index outside the table is told first", fad(ParamIndex{9}), knob,
         "is bound to param 9 but the param table has only 6 entries"},
        // ---- radio ----
        {"radio over a three-label param in a group of three", rad(MODE), radio, ""},
        {"radio on a toggle", rad(MODE), toggle,
         "is a toggle but is bound with ParamRadio, which drives radio buttons (radio.<group>.<position>). Use the "
         "toggle's own binding"},
        {"radio over a continuous param", rad(LEVEL), radio,
         "uses ParamRadio on param \"Level\", which is not stepped. Make it ParamSpec::stepped(..) with one label "
         "per button of group \"mode\""},
        {"radio over a toggle param", rad(POWER), radio,
         "uses ParamRadio on param \"Power\", which is not stepped. Make it ParamSpec::stepped(..) with one label "
         "per button of group \"mode\""},
        {"radio group with fewer buttons than labels", rad(MODE), PAIR[1],
         "is in radio group \"pair\", which has 2 buttons, but param \"Mode\" has 3 positions. Give the param one "
         "label per button",
         &PAIR_LAYOUT},
        {"radio over a one-label param in a group of three", rad(SOLO), radio,
         "is in radio group \"mode\", which has 3 buttons, but param \"Solo\" has 1 positions. Give the param one "
         "label per button"},
        {"radio index outside the table is told first", rad(ParamIndex{6}), toggle,
         "is bound to param 6 but the param table has only 6 entries"},
        // ---- drop-down ----
        {"drop-down over a stepped param", drop(MODE), dropdown, ""},
        {"drop-down on a selector", drop(MODE), selector,
         "is a selector but is bound with ParamDropDown, which drives dropdowns. Use the selector's own binding"},
        {"drop-down over a continuous param", drop(LEVEL), dropdown,
         "uses ParamDropDown on param \"Level\", which is not stepped. Make it ParamSpec::stepped(..) with a label "
         "per choice"},
        {"drop-down over a toggle param", drop(POWER), dropdown,
         "uses ParamDropDown on param \"Power\", which is not stepped. Make it ParamSpec::stepped(..) with a label "
         "per choice"},
        {"drop-down index outside the table", drop(ParamIndex{40}), selector,
         "is bound to param 40 but the param table has only 6 entries"},
        // ---- synced knob ----
        {"synced knob with one length per division", sync(LEVEL, MODE, {1, 0.25f, 0.5f}), knob, ""},
        {"synced knob over a toggle division of two lengths", sync(LEVEL, POWER, {1, 0.5f}), knob, ""},
        {"synced knob over a continuous division", sync(LEVEL, LEVEL, {1}), knob,
         "is bound with SyncedKnob over Level, which must be a stepped param with at least one division, given one "
         "length each"},
        {"synced knob without lengths", sync(LEVEL, MODE, {}), knob,
         "is bound with SyncedKnob over Mode, which must be a stepped param with at least one division, given one "
         "length each"},
        {"synced knob with too few lengths", sync(LEVEL, MODE, {1, 0.5f}), knob,
         "is bound with SyncedKnob over Mode, which has 3 positions but 2 lengths were given. Give one length per "
         "division"},
        {"synced knob over a toggle with three lengths", sync(LEVEL, POWER, {1, 0.5f, 0.25f}), knob,
         "is bound with SyncedKnob over Power, which has 2 positions but 3 lengths were given. Give one length per "
         "division"},
        {"synced knob division outside the table", sync(LEVEL, ParamIndex{7}, {1}), knob,
         "is bound to param 7 but the param table has only 6 entries"},
        {"synced knob free param a toggle", sync(POWER, MODE, {1, 0.25f, 0.5f}), knob, toggle_knob},
        {"synced knob on a fader", sync(LEVEL, MODE, {1, 0.25f, 0.5f}), fader,
         "is a fader but is bound with ParamKnob, which drives knobs. Use the fader's own binding"},
        {"synced knob division is checked before the control", sync(LEVEL, MODE, {1}), fader,
         "is bound with SyncedKnob over Mode, which has 3 positions but 1 lengths were given. Give one length per "
         "division"},
        // ---- tab, panel button ----
        {"tab button on a tab", tabb, tab, ""},
        {"tab button on a button", tabb, button,
         "is a button but is bound with TabButton, which drives tabs. Use the button's own binding"},
        {"panel button on a button", panel, button, ""},
        {"panel button on an action", panel, action, ""},
        {"panel button on a knob", panel, knob,
         "is a knob but is bound with PanelButton, which opens a panel from a button or action. Make it "
         "button.<name> or action.<name>"},
        // ---- level command ----
        {"level command over a gain from 0", level(LEVEL), action, ""},
        {"level command on a button", level(LEVEL), button,
         "is a button but is bound with LevelCommand, which drives actions. Use the button's own binding"},
        {"level command kind is checked before its index", level(ParamIndex{12}), button,
         "is a button but is bound with LevelCommand, which drives actions. Use the button's own binding"},
        {"level command index outside the table", level(ParamIndex{12}), action,
         "sets param 12, which isn't in the table. Give LevelCommand a param of this plugin's"},
        {"level command over a param below 0", level(PAN), action,
         "sets Pan, which isn't a linear gain (continuous, from 0 up). Give LevelCommand a gain param"},
        {"level command over a stepped param", level(MODE), action,
         "sets Mode, which isn't a linear gain (continuous, from 0 up). Give LevelCommand a gain param"},
        // ---- preset field and commands ----
        {"preset button on a preset field", field, preset, ""},
        {"preset button on a drop-down", field, dropdown,
         "is a dropdown but is bound with PresetButton, which drives presets. Use the dropdown's own binding"},
        {"preset command on an action", save, action, ""},
        {"preset command on a preset field", save, preset,
         "is a preset but is bound with PresetCommand, which drives actions. Use the preset's own binding"},
    };
    for (const AttachCase& c : cases) {
        // The binding is a temporary; only the attach result matters.
        const Result<void> r = c.binding()->attach(c.control, SPECS, *c.layout);
        EXPECT_EQ(r ? std::string() : r.error().message, c.error) << c.name;
    }
}

// attach_or_stop ends the program when a binding misfits. Its message starts with control and the
// control's svg id in quotes, and each expected text is a leading part of it. Each case swaps one
// misfit into an otherwise fitting panel, so the stop names that control.
TEST(FurtherBindingsDeathTest, MisfitsOfTheProductStopTheProgram) {
    struct Case {
        ControlId control;
        std::function<std::unique_ptr<Binding>()> binding;
        std::string stop;
    };
    const Case cases[] = {
        {RATE, [] { return std::make_unique<ParamFader>(LEVEL); },
         "control \"knob.rate\" is a knob but is bound with ParamFader, which drives faders"},
        {RADIO1, [] { return std::make_unique<ParamRadio>(SOLO); },
         "control \"radio.mode.1\" is in radio group \"mode\", which has 3 buttons, but param \"Solo\" has 1 "
         "positions"},
        {DROPDOWN, [] { return std::make_unique<ParamDropDown>(LEVEL); },
         "control \"dropdown.mode\" uses ParamDropDown on param \"Level\", which is not stepped"},
        {RATE, [] { return synced(LEVEL, MODE, {}); },
         "control \"knob.rate\" is bound with SyncedKnob over Mode, which must be a stepped param"},
        {RATE, [] { return synced(LEVEL, ParamIndex{8}); },
         "control \"knob.rate\" is bound to param 8 but the param table has only 6 entries"},
        {PANEL, [] { return std::make_unique<TabButton>(); },
         "control \"button.panel\" is a button but is bound with TabButton, which drives tabs"},
        {TAB, [] { return std::make_unique<PanelButton>(&power_on); },
         "control \"tab.main\" is a tab but is bound with PanelButton, which opens a panel from a button or action"},
        {MATCH, [] { return std::make_unique<LevelCommand>(0, ParamIndex{10}, 0.0f); },
         "control \"action.match\" sets param 10, which isn't in the table"},
        {MATCH, [] { return std::make_unique<LevelCommand>(0, PAN, 0.0f); },
         "control \"action.match\" sets Pan, which isn't a linear gain (continuous, from 0 up)"},
        {SAVE, [] { return std::make_unique<PresetButton>(); },
         "control \"action.save\" is a action but is bound with PresetButton, which drives presets"},
        {PRESET, [] { return std::make_unique<PresetCommand>(PresetCommand::Command::Next); },
         "control \"preset.preset\" is a preset but is bound with PresetCommand, which drives actions"},
    };
    for (const Case& c : cases) {
        EXPECT_DEATH(Controller(bindings(control_number(c.control), c.binding())).attach_or_stop(LAYOUT, SPECS),
                     literally(c.stop))
            << c.stop;
    }
}

}  // namespace
