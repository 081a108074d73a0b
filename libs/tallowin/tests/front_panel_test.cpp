// Tallowin's editor state built from its real tables, driven over the real engine bridge: the
// host's changes come in without echo, the panel's edits and preset loads reach the host as
// gestures, and the editor record finds the faceplate.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "host_heard.hpp"
#include "qtz_free_ui/crush_view.hpp"
#include "skeinframe/editor_state.hpp"
#include "skeinframe/plugin_ui.hpp"
#include "skeinframe_bridge/host_events.hpp"
#include "skeinframe_bridge/link.hpp"
#include "skeinframe_bridge/native_bridge.hpp"
#include "skeinframe_core/control_event.hpp"
#include "skeinframe_core/embedded_raster.hpp"
#include "skeinframe_core/knob_binding.hpp"
#include "skeinframe_core/skin_raster.hpp"
#include "skeinframe_core/sprite_frames.hpp"
#include "skeinframe_core/widget_choice.hpp"
#include "tallowin/faceplate.hpp"
#include "tallowin/panel_bindings.hpp"
#include "tallowin/params.hpp"
#include "tallowin/plugin_ui.hpp"
#include "tallowin/state.hpp"

namespace {

using namespace skeinframe;
namespace param = tallowin::param;
namespace ctl = tallowin::faceplate::control;
using tallowin::PARAMS;

using tallowin::panel_test::Heard;
using tallowin::panel_test::Recorder;

// What the host should hear for one edit of p: begin, value v, end, with 0 in the begin and end
// entries.
Heard gesture(ParamIndex p, float v) { return {{'b', p, 0.0f}, {'v', p, v}, {'e', p, 0.0f}}; }

// Recording link: for tests that only look at what the editor state sends.
class Counting final : public EngineLink {
public:
    // The vector is shared, so the test can still read it after the editor state takes ownership
    // of the link.
    explicit Counting(std::shared_ptr<std::vector<EngineEvent>> sent) : sent_(std::move(sent)) {}
    void send(const EngineEvent& event) override { sent_->push_back(event); }
    // Polling, loading and telemetry do nothing, so a state built on this link can only send.
    void poll_host(const HostValueFn&) override {}
    void load(std::span<const float>) override {}
    TelemetryReader* telemetry() override { return nullptr; }

private:
    std::shared_ptr<std::vector<EngineEvent>> sent_;
};

// The product's editor state over a real bridge, with the shell's end of the link.
struct Instance {
    // Initialisation follows member order: bridge is declared first, so engine_end and ui_link are
    // moved out of a bridge that is already built; reordering the members would move from an
    // unbuilt one.
    Instance()
        : bridge(make_bridge()),
          link(std::move(bridge.engine_end)),
          state(tallowin::state(std::make_unique<UiLink>(std::move(bridge.ui_link)))) {}

    static native::Bridge make_bridge() {
        std::vector<float> defaults;
        // One default per PARAMS entry, in table order.
        for (const ParamSpec& s : PARAMS) defaults.push_back(s.default_value);
        return native::bridge(defaults, defaults.size(), 1024);
    }
    // What the host hears at the next parameter flush while inactive.
    Heard drain() {
        Recorder r;
        // The Recorder collects every call ui_to_host makes, in order, as a Heard list.
        link.ui_to_host(r);
        return r.heard;
    }
    // A full start, move, end sequence; a negative dy is an upward drag, which the gesture test
    // below expects to raise the value.
    void drag_knob(ControlId knob, float dy) {
        Controller& c = state.controller();
        c.handle_control(state.model(), knob, control::DragStart{{}, {}});
        c.handle_control(state.model(), knob, control::DragMove{{}, Vec2{0, dy}, {}});
        c.handle_control(state.model(), knob, control::DragEnd{knob, {}});
    }

