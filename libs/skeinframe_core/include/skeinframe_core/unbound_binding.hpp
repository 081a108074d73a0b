#pragma once
// The binding of a display-only control.

#include "skeinframe_core/binding.hpp"

namespace skeinframe {

/// Binds a scope, meter or canvas: no parameters, no reaction, the all-zero widget state.
class Unbound final : public Binding {
public:
    void on_event(const ControlEvent&, Edit&) override {}
    WidgetState display(const Model&) const override { return {}; }
    std::span<const ParamIndex> params() const override { return {}; }
    /// Accepts scope, meter and canvas controls only.
    Result<void> attach(const Control& control, std::span<const ParamSpec> specs, const Layout& layout) override;
};

}  // namespace skeinframe
