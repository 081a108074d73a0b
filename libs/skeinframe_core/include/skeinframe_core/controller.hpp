#pragma once
// The bindings of one editor, and the entry point for control events and host updates.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "skeinframe_base/result.hpp"
#include "skeinframe_core/binding.hpp"
#include "skeinframe_core/control_event.hpp"
#include "skeinframe_core/layout.hpp"
#include "skeinframe_model/control_id.hpp"
#include "skeinframe_model/host_update.hpp"
#include "skeinframe_model/model.hpp"
#include "skeinframe_model/param_spec.hpp"

namespace skeinframe {

/// One owned binding per control of a layout, the binding of control i at position i.
class Controller {
public:
    /// A controller over the bindings, in control order (not yet attached).
    explicit Controller(std::vector<std::unique_ptr<Binding>> bindings);

    std::size_t size() const { return bindings_.size(); }
    /// The binding of a control; an id beyond the list stops the program.
    Binding& binding(ControlId control);
    const Binding& binding(ControlId control) const;

    /// Checks the bindings against the layout and the table and attaches them, control by
    /// control in layout order: one binding per control ("one binding per control is required"),
    /// every listed parameter in the table, every attach accepted. The first misfit is answered
    /// as "control \"{svg id}\" {text}" and leaves the later bindings unattached.
    Result<void> attach(const Layout& layout, std::span<const ParamSpec> specs);
    /// `attach`, stopping the program on a misfit: a fault of the product's definition.
    void attach_or_stop(const Layout& layout, std::span<const ParamSpec> specs);

    /// Hands an event to the control's binding with an edit of origin Ui; an id beyond the
    /// list stops the program.
    void handle_control(Model& model, ControlId control, const ControlEvent& event);
    /// Applies a host value or a whole state with origin Host.
    void handle_host(Model& model, const HostUpdate& update);

private:
    std::vector<std::unique_ptr<Binding>> bindings_;
};

}  // namespace skeinframe
