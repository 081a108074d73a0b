/*
 * Binds a tab control: a press asks for the page of the attached control. The tab may expose one
 * optional parameter.
 */
#include "skeinframe_core/tab_binding.hpp"

#include "skeinframe_core/binding_checks.hpp"

namespace skeinframe {

void TabButton::on_event(const ControlEvent& event, Edit& edit) {
    // Before attach there is no control id, so presses request nothing.
    if (std::holds_alternative<control::Press>(event) && control) edit.request(Request{Request::ShowPage{*control}});
}

std::span<const ParamIndex> TabButton::params() const {
    if (!param) return {};
    // The optional parameter is exposed as a one-element span over the stored index.
    return {&*param, 1};
}

Result<void> TabButton::attach(const Control& c, std::span<const ParamSpec>, const Layout&) {
    if (c.kind.tag != ControlKind::Tab) return wrong_kind(c, "TabButton", "drives tabs");
    control = c.id;
    return ok();
}

}  // namespace skeinframe
