#pragma once
// What each control of Tallowin's front panel is bound to.

#include <memory>
#include <span>
#include <vector>

#include "skeinframe_core/binding.hpp"

namespace tallowin {

/// True while Auto Gain is on (at least 0.5, or NaN): the Gain knob is greyed while the
/// automatic gain works.
bool auto_on(std::span<const float> values);
/// True while Auto Gain is off (below 0.5): Decay and Detect only matter to the automatic gain.
bool auto_off(std::span<const float> values);

/// The eleven bindings of the front panel, in control order (gain, decay, gamma, bit_depth,
/// smoothing, mix, auto_gain, detect, crush_mode, stereo, display), not yet attached.
std::vector<std::unique_ptr<skeinframe::Binding>> panel_bindings();

}  // namespace tallowin
