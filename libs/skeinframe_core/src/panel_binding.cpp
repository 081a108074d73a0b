/*
 * Binds a button or action control to a request to open a panel for that control, lit when the
 * optional `lit` predicate holds for the model.
 */
#include "skeinframe_core/panel_binding.hpp"

#include <string>

#include "skeinframe_core/binding_checks.hpp"

namespace skeinframe {

void PanelButton::on_event(const ControlEvent& event, Edit& edit) {
    if (std::holds_alternative<control::Click>(event) && control) edit.request(Request{Request::Panel{*control}});
}

WidgetState PanelButton::display(const Model& model) const {
    WidgetState state;
    // With no predicate the button is never lit.
    state.value = lit && lit(model) ? 1.0f : 0.0f;
    return state;
}

Result<void> PanelButton::attach(const Control& c, std::span<const ParamSpec>, const Layout&) {
    // Accepts both button and action controls; any other kind fails with a message naming its
    // kind.
    if (c.kind.tag != ControlKind::Button && c.kind.tag != ControlKind::Action) {
        return fail("is a " + std::string(kind_name(c.kind)) +
                    " but is bound with PanelButton, which opens a panel from a button or action. Make it "
                    "button.<name> or action.<name>");
    }
    control = c.id;
    return ok();
}

}  // namespace skeinframe
