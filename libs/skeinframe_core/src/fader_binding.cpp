#include "skeinframe_core/fader_binding.hpp"

#include <cmath>

#include "skeinframe_core/binding_checks.hpp"
#include "drag_position.hpp"
#include "wheel_step.hpp"

namespace skeinframe {

namespace {

// Whether a point lies on the cap at value v: left and top edges inside, right and bottom out.
bool on_cap(const FaderGeometry& g, float v, Point p) {
    const Rect cap = g.cap_rect(v);
    return p.x >= cap.x && p.x < cap.x + cap.w && p.y >= cap.y && p.y < cap.y + cap.h;
}

}  // namespace

void ParamFader::on_event(const ControlEvent& event, Edit& edit) {
    // A drag drops the target a press set; up is more, the track's travel covering the range.
    if (std::holds_alternative<control::DragStart>(event)) pending = false;
    const auto change = [&](const control::DragMove& move) -> std::optional<float> {
        if (!geometry) return std::nullopt;
        const float k = move.modifiers.shift ? fine : 1.0f;
        return move.delta.y / geometry->travel() * k;
    };
    if (on_drag(*this, event, edit, change)) return;
    if (const auto* press = std::get_if<control::Press>(&event)) {
        if (press->button != Button::Left) return;
        // A press on the cap never jumps; one at no number (a broken pointer position) sets no target.
        pending = geometry.has_value() && !std::isnan(press->position.y) &&
                  !on_cap(*geometry, edit.get_normalized(param), press->position);
        if (pending) pending_value = geometry->value_at(press->position.y);
    } else if (const auto* click = std::get_if<control::Click>(&event)) {
        if (click->count >= 2 || click->modifiers.shortcut) {
            pending = false;
            edit.reset(param);
        } else if (pending) {
            pending = false;
            edit.begin(param);
            edit.set_normalized(param, pending_value);
            edit.end(param);
        }
    } else if (const auto* scroll = std::get_if<control::Scroll>(&event)) {
        wheel_step(param, steps, wheel, fine, *scroll, edit);
    }
}

WidgetState ParamFader::display(const Model& model) const {
    WidgetState state;
    state.value = model.get_normalized(param);
    return state;
}

Result<void> ParamFader::attach(const Control& control, std::span<const ParamSpec> specs, const Layout&) {
    auto spec = spec_of(specs, param);
    if (!spec) return fail(spec.error());
    if (Result<void> kind = control_is("ParamFader", control, ControlKind::Fader); !kind) return kind;
    return knob_steps("ParamFader", **spec).transform([&](std::uint16_t n) {
        steps = n;
        geometry = FaderGeometry::of(control.rect);
    });
}

}  // namespace skeinframe
