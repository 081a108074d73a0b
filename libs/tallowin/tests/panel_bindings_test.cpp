// Tallowin's front-panel bindings against its layout and parameter table: they must attach
// (a misfit would stop the host loading the plug-in), list the right parameters and dim as the
// automatic gain says.

#include "tallowin/panel_bindings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "skeinframe_core/control_event.hpp"
#include "skeinframe_core/controller.hpp"
#include "skeinframe_core/layout.hpp"
#include "skeinframe_model/edit.hpp"
#include "skeinframe_model/model.hpp"
#include "tallowin/faceplate.hpp"
#include "tallowin/params.hpp"

namespace {

using namespace skeinframe;
namespace param = tallowin::param;
namespace faceplate = tallowin::faceplate;
namespace ctl = tallowin::faceplate::control;

// The product's own panel: a binding that misfits it would stop the host loading the plug-in.
const Layout& PANEL = faceplate::LAYOUT;
// Indexed by control number, in the same order as control_id(i) below, so CONTROLS[i].key names
// the control in each failure message.
const auto& CONTROLS = faceplate::CONTROLS;

// A failed attach is reported with its error's message, but the controller is still returned, so
// the calling test goes on and fails on its own checks as well.
Controller attached() {
    Controller controller(tallowin::panel_bindings());
    const Result<void> r = controller.attach(PANEL, tallowin::PARAMS);
    EXPECT_TRUE(r) << (r ? "" : r.error().message);
    return controller;
}

TEST(PanelBindings, AttachToThePanelAndListTheirParameters) {
    const Controller controller = attached();
    // Fatal here, because the loop below reads one binding and one row of want for every control
    // number up to COUNT.
    ASSERT_EQ(controller.size(), std::size_t{ctl::COUNT});
    // One row per control, in control order, with each binding's parameters in the order it lists
    // them; Auto Gain rides along with gain, decay and detect, the controls it dims, and the last
    // control lists none.
    const std::vector<std::vector<ParamIndex>> want = {
        {param::GAIN, param::AUTO_GAIN},
        {param::DECAY, param::AUTO_GAIN},
        {param::GAMMA},
        {param::BIT_DEPTH},
        {param::SMOOTHING},
        {param::MIX},
        {param::AUTO_GAIN},
        {param::DETECT, param::AUTO_GAIN},
        {param::CRUSH_MODE},
        {param::STEREO},
        {},
    };
    for (std::size_t i = 0; i < ctl::COUNT; ++i) {
        const auto listed = controller.binding(control_id(i)).params();
        EXPECT_EQ(std::vector<ParamIndex>(listed.begin(), listed.end()), want[i]) << CONTROLS[i].key;
        // With every parameter at its default, no binding gives a text of its own through
        // describe.
        EXPECT_EQ(controller.binding(control_id(i)).describe(Model(tallowin::PARAMS)), std::nullopt) << CONTROLS[i].key;
    }
}

TEST(PanelBindings, AutoGainDimsGainWhileOnAndDecayAndDetectWhileOff) {
    const Controller controller = attached();
    for (const float auto_gain : {0.0f, 1.0f}) {
        Model model(tallowin::PARAMS);
        Edit(model, Origin::Host).set(param::AUTO_GAIN, auto_gain);
        // The same 0.5 threshold that the direct auto_on and auto_off cases below pin down.
        const bool on = auto_gain >= 0.5f;
        for (const Control& control : CONTROLS) {
            const std::string_view key = control.key;
            // Gain dims only while Auto Gain is on, decay and detect only while it is off, and
            // every other control never dims.
            const bool want = key == "gain" ? on : (key == "decay" || key == "detect") ? !on : false;
            EXPECT_EQ(controller.binding(control.id).display(model).dimmed, want)
                << key << " with Auto Gain " << auto_gain;
        }
    }
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<float> values;
        bool on, off;
    };
    // Values come in a binding's parameter order, so values[1] is Auto Gain; 0.49 counts as off,
    // 0.5 as on, and NaN, not being below 0.5, also counts as on.
    const Case cases[] = {{{0, 0.49f}, false, true}, {{0, 0.5f}, true, false}, {{0, NaN}, true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(tallowin::auto_on(c.values), c.on) << "Auto Gain " << c.values[1];
        EXPECT_EQ(tallowin::auto_off(c.values), c.off) << "Auto Gain " << c.values[1];
    }
}

TEST(PanelBindings, WidgetStatesFollowTheParameters) {
    const Controller controller = attached();
    Model model(tallowin::PARAMS);
    struct Case {
        ControlId control;
        ParamIndex param;
        float value;
        float shown, origin;
        std::uint16_t steps;
    };
    // All cases share one model, but each sets the very parameter it reads back, so earlier cases
    // cannot change its result; the three Stereo frames show as 0, 0.5 and 1 on a 3-step control,
    // and continuous knobs report 0 steps.
    const Case cases[] = {
        {ctl::STEREO, param::STEREO, tallowin::STEREO_MONO, 0.0f, 0.0f, 3},      // frame 0
        {ctl::STEREO, param::STEREO, tallowin::STEREO_SEPARATE, 0.5f, 0.0f, 3},  // frame 1
        {ctl::STEREO, param::STEREO, tallowin::STEREO_LINKED, 1.0f, 0.0f, 3},    // frame 2
        {ctl::CRUSH_MODE, param::CRUSH_MODE, 1, 1.0f, 0.0f, 2},
        {ctl::AUTO_GAIN, param::AUTO_GAIN, 0, 0.0f, 0.0f, 2},
        {ctl::GAMMA, param::GAMMA, 0, 0.5f, 0.5f, 0},  // Bipolar: the arc starts at the centre
        {ctl::BIT_DEPTH, param::BIT_DEPTH, 4, 0.5f, 0.0f, 0},
        {ctl::MIX, param::MIX, 50, 0.5f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        Edit(model, Origin::Host).set(c.param, c.value);
        const WidgetState s = controller.binding(c.control).display(model);
        EXPECT_NEAR(s.value, c.shown, 1e-6f) << CONTROLS[control_number(c.control)].key << " at " << c.value;
        EXPECT_EQ(s.origin, c.origin) << CONTROLS[control_number(c.control)].key;
        EXPECT_EQ(s.steps, c.steps) << CONTROLS[control_number(c.control)].key;
    }
}

TEST(PanelBindings, GesturesOnThePanelEditTheirParameters) {
    Controller controller = attached();
    Model model(tallowin::PARAMS);
    // The drag starts on the Bit Depth knob at its default; the move of 0, -100 ends at y = 92 -
    // 100 = -8, above the panel, and still counts.
    controller.handle_control(model, ctl::BIT_DEPTH, control::DragStart{{}, {650, 92}});
    controller.handle_control(model, ctl::BIT_DEPTH, control::DragMove{{}, {0, -100}, {650, -8}});
    controller.handle_control(model, ctl::BIT_DEPTH, control::DragEnd{std::nullopt, {}});
    EXPECT_NEAR(model.value(param::BIT_DEPTH), 16.0f, 1e-4f) << "100 units up from the middle reach the top";

    // The press gives the following click its point, near the lever's foot, which selects the
    // first label, Mono.
    controller.handle_control(model, ctl::STEREO, control::Press{{}, {1100, 113}, Button::Left});
    controller.handle_control(model, ctl::STEREO, control::Click{{}, 1});
    EXPECT_EQ(model.value(param::STEREO), tallowin::STEREO_MONO) << "the lever's foot is its first label";

    // A single click flips Auto Gain from 0 to 1.
    controller.handle_control(model, ctl::AUTO_GAIN, control::Click{{}, 1});
    EXPECT_EQ(model.value(param::AUTO_GAIN), 1.0f);
    EXPECT_TRUE(controller.binding(ctl::GAIN).display(model).dimmed) << "gain greys while the automatic gain works";

    // One wheel notch up moves Gain from its default 0 to 0.2.
    controller.handle_control(model, ctl::GAIN, control::Scroll{{}, {0, 1}});
    EXPECT_NEAR(model.value(param::GAIN), 0.2f, 1e-6f) << "a dimmed knob still takes the wheel";
    // A double click (count 2) puts Gain back to its default.
    controller.handle_control(model, ctl::GAIN, control::Click{{}, 2});
    EXPECT_EQ(model.value(param::GAIN), 0.0f);
    // One history entry per gesture: the drag, the press and click on Stereo together, the Auto
    // Gain click, the scroll and the double click make 5.
    EXPECT_EQ(model.history().done().size(), 5u);
}

}  // namespace
