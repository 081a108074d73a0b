#pragma once
// What a product provides for the plug-in shell, and what the shell needs of its editor state.

#include <concepts>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "skeinframe/editor_state.hpp"
#include "skeinframe/plugin_ui.hpp"
#include "skeinframe/preset_store.hpp"
#include "skeinframe_bridge/engine.hpp"
#include "skeinframe_bridge/engine_link.hpp"
#include "skeinframe_clap/state.hpp"
#include "skeinframe_model/app_version.hpp"
#include "skeinframe_model/host_update.hpp"
#include "skeinframe_model/model.hpp"
#include "skeinframe_model/param_spec.hpp"
#include "skeinframe_model/preset.hpp"

namespace skeinframe {

/// The part of the editor state the shell uses (main thread only): its model's values, the pump
/// (host changes in, edits out to the engine link), whole-state host updates, the UI-state
/// pairs, the params-changed mark (taken: read and cleared), the preset version and the store.
template <class E>
concept ShellEditorState = std::move_constructible<E> &&
    requires(E& e, const E& ce, const HostUpdate& update, std::span<const state::UiPair> pairs, AppVersion version,
             std::unique_ptr<PresetStore> store, std::span<const FactoryPreset> factory) {
    { e.pump() } -> std::convertible_to<std::size_t>;
    e.handle_host(update);
    { ce.model() } -> std::convertible_to<const Model&>;
    { ce.ui_state() } -> std::convertible_to<std::vector<state::UiPair>>;
    e.restore_ui_state(pairs);
    { e.take_params_changed() } -> std::same_as<bool>;
    e.set_app_version(version);
    e.set_presets(std::move(store), factory);
};

/// A product for the shell: its identity (static texts), its parameter table, its engine type
/// with `engine` for a sample rate, the telemetry frame size its engine publishes, its
/// factory presets, and its editor-state builder over the editor's engine link.
template <class P>
concept SkeinframePlugin = requires(float rate, std::unique_ptr<EngineLink> link) {
    { P::ID } -> std::convertible_to<std::string_view>;
    { P::NAME } -> std::convertible_to<std::string_view>;
    { P::VENDOR } -> std::convertible_to<std::string_view>;
    { P::VERSION } -> std::convertible_to<std::string_view>;
    { P::FEATURES } -> std::convertible_to<std::span<const std::string_view>>;
    { P::PARAMS } -> std::convertible_to<std::span<const ParamSpec>>;
    { P::FACTORY_PRESETS } -> std::convertible_to<std::span<const FactoryPreset>>;
    { P::TELEMETRY_FRAME } -> std::convertible_to<std::size_t>;
    requires Engine<typename P::Engine>;
    { P::engine(rate) } -> std::same_as<typename P::Engine>;
    requires ShellEditorState<typename P::EditorState>;
    { P::state(std::move(link)) } -> std::same_as<typename P::EditorState>;
};

}  // namespace skeinframe

namespace skeinframe {

/// A product with an editor: its editor state is the framework's, and its `PluginUi` gives the
/// faceplate. The shell offers the GUI and timer extensions for it.
template <class P>
concept WithEditor = SkeinframePlugin<P> && std::same_as<typename P::EditorState, EditorState> && requires {
    { P::UI } -> std::convertible_to<const PluginUi&>;
};

}  // namespace skeinframe
