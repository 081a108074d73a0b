/*
 * Makes the fake product a shell product with the framework's real EditorState. The constant
 * layout and faceplate feed GUI_UI, gui_state builds the editor state from them, and
 * FakeGuiProduct exposes it all through the same static members FakeProduct has, plus UI, while
 * reusing the recording engine.
 */
#pragma once
// The fake product with an editor: the fake parameters, a 200 × 50 panel with one knob on Gain
// and a faceplate without pictures (its placeholder colour), so that the shell offers its GUI
// and timer extensions.

#include <array>
#include <memory>
#include <vector>

#include "fake_product.hpp"
#include "skeinframe/editor_state.hpp"
#include "skeinframe/plugin_ui.hpp"
#include "skeinframe_core/knob_binding.hpp"
#include "skeinframe_core/layout.hpp"

namespace skeinframe::testing {

// The only control is a knob with ControlId 0; the single binding built in gui_state drives
// parameter position 0, which is Gain with host id 5.
inline constexpr Control GUI_CONTROLS[1] = {
    {Rect{20, 5, 40, 40}, "gain", nullptr, ControlKind(ControlKind::Knob), ControlId{0}, std::nullopt},
};
// The panel's 200 × 50 is what the tests expect from get_size at zoom 1 and scale 1, and it is
// also the reported aspect ratio.
inline constexpr Layout GUI_LAYOUT{GUI_CONTROLS, {}, Size{200, 50}};
inline constexpr RasterSpec GUI_FACEPLATE{EmbeddedPngs(), Size{200, 50}};

// Each call builds a fresh editor state with one ParamKnob on position 0, over the given engine
// link.
inline EditorState gui_state(std::unique_ptr<EngineLink> link) {
    std::vector<std::unique_ptr<Binding>> bindings;
    bindings.push_back(std::make_unique<ParamKnob>(ParamIndex{0}));
    return EditorState(GUI_LAYOUT, FAKE_PARAMS, std::move(bindings), std::move(link));
}

// The version here is the one the badge test expects as "v4.5.6".
inline constexpr PluginUi GUI_UI{
    .vendor = "Skein Tests",
    .product = "Fake Gui",
    .version = "4.5.6",
    .key = "fake gui",
    .params = FAKE_PARAMS,
    .factory = {},
    .faceplate = &GUI_FACEPLATE,
    .state = &gui_state,
    .frame = 0,
};

struct FakeGuiProduct {
    static constexpr std::string_view ID = "test.skeinframe.gui";
    // Name, vendor and version are read from GUI_UI, so the product and its UI cannot disagree.
    static constexpr std::string_view NAME = GUI_UI.product;
    static constexpr std::string_view VENDOR = GUI_UI.vendor;
    static constexpr std::string_view VERSION = GUI_UI.version;
    static constexpr std::span<const std::string_view> FEATURES = FAKE_FEATURES;
    static constexpr std::span<const ParamSpec> PARAMS = FAKE_PARAMS;
    static constexpr std::span<const FactoryPreset> FACTORY_PRESETS{};
    static constexpr std::size_t TELEMETRY_FRAME = 0;
    // UI is the member FakeProduct lacks; with it the shell declares its GUI and timer extensions.
    static constexpr const PluginUi& UI = GUI_UI;

    using Engine = RecordingEngine;
    // The same recording engine as FakeProduct, so the shared engine log applies to both.
    static Engine engine(float rate) { return Engine(rate); }
    using EditorState = skeinframe::EditorState;
    static EditorState state(std::unique_ptr<EngineLink> link) { return gui_state(std::move(link)); }
};

}  // namespace skeinframe::testing
