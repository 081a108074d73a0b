/*
 * Binds a two-state param to a toggle or button. Each click flips it between 0 and 1. attach
 * checks the control kind, the skin's frame count and the param kind.
 */
#include "skeinframe_core/toggle_binding.hpp"

#include <string>

#include "skeinframe_base/numeric.hpp"
#include "skeinframe_core/binding_checks.hpp"

namespace skeinframe {

void ParamToggle::on_event(const ControlEvent& event, Edit& edit) {
    if (!std::holds_alternative<control::Click>(event)) return;
    edit.begin(param);
    // The current value is rounded to 0 or 1 and then flipped. So 0.3 becomes 1, and 0.5 rounds to
    // 1 and becomes 0.
    edit.set_normalized(param, 1.0f - num::round_half_away(edit.get_normalized(param)));
    edit.end(param);
}

WidgetState ParamToggle::display(const Model& model) const {
    WidgetState state;
    state.value = model.get_normalized(param);
    // Two steps tell the painter that this is a two-position control.
    state.steps = 2;
    return state;
}

Result<void> ParamToggle::attach(const Control& control, std::span<const ParamSpec> specs, const Layout&) {
    auto spec = spec_of(specs, param);
    if (!spec) return fail(spec.error());
    const auto tag = control.kind.tag;
    if (tag != ControlKind::Toggle && tag != ControlKind::Button) {
        return wrong_kind(control, "ParamToggle", "drives toggles and buttons");
    }
    // Only a two-frame skin fits a two-way flip. Skins with more frames belong to ParamSelector.
    if (control.skin != nullptr && control.skin->layers.size() != 2) {
        const std::string frames = std::to_string(control.skin->layers.size());
        return fail("has skin \"" + std::string(control.skin->name) + "\" of " + frames + " frames, a " + frames +
                    "-way switch, but is bound with ParamToggle, which flips between two. Bind it with "
                    "ParamSelector to a stepped param");
    }
    if ((*spec)->kind.tag != ParamKind::Toggle) {
        return fail("uses ParamToggle on param \"" + std::string((*spec)->name) +
                    "\", which is not a toggle. Make it ParamSpec::toggle(..)");
    }
    return ok();
}

}  // namespace skeinframe
