#pragma once
// Tallowin's editor-state builder: every control tied to its parameter, the waveform on the screen.

#include <array>
#include <memory>

#include "skeinframe/editor_state.hpp"
#include "skeinframe_bridge/engine_link.hpp"
#include "skeinframe_model/param_index.hpp"
#include "tallowin/params.hpp"

namespace tallowin {

/// The parameters the waveform screen draws with: Gain, Auto Gain, Gamma, Bit Depth, Smoothing,
/// Crush Mode and Mix.
inline constexpr std::array<skeinframe::ParamIndex, 7> SCREEN_PARAMS = {
    param::GAIN, param::AUTO_GAIN, param::GAMMA, param::BIT_DEPTH, param::SMOOTHING, param::CRUSH_MODE, param::MIX,
};

/// The editor state over the editor's end of the engine link: the front panel's bindings checked
/// against its layout (a misfit stops the program), and a new waveform screen for the display
/// control each time a view builds its widgets.
skeinframe::EditorState state(std::unique_ptr<skeinframe::EngineLink> link);

}  // namespace tallowin
