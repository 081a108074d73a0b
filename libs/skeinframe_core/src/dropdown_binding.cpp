/*
 * ParamDropDown ties a stepped parameter to a dropdown control. A click with the shortcut modifier
 * resets the parameter, and a plain click asks for a menu. A wheel step moves one label at a time,
 * and the display shows the normalized value with the number of labels. attach checks the spec and
 * control kind, then stores the label count and control id that the events rely on.
 */
#include "skeinframe_core/dropdown_binding.hpp"

#include <string>

#include "skeinframe_base/numeric.hpp"
#include "skeinframe_core/binding_checks.hpp"
#include "wheel_step.hpp"

namespace skeinframe {

void ParamDropDown::on_event(const ControlEvent& event, Edit& edit) {
    if (const auto* click = std::get_if<control::Click>(&event)) {
        if (click->modifiers.shortcut) {
            edit.reset(param);
        } else if (control) {
            edit.request(Request{Request::Menu{*control, param}});
        }
    } else if (const auto* scroll = std::get_if<control::Scroll>(&event)) {
        const int sign = wheel_sign(*scroll);
        // With fewer than two labels there is nothing to step to, and no gesture is opened.
        if (sign == 0 || positions < 2) return;
        const float last = static_cast<float>(positions - 1);
        // Like a selection in a list: a positive delta.y goes to the label above.
        const float next = edit.model().value(param) - static_cast<float>(sign);
        // The single set is wrapped as one begin/end gesture.
        edit.begin(param);
        edit.set(param, num::clamp_keep_nan(next, 0.0f, last));
        edit.end(param);
    }
}

WidgetState ParamDropDown::display(const Model& model) const {
    WidgetState state;
    state.value = model.get_normalized(param);
    state.steps = positions;
    return state;
}

Result<void> ParamDropDown::attach(const Control& c, std::span<const ParamSpec> specs, const Layout&) {
    auto found = spec_of(specs, param);
    if (!found) return fail(found.error());
    if (Result<void> kind = control_is("ParamDropDown", c, ControlKind::Dropdown); !kind) return kind;
    const ParamSpec& spec = **found;
    if (spec.kind.tag != ParamKind::Stepped) {
        return fail("uses ParamDropDown on param \"" + std::string(spec.name) +
                    "\", which is not stepped. Make it ParamSpec::stepped(..) with a label per choice");
    }
    // The label count stored here is the `steps` that display reports and that scrolling clamps
    // to.
    positions = label_count(spec);
    control = c.id;
    return ok();
}

}  // namespace skeinframe