    native::Bridge bridge;
    Link link;
    EditorState state;
};

TEST(FrontPanel, BuildsFromItsTablesWithOneBindingAndOneWidgetPerControl) {
    auto sent = std::make_shared<std::vector<EngineEvent>>();
    EditorState state = tallowin::state(std::make_unique<Counting>(sent));
    EXPECT_TRUE(sent->empty()) << "no page groups: nothing sent while building";
    EXPECT_TRUE(state.ui_state().empty());
    // Eleven controls on the faceplate, and the builder requires one binding for each.
    EXPECT_EQ(state.controller().size(), 11u);
    EXPECT_EQ(&state.layout(), &tallowin::faceplate::LAYOUT);
    EXPECT_EQ(state.layout().size, (Size{1290, 150}));

    SkinCache skins;
    for (const Control& control : tallowin::faceplate::CONTROLS) {
        if (const WidgetFactory* factory = state.widget_factory(control.id)) {
            EXPECT_EQ(control.id, ctl::DISPLAY) << control.key;
            std::unique_ptr<EditorWidget> widget = (*factory)(state);
            EXPECT_NE(dynamic_cast<qtz_free_ui::crush_view::CrushView*>(widget.get()), nullptr);
        } else {
            EXPECT_NE(control.skin, nullptr) << control.key << " is drawn from its skin";
            EXPECT_NE(widget_for(control, skins), nullptr) << control.key;
        }
    }
    // Two calls must give two distinct widgets: the unique_ptr values are compared by address.
    EXPECT_NE((*state.widget_factory(ctl::DISPLAY))(state), (*state.widget_factory(ctl::DISPLAY))(state))
        << "a new screen each time the view builds its widgets";
    const auto of_auto = state.controls_of(param::AUTO_GAIN);
    // The controls tied to Auto Gain are Gain, Decay, the Auto Gain lever itself and Detect, in
    // this order.
    EXPECT_EQ(std::vector<ControlId>(of_auto.begin(), of_auto.end()),
              (std::vector<ControlId>{ctl::GAIN, ctl::DECAY, ctl::AUTO_GAIN, ctl::DETECT}));
}

using FrontPanelDeath = ::testing::Test;

TEST(FrontPanelDeath, AMisfitOfTheProductsTablesStopsWhileTheStateIsBuilt) {
    const auto link = [] { return std::make_unique<Counting>(std::make_shared<std::vector<EngineEvent>>()); };
    // EXPECT_DEATH runs the block in a child process and matches the message as a regular
    // expression, so the dot in "knob.gain" matches any character.
    EXPECT_DEATH(
        {
            auto bindings = tallowin::panel_bindings();
            bindings.pop_back();
            EditorState s(tallowin::faceplate::LAYOUT, PARAMS, std::move(bindings), link());
        },
        "one binding per control is required: 10 bindings for 11 controls");
    EXPECT_DEATH(
        {
            auto bindings = tallowin::panel_bindings();
            bindings[control_number(ctl::GAIN)] = std::make_unique<ParamKnob>(param::AUTO_GAIN);
            EditorState s(tallowin::faceplate::LAYOUT, PARAMS, std::move(bindings), link());
        },
        "control \"knob.gain\" uses ParamKnob on param \"Auto Gain\", which is discrete");
}

TEST(FrontPanel, AutoGainDimsGainWhileOnAndDecayAndDetectWhileOff) {
    Instance i;
    // Off, on, then off again checks that dimming flips both ways; values at or above 0.5 count as
    // on.
    for (const float auto_gain : {0.0f, 1.0f, 0.0f}) {
        i.state.handle_host(HostValue{param::AUTO_GAIN, auto_gain});
        const bool on = auto_gain >= 0.5f;
        const Model& m = i.state.model();
        EXPECT_EQ(i.state.controller().binding(ctl::GAIN).display(m).dimmed, on) << auto_gain;
        EXPECT_EQ(i.state.controller().binding(ctl::DECAY).display(m).dimmed, !on) << auto_gain;
        EXPECT_EQ(i.state.controller().binding(ctl::DETECT).display(m).dimmed, !on) << auto_gain;
        EXPECT_FALSE(i.state.controller().binding(ctl::MIX).display(m).dimmed) << auto_gain;
    }
}

TEST(FrontPanel, LeversAndTheButtonShowOneFramePerPosition) {
    struct Case {
        ControlId control;
        ParamIndex param;
        float value;
        std::size_t frames, frame;
    };
    const Case cases[] = {
        {ctl::STEREO, param::STEREO, 0, 3, 0},         {ctl::STEREO, param::STEREO, 1, 3, 1},
        {ctl::STEREO, param::STEREO, 2, 3, 2},         {ctl::CRUSH_MODE, param::CRUSH_MODE, 0, 2, 0},
        {ctl::CRUSH_MODE, param::CRUSH_MODE, 1, 2, 1}, {ctl::DETECT, param::DETECT, 0, 2, 0},
        {ctl::DETECT, param::DETECT, 1, 2, 1},         {ctl::AUTO_GAIN, param::AUTO_GAIN, 0, 2, 0},
        {ctl::AUTO_GAIN, param::AUTO_GAIN, 1, 2, 1},
    };
    Instance i;
    for (const Case& c : cases) {
        i.state.handle_host(HostValue{c.param, c.value});
        const WidgetState shown = i.state.controller().binding(c.control).display(i.state.model());
        EXPECT_EQ(tallowin::faceplate::CONTROLS[control_number(c.control)].skin->layers.size(), c.frames);
        // filmstrip_frame maps the shown value onto a frame index; for example Stereo at 2 with 3
        // frames must give the last frame, 2.
        EXPECT_EQ(filmstrip_frame(c.frames, shown.value), c.frame)
            << tallowin::faceplate::CONTROLS[control_number(c.control)].key << " at " << c.value;
    }
}

TEST(FrontPanel, KnobsNameTheirParameterAndValueAndTheScreenNothing) {
    Instance i;
    const std::pair<ControlId, std::string> cases[] = {
        {ctl::GAIN, "Gain  0.0 dB"},        {ctl::DECAY, "Decay  115 ms"},
        {ctl::GAMMA, "Gamma  1.00"},        {ctl::BIT_DEPTH, "Bit Depth  4.0 bits"},
        {ctl::SMOOTHING, "Smoothing  0 %"}, {ctl::MIX, "Mix  100 %"},
    };
    // Each text is the parameter name, two spaces, then the value with its unit, at the parameter
    // defaults.
    for (const auto& [control, text] : cases) EXPECT_EQ(i.state.describe(control), text);
    EXPECT_EQ(i.state.describe(ctl::DISPLAY), std::nullopt);
    i.state.handle_host(HostValue{param::BIT_DEPTH, 6.5f});
    // After a host change the text follows the model's new value.
    EXPECT_EQ(i.state.describe(ctl::BIT_DEPTH), "Bit Depth  6.5 bits");
}

// ---- over the real bridge ----

TEST(FrontPanelBridge, HostChangesReachTheModelWithoutEcho) {
    Instance i;
    i.link.end().publish_host(param::MIX, 40.0f);
    i.link.end().publish_host(param::STEREO, 0.0f);
    // pump returns how many host values it took in: the two published ones.
    EXPECT_EQ(i.state.pump(), 2u);
    EXPECT_EQ(i.state.model().value(param::MIX), 40.0f);
    EXPECT_EQ(i.state.model().value(param::STEREO), 0.0f);
    // Changes from the host must not come back to it, raise a flush request, or mark the session
    // modified.
    EXPECT_TRUE(i.drain().empty()) << "the host is not told its own changes";
    EXPECT_FALSE(i.state.take_params_changed());
    EXPECT_FALSE(i.state.session().modified);
}

TEST(FrontPanelBridge, AKnobDragReachesTheHostAsOneGesture) {
    Instance i;
    i.drag_knob(ctl::BIT_DEPTH, -20.0f);
    const float value = i.state.model().value(param::BIT_DEPTH);
    EXPECT_GT(value, 4.0f) << "dragging up raises the depth";
    // Nothing came from the host, so pump takes nothing in.
    EXPECT_EQ(i.state.pump(), 0u);
    EXPECT_EQ(i.drain(), gesture(param::BIT_DEPTH, value));
    EXPECT_TRUE(i.state.take_params_changed()) << "the shell asks for a flush";
    // The whole drag is a single undo entry.
    EXPECT_EQ(i.state.model().history().done().size(), 1u);
}

TEST(FrontPanelBridge, APresetLoadIsOneUndoGroupOfGesturesAndDefaultsTheRest) {
    Instance i;
    i.drag_knob(ctl::SMOOTHING, -50.0f);  // away from its default, and the preset does not name it
    i.state.pump();
    // Drains the drag's gesture so the comparison below sees only what the preset load sends.
    i.drain();
    const float smoothing = i.state.model().value(param::SMOOTHING);
    ASSERT_NE(smoothing, 0.0f);

    Preset preset;
    preset.name = "Grit";
    preset.values = {{PARAMS[skeinframe::index_of(param::BIT_DEPTH)].id, 3.0f},
                     {PARAMS[skeinframe::index_of(param::MIX)].id, 100.0f},
                     {skeinframe::ParamId{77}, 1.0f}};
    i.state.load_preset(preset);

    Heard want = gesture(param::BIT_DEPTH, 3.0f);
    const Heard reset = gesture(param::SMOOTHING, 0.0f);
    want.insert(want.end(), reset.begin(), reset.end());
    // Bit Depth comes first, then Smoothing reset to its default 0; Mix needs nothing since it is
    // already 100.
    EXPECT_EQ(i.drain(), want) << "Mix is already 100 %: nothing for it";
    EXPECT_EQ(i.state.model().history().done().size(), 2u) << "the drag, then the whole load";
    // One undo reverts the whole load: Smoothing returns to its dragged value and Bit Depth to its
    // default of 4.
    ASSERT_TRUE(i.state.undo());
    EXPECT_EQ(i.state.model().value(param::SMOOTHING), smoothing);
    EXPECT_EQ(i.state.model().value(param::BIT_DEPTH), 4.0f);
}

TEST(FrontPanelBridge, AWholeStateGoesToTheEngineSilently) {
    Instance i;
    i.state.handle_host(HostState{{{param::GAIN, 6.0f}}});
    EXPECT_TRUE(i.state.take_params_changed());
    EXPECT_TRUE(i.drain().empty()) << "the engine adopts a loaded state without telling the host";
    // The engine end's seeds show the loaded value for Gain and the default 100 for Mix, which the
    // state does not name.
    EXPECT_EQ(i.link.end().seed(param::GAIN), 6.0f);
    EXPECT_EQ(i.link.end().seed(param::MIX), 100.0f);
}

// ---- the editor record ----

TEST(FrontPanelUi, TheRecordNamesTheProductAndItsFaceplate) {
    const PluginUi& ui = tallowin::PLUGIN_UI;
    EXPECT_EQ(debug_text(ui),
              "PluginUi { vendor: \"Ostrel Labs\", product: \"Tallowin\", version: \"0.3.1\", frame: 0, .. }");
    EXPECT_EQ(ui.key, "tallowin");
    EXPECT_EQ(ui.params.size(), 10u);
    EXPECT_TRUE(ui.factory.empty());
    const auto raster = ui.raster();
    EXPECT_EQ(raster->size(), (Size{1290, 150}));
    const raster::Pixmap& at2 = raster->faceplate(2.0f);
    // Twice the 1290 by 150 logical size: 2580 by 300.
    EXPECT_EQ(at2.width(), 2580u);
    EXPECT_EQ(at2.height(), 300u);

    auto sent = std::make_shared<std::vector<EngineEvent>>();
    EditorState built = ui.state(std::make_unique<Counting>(sent));
    EXPECT_EQ(built.controller().size(), 11u);
}

TEST(FrontPanelUi, TheFaceplateIsThePlaceholderColourUntilItsPictureArrives) {
    // The named PNG is never found, so the faceplate falls back to a flat placeholder colour.
    static constexpr NamedPng LATER[] = {{1.0f, "faceplate-not-delivered"}};
    static constexpr RasterSpec NOT_YET{EmbeddedPngs::by_name(LATER), Size{1290, 150}};
    // A copy, so the shared PLUGIN_UI record keeps its real faceplate.
    PluginUi ui = tallowin::PLUGIN_UI;
    ui.faceplate = &NOT_YET;
    const auto raster = ui.raster();
    const raster::Pixmap& p = raster->faceplate(1.0f);
    // Checks two opposite corners, the first pixel and the last at (1289, 149).
    EXPECT_EQ(p.rgba_at(0, 0), (raster::Rgba8{32, 32, 36, 255}));
    EXPECT_EQ(p.rgba_at(1289, 149), (raster::Rgba8{32, 32, 36, 255}));
}

}  // namespace
