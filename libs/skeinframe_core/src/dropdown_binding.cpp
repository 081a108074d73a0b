#include "skeinframe_core/dropdown_binding.hpp"

#include <string>

#include "skeinframe_base/numeric.hpp"
#include "skeinframe_core/binding_checks.hpp"

namespace skeinframe {

void ParamDropDown::on_event(const ControlEvent& event, Edit& edit) {
    if (const auto* click = std::get_if<control::Click>(&event)) {
        if (click->modifiers.shortcut) {
            edit.reset(param);
        } else if (control) {
            edit.request(Request{Request::Menu{*control, param}});
        }
    } else if (const auto* scroll = std::get_if<control::Scroll>(&event)) {
        const float dy = scroll->delta.y;
        if ((!(dy > 0.0f) && !(dy < 0.0f)) || positions < 2) return;
        const float last = static_cast<float>(positions - 1);
        const float next = edit.model().value(param) + (dy > 0.0f ? -1.0f : 1.0f);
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
    positions = label_count(spec);
    control = c.id;
    return ok();
}

}  // namespace skeinframe
