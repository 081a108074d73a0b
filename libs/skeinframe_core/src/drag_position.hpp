#pragma once
// The drag of a knob or selector: one gesture from drag start to drag end, with a running
// position 0..1 that each move shifts (private to the library).

#include <optional>
#include <variant>

#include "skeinframe_base/numeric.hpp"
#include "skeinframe_core/control_event.hpp"
#include "skeinframe_model/edit.hpp"

namespace skeinframe {

/// A drag's new position limited to 0..1; a move that makes no number keeps the old position.
inline float drag_position(float moved, float old) {
    return moved != moved ? old : num::max_nan(num::min_nan(moved, 1.0f), 0.0f);
}

/// The drag events for a binding B with fields `param`, `dragging` and `position`: a drag start
/// opens a gesture on the parameter and starts the running position at its normalized value; a
/// move while dragging lowers the position by `change(move)` (none: the move is passed over) and
/// sets the parameter to it; a drag end while dragging closes the gesture. False for any other
/// event, which the binding handles itself.
template <class B, class Change>
bool on_drag(B& binding, const ControlEvent& event, Edit& edit, Change&& change) {
    if (std::holds_alternative<control::DragStart>(event)) {
        edit.begin(binding.param);
        binding.position = edit.get_normalized(binding.param);
        binding.dragging = true;
    } else if (const auto* move = std::get_if<control::DragMove>(&event)) {
        if (!binding.dragging) return true;
        const std::optional<float> by = change(*move);
        if (!by) return true;
        binding.position = drag_position(binding.position - *by, binding.position);
        edit.set_normalized(binding.param, binding.position);
    } else if (std::holds_alternative<control::DragEnd>(event)) {
        if (!binding.dragging) return true;
        binding.dragging = false;
        edit.end(binding.param);
    } else {
        return false;
    }
    return true;
}

}  // namespace skeinframe
