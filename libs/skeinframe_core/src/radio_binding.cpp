/*
 * Binds each radio button to one position of a stepped parameter: a click selects that position as
 * a begin/set/end gesture, and the display lights the button whose position equals the value.
 * `attach` requires a radio control on a stepped parameter with one label per button of its group.
 */
#include "skeinframe_core/radio_binding.hpp"

#include <string>

#include "skeinframe_core/binding_checks.hpp"

namespace skeinframe {

void ParamRadio::on_event(const ControlEvent& event, Edit& edit) {
    if (!std::holds_alternative<control::Click>(event)) return;
    // The position is compared exactly with the model value, so only exact step values select a
    // button.
    const float at = static_cast<float>(position);
    // The button already selected opens no gesture.
    if (edit.model().value(param) == at) return;
    // Begin, set and end make the change one gesture for the host.
    edit.begin(param);
    edit.set(param, at);
    edit.end(param);
}

WidgetState ParamRadio::display(const Model& model) const {
    WidgetState state;
    state.value = model.value(param) == static_cast<float>(position) ? 1.0f : 0.0f;
    // Two steps, on and off, for the radio's display.
    state.steps = 2;
    return state;
}

Result<void> ParamRadio::attach(const Control& control, std::span<const ParamSpec> specs, const Layout& layout) {
    auto found = spec_of(specs, param);
    if (!found) return fail(found.error());
    if (control.kind.tag != ControlKind::Radio) {
        return wrong_kind(control, "ParamRadio", "drives radio buttons (radio.<group>.<position>)");
    }
    const ParamSpec& spec = **found;
    const std::string group(control.kind.group);
    if (spec.kind.tag != ParamKind::Stepped) {
        return fail("uses ParamRadio on param \"" + std::string(spec.name) +
                    "\", which is not stepped. Make it ParamSpec::stepped(..) with one label per button of group \"" +
                    group + "\"");
    }
    // All radio controls of this group in the layout count, so every button's param needs as many
    // labels as the group has buttons.
    const std::size_t buttons = layout.radio_group(control.kind.group).size();
    const std::size_t labels = spec.kind.labels.size();
    if (buttons != labels) {
        return fail("is in radio group \"" + group + "\", which has " + std::to_string(buttons) +
                    " buttons, but param \"" + std::string(spec.name) + "\" has " + std::to_string(labels) +
                    " positions. Give the param one label per button");
    }
    // The button's number in its group is the parameter value it selects.
    position = control.kind.number;
    return ok();
}

}  // namespace skeinframe
