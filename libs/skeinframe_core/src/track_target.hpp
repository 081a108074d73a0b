#pragma once
// The press-and-click jump of a fader or selector (private to the library).

#include <cmath>
#include <variant>

#include "skeinframe_core/control_event.hpp"
#include "skeinframe_model/edit.hpp"

namespace skeinframe {

/// The press and click events for a binding B with fields `geometry` (an optional track),
/// `pending`, `pending_value` and `param`: a left press on the track aims at the value under
/// the pointer when `aims(press)` allows it (never without a track, nor at no number); a click
/// with shortcut, or a double click where `double_resets`, returns the parameter to its default
/// and drops the aim; any other click jumps to the aim as one gesture. A drag start drops the
/// aim and is left to the caller, as is every other event: false for those.
template <class B, class Aims>
bool on_target(B& binding, const ControlEvent& event, Edit& edit, bool double_resets, Aims&& aims) {
    if (std::holds_alternative<control::DragStart>(event)) {
        binding.pending = false;
        return false;
    }
    if (const auto* press = std::get_if<control::Press>(&event)) {
        if (press->button != Button::Left) return true;
        binding.pending = binding.geometry.has_value() && !std::isnan(press->position.y) && aims(*press);
        if (binding.pending) binding.pending_value = binding.geometry->value_at(press->position.y);
    } else if (const auto* click = std::get_if<control::Click>(&event)) {
        if (click->modifiers.shortcut || (double_resets && click->count >= 2)) {
            binding.pending = false;
            edit.reset(binding.param);
        } else if (binding.pending) {
            binding.pending = false;
            edit.begin(binding.param);
            edit.set_normalized(binding.param, binding.pending_value);
            edit.end(binding.param);
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace skeinframe
