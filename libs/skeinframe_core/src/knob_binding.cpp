/*
 * Binds a knob control to one parameter: vertical drags change it, a double click or a click with
 * the shortcut modifier resets it, and the wheel steps it. `display` gives the knob its normalised
 * value, step count and, for bipolar tapers, a centre origin. `attach` checks the parameter and
 * control kind and stores the step count.
 */
#include "skeinframe_core/knob_binding.hpp"

#include "drag_position.hpp"
#include "skeinframe_core/binding_checks.hpp"
#include "wheel_step.hpp"

namespace skeinframe {

void ParamKnob::on_event(const ControlEvent& event, Edit& edit) {
    // Up is more: `drag` logical units of travel cover the whole range, `fine` of it with shift.
    const auto change = [&](const control::DragMove& move) -> std::optional<float> {
        // With `drag` 200, a 50-unit move changes the value by 0.25 of the range; with shift and
        // `fine` 0.1, by 0.025.
        const float k = move.modifiers.shift ? fine : 1.0f;
        return move.delta.y / drag * k;
    };
    // Drag events are handled by `on_drag`; only other events reach the click and wheel cases.
    if (on_drag(*this, event, edit, change)) return;
    if (const auto* click = std::get_if<control::Click>(&event)) {
        if (click->count >= 2 || click->modifiers.shortcut) edit.reset(param);
    } else if (const auto* scroll = std::get_if<control::Scroll>(&event)) {
        wheel_step(param, steps, wheel, fine, *scroll, edit);
    }
}

WidgetState ParamKnob::display(const Model& model) const {
    WidgetState state;
    state.value = model.get_normalized(param);
    state.steps = steps;
    // Only continuous bipolar parameters arc from the middle; others use the default origin.
    if (steps == 0 && model.specs()[index_of(param)].taper.tag == Taper::Bipolar) state.origin = 0.5f;
    return state;
}

Result<void> ParamKnob::attach(const Control& control, std::span<const ParamSpec> specs, const Layout&) {
    auto spec = spec_of(specs, param);
    if (!spec) return fail(spec.error());
    if (Result<void> kind = control_is("ParamKnob", control, ControlKind::Knob); !kind) return kind;
    // `steps` is set only when `knob_steps` succeeds; on failure its error is returned.
    return knob_steps("ParamKnob", **spec).transform([&](std::uint16_t n) { steps = n; });
}

}  // namespace skeinframe
