#pragma once
// The binding of a two-state toggle or button.

#include "skeinframe_core/binding.hpp"

namespace skeinframe {

/// A toggle or button over a Toggle parameter, flipped by every click.
class ParamToggle final : public Binding {
public:
    explicit ParamToggle(ParamIndex index) : param(index) {}

    void on_event(const ControlEvent& event, Edit& edit) override;
    /// The normalized value as a two-step control.
    WidgetState display(const Model& model) const override;
    std::span<const ParamIndex> params() const override { return {&param, 1}; }
    /// A toggle or button control, with a two-frame skin if any, over a Toggle parameter.
    Result<void> attach(const Control& control, std::span<const ParamSpec> specs, const Layout& layout) override;

    ParamIndex param;  ///< the parameter
};

}  // namespace skeinframe
