/*
 * Accepts only display controls, which have no parameter to bind.
 */
#include "skeinframe_core/unbound_binding.hpp"

#include "skeinframe_core/binding_checks.hpp"

namespace skeinframe {

Result<void> Unbound::attach(const Control& control, std::span<const ParamSpec>, const Layout&) {
    const auto tag = control.kind.tag;
    // Scopes, meters and canvases attach with no check of params. Every other kind is refused.
    if (tag == ControlKind::Scope || tag == ControlKind::Meter || tag == ControlKind::Canvas) return ok();
    return wrong_kind(control, "Unbound", "binds only display controls (scope, meter, canvas)");
}

}  // namespace skeinframe
