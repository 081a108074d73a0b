#include "skeinframe_core/fader_binding.hpp"

#include "drag_position.hpp"
#include "skeinframe_core/binding_checks.hpp"
#include "track_target.hpp"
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
    // A press on the cap never jumps. Up is more, the track's travel covering the range.
    const auto off_cap = [&](const control::Press& press) {
        return !on_cap(*geometry, edit.get_normalized(param), press.position);
    };
    if (on_target(*this, event, edit, true, off_cap)) return;
    const auto change = [&](const control::DragMove& move) -> std::optional<float> {
        if (!geometry) return std::nullopt;
        const float k = move.modifiers.shift ? fine : 1.0f;
        return move.delta.y / geometry->travel() * k;
    };
    if (on_drag(*this, event, edit, change)) return;
    if (const auto* scroll = std::get_if<control::Scroll>(&event)) wheel_step(param, steps, wheel, fine, *scroll, edit);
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
