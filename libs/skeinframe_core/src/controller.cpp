/*
 * Controller holds one binding per layout control, indexed by control number, and routes events to
 * them. Attaching checks each binding against the layout and the parameter specs. After that,
 * handle_control sends each UI event to its control's binding through an Edit marked Origin::Ui.
 * Host updates skip the bindings and go straight to apply_host_update.
 */
#include "skeinframe_core/controller.hpp"

#include <string>
#include <utility>

#include "skeinframe_base/fatal.hpp"
#include "skeinframe_core/binding_checks.hpp"
#include "skeinframe_core/svg_id.hpp"
#include "skeinframe_model/edit.hpp"

namespace skeinframe {

namespace {

// Never returns, so binding() can index the vector right after the range check.
[[noreturn]] void beyond(ControlId control, std::size_t count) {
    fatal("control " + std::to_string(control_number(control)) + " is beyond the controller's " +
          std::to_string(count) + " bindings");
}

}  // namespace

// A null entry stops the program here, so every later `*bindings_[...]` can dereference without a
// check.
Controller::Controller(std::vector<std::unique_ptr<Binding>> bindings) : bindings_(std::move(bindings)) {
    for (const auto& b : bindings_) {
        if (!b) fatal("the controller was given an empty binding");
    }
}

Binding& Controller::binding(ControlId control) {
    // For example, with 3 bindings, control number 3 or more stops the program instead of reading
    // past the end.
    if (control_number(control) >= bindings_.size()) beyond(control, bindings_.size());
    return *bindings_[control_number(control)];
}

const Binding& Controller::binding(ControlId control) const {
    if (control_number(control) >= bindings_.size()) beyond(control, bindings_.size());
    return *bindings_[control_number(control)];
}

Result<void> Controller::attach(const Layout& layout, std::span<const ParamSpec> specs) {
    // Equal counts do not prove that each id fits, so the loop below still checks every control's
    // number.
    if (bindings_.size() != layout.controls.size()) {
        return fail("one binding per control is required: " + std::to_string(bindings_.size()) + " bindings for " +
                    std::to_string(layout.controls.size()) + " controls");
    }
    for (const Control& control : layout.controls) {
        if (control_number(control.id) >= bindings_.size()) {
            return fail("control \"" + svg_id(control) + "\" has id " + std::to_string(control_number(control.id)) +
                        " beyond the layout's " + std::to_string(layout.controls.size()) + " controls");
        }
        Binding& b = *bindings_[control_number(control.id)];
        // Every parameter the binding names must have a spec before the binding attaches. The
        // first failure returns at once, and the bindings of earlier controls keep whatever their
        // own attach set.
        for (const ParamIndex p : b.params()) {
            if (auto spec = spec_of(specs, p); !spec) {
                return fail("control \"" + svg_id(control) + "\" " + spec.error().message);
            }
        }
        // The binding's own error is prefixed with the control's SVG id, so the message says which
        // control failed.
        if (Result<void> r = b.attach(control, specs, layout); !r) {
            return fail("control \"" + svg_id(control) + "\" " + r.error().message);
        }
    }
    return ok();
}

// For callers that cannot go on without a working controller: any attach error ends the program.
void Controller::attach_or_stop(const Layout& layout, std::span<const ParamSpec> specs) {
    if (Result<void> r = attach(layout, specs); !r) fatal(r.error().message);
}

void Controller::handle_control(Model& model, ControlId control, const ControlEvent& event) {
    Binding& b = binding(control);
    // A new Edit is made for each event, so one event's changes go through one Edit.
    Edit edit(model, Origin::Ui);
    b.on_event(event, edit);
}

void Controller::handle_host(Model& model, const HostUpdate& update) { apply_host_update(model, update); }

}  // namespace skeinframe
