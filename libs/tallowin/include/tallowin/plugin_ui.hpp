#pragma once
// Tallowin's editor as the framework finds it.

#include "skeinframe/plugin_ui.hpp"
#include "tallowin/faceplate_pictures.hpp"
#include "tallowin/params.hpp"
#include "tallowin/state.hpp"
#include "tallowin/version.hpp"

namespace tallowin {

/// The product's editor: names, parameters, no factory presets, the faceplate, the builder of
/// its editor state; its engine publishes no telemetry frames.
inline constexpr skeinframe::PluginUi PLUGIN_UI{
    .vendor = "Ostrel Labs",
    .product = "Tallowin",
    .version = VERSION,
    .key = "tallowin",
    .params = PARAMS,
    .factory = {},
    .faceplate = &faceplate::FACEPLATE,
    .state = &state,
    .frame = 0,
};

}  // namespace tallowin
