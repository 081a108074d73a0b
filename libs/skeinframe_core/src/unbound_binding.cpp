#include "skeinframe_core/unbound_binding.hpp"

#include <string>

#include "skeinframe_core/binding_checks.hpp"

namespace skeinframe {

Result<void> Unbound::attach(const Control& control, std::span<const ParamSpec>, const Layout&) {
    const auto tag = control.kind.tag;
    if (tag == ControlKind::Scope || tag == ControlKind::Meter || tag == ControlKind::Canvas) return ok();
    const std::string have(kind_name(control.kind));
    return fail("is a " + have +
                " but is bound with Unbound, which binds only display controls (scope, meter, canvas). Use the " +
                have + "'s own binding");
}

}  // namespace skeinframe
