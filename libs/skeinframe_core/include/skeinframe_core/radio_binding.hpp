#pragma once
// The binding of one button of a radio group.

#include <cstdint>

#include "skeinframe_core/binding.hpp"

namespace skeinframe {

/// One radio button over a Stepped parameter with one label per button of its group: a click
/// selects the button's position.
class ParamRadio final : public Binding {
public:
    explicit ParamRadio(ParamIndex index) : param(index) {}

    void on_event(const ControlEvent& event, Edit& edit) override;
    /// A two-step control, lit (1) while the parameter stands at this button's position.
    WidgetState display(const Model& model) const override;
    std::span<const ParamIndex> params() const override { return {&param, 1}; }
    /// A radio control over a Stepped parameter whose label count equals the number of buttons
    /// of the control's group in the layout; keeps the button's position.
    Result<void> attach(const Control& control, std::span<const ParamSpec> specs, const Layout& layout) override;

    ParamIndex param;            ///< the parameter
    std::uint16_t position = 0;  ///< the button's position in its group
};

}  // namespace skeinframe
