/*
 * Binds a stepped parameter to a selector, or to a multi-position toggle lever. A left press
 * anywhere on the track aims at the value under the pointer, and the click then jumps there. A
 * vertical drag moves the value by its share of the track's travel. Each wheel notch moves one
 * position. attach must run first, because it sets the position count and the track geometry that
 * these handlers use.
 */
#include "skeinframe_core/selector_binding.hpp"

#include <string>

#include "drag_position.hpp"
#include "skeinframe_core/binding_checks.hpp"
#include "track_target.hpp"
#include "wheel_step.hpp"

namespace skeinframe {

void ParamSelector::on_event(const ControlEvent& event, Edit& edit) {
    // A press anywhere on the track aims; up is more, the track's travel covering the range.
    if (on_target(*this, event, edit, false, [](const control::Press&) { return true; })) return;
    const auto change = [&](const control::DragMove& move) -> std::optional<float> {
        if (!geometry) return std::nullopt;
        // A drag as long as the full travel changes the normalized value by 1. Without geometry,
        // that is before attach, drags do nothing.
        return move.delta.y / geometry->travel();
    };
    if (on_drag(*this, event, edit, change)) return;
    if (const auto* scroll = std::get_if<control::Scroll>(&event)) {
        const int sign = wheel_sign(*scroll);
        // A selector with fewer than two positions has no step, so the wheel is ignored.
        if (sign == 0 || positions < 2) return;
        // For example, 5 positions give a step of 0.25 of the normalized range.
        const float step = 1.0f / static_cast<float>(positions - 1);
        // begin and end wrap the one change as a single gesture.
        edit.begin(param);
        edit.set_normalized(param, edit.get_normalized(param) + (sign > 0 ? step : -step));
        edit.end(param);
    }
}

WidgetState ParamSelector::display(const Model& model) const {
    WidgetState state;
    state.value = model.get_normalized(param);
    state.steps = positions;
    return state;
}

Result<void> ParamSelector::attach(const Control& control, std::span<const ParamSpec> specs, const Layout&) {
    auto found = spec_of(specs, param);
    if (!found) return fail(found.error());
    const ParamSpec& spec = **found;
    // A toggle control may be a multi-position lever. Any other control must be a selector.
    const bool lever = control.kind.tag == ControlKind::Toggle;
    if (!lever) {
        if (Result<void> kind = control_is("ParamSelector", control, ControlKind::Selector); !kind) return kind;
    }
    if (spec.kind.tag != ParamKind::Stepped) {
        return fail("uses ParamSelector on param \"" + std::string(spec.name) +
                    "\", which is not stepped. Make it ParamSpec::stepped(..), or use a fader for a continuous param");
    }
    const std::size_t labels = spec.kind.labels.size();
    // A lever's skin needs exactly one frame per label, so every position has a picture.
    if (lever && control.skin != nullptr && control.skin->layers.size() != labels) {
        return fail("is a toggle with skin \"" + std::string(control.skin->name) + "\" of " +
                    std::to_string(control.skin->layers.size()) + " frames, but param \"" + std::string(spec.name) +
                    "\" has " + std::to_string(labels) +
                    " positions. Give the skin one frame per position, foot first (down, middle, up)");
    }
    // The position count sets both the wheel step and the number of marks drawn by display.
    positions = label_count(spec);
    geometry = FaderGeometry::of(control.rect);
    return ok();
}

}  // namespace skeinframe
