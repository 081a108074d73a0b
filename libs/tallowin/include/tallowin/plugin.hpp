#pragma once
// Tallowin as a product of the plug-in shell: identity, parameter table, engine and editor.

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "skeinframe/editor_state.hpp"
#include "skeinframe/plugin_ui.hpp"
#include "skeinframe_bridge/engine_link.hpp"
#include "skeinframe_model/param_spec.hpp"
#include "skeinframe_model/preset.hpp"
#include "tallowin/engine.hpp"
#include "tallowin/params.hpp"
#include "tallowin/plugin_ui.hpp"

namespace tallowin {

/// The plug-in's features as the host lists them.
inline constexpr std::string_view FEATURES[3] = {"audio-effect", "distortion", "stereo"};

/// What the shell needs of the product; names, factory presets, telemetry frame size and the
/// editor-state builder come from the product's editor record.
struct TallowinPlugin {
    static constexpr std::string_view ID = "labs.ostrel.tallowin";
    static constexpr std::string_view NAME = PLUGIN_UI.product;
    static constexpr std::string_view VENDOR = PLUGIN_UI.vendor;
    static constexpr std::string_view VERSION = PLUGIN_UI.version;
    static constexpr std::span<const std::string_view> FEATURES = tallowin::FEATURES;
    static constexpr std::span<const skeinframe::ParamSpec> PARAMS = tallowin::PARAMS;
    static constexpr std::span<const skeinframe::FactoryPreset> FACTORY_PRESETS = PLUGIN_UI.factory;
    static constexpr std::size_t TELEMETRY_FRAME = PLUGIN_UI.frame;
    /// The editor description (faceplate pictures and the rest).
    static constexpr const skeinframe::PluginUi& UI = PLUGIN_UI;

    using Engine = TallowinEngine;
    /// The engine for a sample rate.
    static Engine engine(float sample_rate) noexcept { return Engine(sample_rate); }

    using EditorState = skeinframe::EditorState;
    /// The editor state over the editor's end of the engine link: the front panel's builder.
    static EditorState state(std::unique_ptr<skeinframe::EngineLink> link) { return PLUGIN_UI.state(std::move(link)); }
};

}  // namespace tallowin
