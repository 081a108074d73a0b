#pragma once
// The drag of a knob, fader or selector: one gesture from drag start to drag end, with a running
// position 0..1 that each move shifts (private to the library).

#include <optional>
#include <utility>
#include <variant>

#include "skeinframe_base/numeric.hpp"
#include "skeinframe_core/control_event.hpp"
#include "skeinframe_model/edit.hpp"

namespace skeinframe {

/// A drag's new position limited to 0..1; a move that makes no number keeps the old position.
inline float drag_position(float moved, float old) {
    return moved != moved ? old : num::max_nan(num::min_nan(moved, 1.0f), 0.0f);
}

/// The drag events over a running position 0..1 of one parameter: a drag start opens a gesture
/// on `param` and starts `position` at `start()`; a move while `dragging` lowers the position by
/// `change(move)` (none: the move is passed over) and hands it to `apply(position)`; a drag end
/// while dragging closes the gesture. False for any other event, which the caller handles itself.
template <class Change, class Start, class Apply>
bool on_track_drag(bool& dragging, float& position, ParamIndex param, const ControlEvent& event, Edit& edit,
                   Change&& change, Start&& start, Apply&& apply) {
    if (std::holds_alternative<control::DragStart>(event)) {
        edit.begin(param);
        position = start();
        dragging = true;
    } else if (const auto* move = std::get_if<control::DragMove>(&event)) {
        if (!dragging) return true;
        const std::optional<float> by = change(*move);
        if (!by) return true;
        position = drag_position(position - *by, position);
        apply(position);
    } else if (std::holds_alternative<control::DragEnd>(event)) {
        if (!dragging) return true;
        dragging = false;
        edit.end(param);
    } else {
        return false;
    }
    return true;
}

/// The drag events for a binding B with fields `param`, `dragging` and `position` whose track is
/// the parameter's normalized value: the drag starts at it and every move sets it.
template <class B, class Change>
bool on_drag(B& binding, const ControlEvent& event, Edit& edit, Change&& change) {
    const ParamIndex param = binding.param;
    return on_track_drag(
        binding.dragging, binding.position, param, event, edit, std::forward<Change>(change),
        [&] { return edit.get_normalized(param); }, [&](float p) { edit.set_normalized(param, p); });
}

}  // namespace skeinframe
