#pragma once
// The binding of a drop-down over a Stepped parameter.

#include <cstdint>
#include <optional>

#include "skeinframe_core/binding.hpp"
#include "skeinframe_model/control_id.hpp"

namespace skeinframe {

/// A drop-down field: a click asks the editor view for the parameter's menu, the wheel moves
/// through the labels as through a list (a positive delta goes to the label above), and a click
/// with shortcut resets it.
class ParamDropDown final : public Binding {
public:
    explicit ParamDropDown(ParamIndex index) : param(index) {}

    void on_event(const ControlEvent& event, Edit& edit) override;
    /// The normalized value with the label count as steps.
    WidgetState display(const Model& model) const override;
    std::span<const ParamIndex> params() const override { return {&param, 1}; }
    /// A dropdown control over a Stepped parameter; keeps the control's id and the label count.
    Result<void> attach(const Control& control, std::span<const ParamSpec> specs, const Layout& layout) override;

    std::optional<ControlId> control;  ///< the control, once attached
    ParamIndex param;                  ///< the parameter
    std::uint16_t positions = 0;       ///< the parameter's label count
};

}  // namespace skeinframe
