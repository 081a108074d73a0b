#pragma once
// The binding of a rotary knob.

#include <cstdint>

#include "skeinframe_core/binding.hpp"

namespace skeinframe {

/// A knob over a Continuous or Stepped parameter: vertical drags (finer with shift), the wheel,
/// and a double click (or a click with shortcut) for the default.
class ParamKnob final : public Binding {
public:
    /// A knob over one parameter, idle, with the standard travel, fine factor and wheel step.
    explicit ParamKnob(ParamIndex index) : param(index) {}

    void on_event(const ControlEvent& event, Edit& edit) override;
    /// The normalized value; a stepped knob shows its step count, a Bipolar one its arc from 0.5.
    WidgetState display(const Model& model) const override;
    std::span<const ParamIndex> params() const override { return {&param, 1}; }
    /// A knob control over a Continuous or Stepped parameter; keeps a Stepped one's label count.
    Result<void> attach(const Control& control, std::span<const ParamSpec> specs, const Layout& layout) override;

    bool dragging = false;    ///< a drag is in progress
    float position = 0.0f;    ///< the running position 0..1 of the drag
    ParamIndex param;         ///< the parameter
    float drag = 200.0f;      ///< vertical travel in logical units for the whole range
    float fine = 0.1f;        ///< factor while shift is held
    float wheel = 0.01f;      ///< position change per wheel line
    std::uint16_t steps = 0;  ///< 0 for Continuous; the label count of a Stepped parameter
};

}  // namespace skeinframe
