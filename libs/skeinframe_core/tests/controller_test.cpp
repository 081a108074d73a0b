// The controller: checks against the layout and the table, routing of control events and host
// updates, and the stops for faults of the product's definition.

#include "skeinframe_core/controller.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "binding_support.hpp"
#include "skeinframe_core/dimmed_binding.hpp"
#include "skeinframe_core/knob_binding.hpp"
#include "skeinframe_core/selector_binding.hpp"
#include "skeinframe_core/svg_id.hpp"
#include "skeinframe_core/toggle_binding.hpp"
#include "skeinframe_core/unbound_binding.hpp"
#include "skeinframe_model/edit.hpp"

using namespace skeinframe;
using namespace skeinframe::binding_test;

namespace {

// knob.level, toggle.power (two frames), toggle.mode (three-frame lever), canvas.screen.
const Control CONTROLS[] = {
    make_control(ControlKind::Knob, "level", {0, 0, 64, 64}, nullptr, ControlId{0}),
    make_control(ControlKind::Toggle, "power", {70, 0, 46, 46}, &TWO_FRAMES, ControlId{1}),
    make_control(ControlKind::Toggle, "mode", {1085, 69, 46, 46}, &THREE_FRAMES, ControlId{2}),
    make_control(ControlKind::Canvas, "screen", {200, 0, 100, 50}, nullptr, ControlId{3}),
};
// Four controls, no page groups, 1290 by 150 units; this list order is the layout order that
// attach's checks follow.
const Layout LAYOUT{.controls = CONTROLS, .page_groups = {}, .size = {1290, 150}};

using Bindings = std::vector<std::unique_ptr<Binding>>;
using Predicate = bool (*)(std::span<const float>);

// A predicate that never holds, so the wrapped knob is never dimmed in these tests.
bool never(std::span<const float>) { return false; }

template <class B>
std::unique_ptr<Binding> dimmed(B inner, std::initializer_list<ParamIndex> reads) {
    // Wraps inner in Dimmed with the never predicate and the parameters that predicate reads;
    // attach checks those indices against the table too, as the case with param 42 shows.
    return std::make_unique<Dimmed<B, Predicate>>(std::move(inner), &never, reads);
}

// The bindings that suit LAYOUT, with slot `at` replaced when `swap` is given.
Bindings bindings(std::size_t at = 99, std::unique_ptr<Binding> swap = nullptr) {
    // One binding per control, in CONTROLS order: the level knob dimmed on POWER, a toggle for
    // power, a selector for the three-frame mode lever, and Unbound for the canvas.
    Bindings out;
    out.push_back(dimmed(ParamKnob(LEVEL), {POWER}));
    out.push_back(std::make_unique<ParamToggle>(POWER));
    out.push_back(std::make_unique<ParamSelector>(MODE));
    out.push_back(std::make_unique<Unbound>());
    // The default at of 99 is never used, since swap is null unless a caller names a slot.
    if (swap) out[at] = std::move(swap);
    return out;
}

TEST(Controller, AttachesEveryBindingToItsControl) {
    Controller controller(bindings());
    ASSERT_TRUE(controller.attach(LAYOUT, SPECS));
    EXPECT_EQ(controller.size(), 4u);
    // attach gave the selector its position count from the lever's three frames and its geometry
    // from the control's rectangle at x 1085.
    const auto& lever = dynamic_cast<const ParamSelector&>(controller.binding(ControlId{2}));
    EXPECT_EQ(lever.positions, 3);
    ASSERT_TRUE(lever.geometry);
    EXPECT_EQ(lever.geometry->x, 1085.0f);
}

TEST(Controller, FirstMisfitNamesItsControl) {
    struct Case {
        const char* name;
        std::function<Bindings()> make;
        std::string error;
    };
    // Each case breaks one thing; the expected text is either the exact error message or
    // "accepted" if attach succeeds.
    const Case cases[] = {
        {"one binding too few",
         [] {
             Bindings b = bindings();
             b.pop_back();
             return b;
         },
         "one binding per control is required: 3 bindings for 4 controls"},
        {"one binding too many",
         [] {
             Bindings b = bindings();
             b.push_back(std::make_unique<Unbound>());
             return b;
         },
         "one binding per control is required: 5 bindings for 4 controls"},
        {"a listed parameter outside the table", [] { return bindings(0, dimmed(ParamKnob(LEVEL), {ParamIndex{42}})); },
         "control \"knob.level\" is bound to param 42 but the param table has only 6 entries"},
        {"a knob over a toggle parameter", [] { return bindings(0, std::make_unique<ParamKnob>(POWER)); },
         "control \"knob.level\" uses ParamKnob on param \"Power\", which is discrete (a toggle). ParamKnob needs a "
         "continuous param; use a selector, toggle or radio control for discrete ones"},
        {"a three-frame lever bound as a toggle", [] { return bindings(2, std::make_unique<ParamToggle>(POWER)); },
         "control \"toggle.mode\" has skin \"toggle3\" of 3 frames, a 3-way switch, but is bound with ParamToggle, "
         "which flips between two. Bind it with ParamSelector to a stepped param"},
        {"a toggle over a stepped parameter", [] { return bindings(1, std::make_unique<ParamToggle>(MODE)); },
         "control \"toggle.power\" uses ParamToggle on param \"Mode\", which is not a toggle. Make it "
         "ParamSpec::toggle(..)"},
        {"a display control bound as a knob", [] { return bindings(3, std::make_unique<ParamKnob>(LEVEL)); },
         "control \"canvas.screen\" is a canvas but is bound with ParamKnob, which drives knobs. Use the canvas's "
         "own binding"},
        {"the earlier control in layout order is told",
         [] {
             // Two misfits, at controls 3 and 1; the error names control 1, the earlier one in
             // layout order.
             Bindings b = bindings(3, std::make_unique<ParamKnob>(LEVEL));
             b[1] = std::make_unique<Unbound>();
             return b;
         },
         "control \"toggle.power\" is a toggle but is bound with Unbound, which binds only display controls (scope, "
         "meter, canvas). Use the toggle's own binding"},
    };
    for (const Case& c : cases) {
        Controller controller(c.make());
        const Result<void> r = controller.attach(LAYOUT, SPECS);
        EXPECT_EQ(r ? std::string("accepted") : r.error().message, c.error) << c.name;
    }
}

TEST(ControllerDeathTest, MisfitsOfTheProductStopTheProgram) {
    // attach_or_stop stops the program with the same message attach would return.
    EXPECT_DEATH(Controller(bindings(0, std::make_unique<ParamKnob>(POWER))).attach_or_stop(LAYOUT, SPECS),
                 literally("control \"knob.level\" uses ParamKnob on param \"Power\", which is discrete (a toggle)"));
    EXPECT_DEATH(Controller(bindings(2, std::make_unique<ParamToggle>(POWER))).attach_or_stop(LAYOUT, SPECS),
                 literally("control \"toggle.mode\" has skin \"toggle3\" of 3 frames, a 3-way switch"));
    // Param 10 lies beyond the six-entry table.
    EXPECT_DEATH(Controller(bindings(1, std::make_unique<ParamToggle>(ParamIndex{10}))).attach_or_stop(LAYOUT, SPECS),
                 literally("control \"toggle.power\" is bound to param 10 but the param table has only 6 entries"));
    EXPECT_DEATH(
        {
            Bindings b = bindings();
            b.pop_back();
            Controller(std::move(b)).attach_or_stop(LAYOUT, SPECS);
        },
        literally("one binding per control is required: 3 bindings for 4 controls"));
}

TEST(ControllerDeathTest, IndicesBeyondTheListsStopTheProgram) {
    Controller controller(bindings());
    ASSERT_TRUE(controller.attach(LAYOUT, SPECS));
    Model model(SPECS);
    // An id or a parameter index beyond the lists stops the program; no error is returned.
    EXPECT_DEATH(controller.handle_control(model, ControlId{4}, click()),
                 "control 4 is beyond the controller's 4 bindings");
    EXPECT_DEATH(controller.handle_host(model, HostValue{ParamIndex{99}, 1.0f}), "parameter index 99");
}

TEST(Controller, ControlEventsReachTheirBindingAsUiEdits) {
    Controller controller(bindings());
    ASSERT_TRUE(controller.attach(LAYOUT, SPECS));
    Model model(SPECS);
    // A click on the power toggle, a drag on the level knob, a wheel step on the mode lever and a
    // click on the canvas. Each of the first three is logged as its own gesture with a begin, a
    // change and an end; the canvas click logs nothing.
    controller.handle_control(model, ControlId{1}, click());
    for (const ControlEvent& e : {drag_start(), drag_move(-100), drag_end()})
        controller.handle_control(model, ControlId{0}, e);
    controller.handle_control(model, ControlId{2}, scroll(1));
    controller.handle_control(model, ControlId{3}, click());
    EXPECT_TRUE(same_log(logged_since(model, 0), {gb(POWER), chg(POWER, 1), ge(POWER), gb(LEVEL), chg(LEVEL, 10),
                                                  ge(LEVEL), gb(MODE), chg(MODE, 2), ge(MODE)}));
    // Three gestures make three undo steps; undo reverts the latest, the wheel step, so MODE goes
    // back from 2 to 1.
    EXPECT_EQ(model.history().done().size(), 3u);
    EXPECT_TRUE(model.undo());
    EXPECT_EQ(model.value(MODE), 1.0f) << "the wheel step is undone first";
}

TEST(Controller, HostValuesChangeWithoutGesturesOrSteps) {
    // The controller is never attached here, yet handle_host still routes host values into the
    // model.
    Controller controller(bindings());
    Model model(SPECS);
    // Host values reach the model as Origin::Host changes, with no gesture and no undo step.
    controller.handle_host(model, HostValue{LEVEL, 12.5f});
    controller.handle_host(model, HostValue{LEVEL, 12.5f});
    // 7 lies past MODE's range, so it is logged as 2.
    controller.handle_host(model, HostValue{MODE, 7.0f});
    const std::vector<LogEvent> want = {LogEvent::changed(LEVEL, 12.5f, Origin::Host),
                                        LogEvent::changed(MODE, 2.0f, Origin::Host)};
    EXPECT_TRUE(same_log(logged_since(model, 0), want)) << "an equal value logs nothing; values are clamped";
    EXPECT_FALSE(model.any_gesture_open());
    EXPECT_TRUE(model.history().done().empty());
}

TEST(Controller, StateLoadedDuringADragRecordsOnlyWhatTheDragChangesAfterIt) {
    Controller controller(bindings());
    ASSERT_TRUE(controller.attach(LAYOUT, SPECS));
    Model model(SPECS);
    controller.handle_control(model, ControlId{1}, click());  // a step the load will clear
    controller.handle_control(model, ControlId{0}, drag_start());
    controller.handle_control(model, ControlId{0}, drag_move(-100));  // Level 10
    // The loaded state sets LEVEL to 5 and POWER to 1, skips index 99 and clears the undo history,
    // including the click's step.
    controller.handle_host(model, HostState{{{LEVEL, 5.0f}, {ParamIndex{99}, 1.0f}, {POWER, 1.0f}}});
    EXPECT_EQ(model.value(LEVEL), 5.0f);
    EXPECT_TRUE(model.history().done().empty());
    controller.handle_control(model, ControlId{0}, drag_move(-20));  // the knob's own position goes on: 0.6
    controller.handle_control(model, ControlId{0}, drag_end());
    // The drag that was still open ends as one step running from the loaded 5 to 12, not from the
    // value it held before the load.
    ASSERT_EQ(model.history().done().size(), 1u);
    const UndoStep& step = model.history().done().back();
    ASSERT_EQ(step.size(), 1u);
    EXPECT_EQ(step[0].param, LEVEL);
    EXPECT_EQ(step[0].before, 5.0f) << "re-anchored at the loaded value";
    EXPECT_NEAR(step[0].after, 12.0f, 1e-5f);
}

TEST(SvgId, NamesControlsByKindAndKey) {
    struct Case {
        Control control;
        std::string want;
    };
    // An id is the kind, a dot and the key; a radio id adds its group and index and ignores the
    // key, while a tab id uses the key and not its group.
    const Case cases[] = {
        {make_control(ControlKind::Knob, "bit_depth"), "knob.bit_depth"},
        {make_control(ControlKind::Toggle, "stereo"), "toggle.stereo"},
        {make_control(ControlKind::Canvas, "display"), "canvas.display"},
        {make_control(ControlKind::radio("shape", 2), "ignored"), "radio.shape.2"},
        {make_control(ControlKind::tab("pages", 1), "main"), "tab.main"},
    };
    for (const Case& c : cases) EXPECT_EQ(svg_id(c.control), c.want);
}

}  // namespace
