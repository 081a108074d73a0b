#pragma once
// The binding of a button that opens a custom panel.

#include <functional>
#include <optional>
#include <utility>

#include "skeinframe_core/binding.hpp"
#include "skeinframe_model/control_id.hpp"

namespace skeinframe {

/// A button or action whose click asks the editor view for the panel registered for the
/// control; it is lit while `lit` holds for the model.
class PanelButton final : public Binding {
public:
    explicit PanelButton(std::function<bool(const Model&)> is_lit) : lit(std::move(is_lit)) {}

    void on_event(const ControlEvent& event, Edit& edit) override;
    /// Value 1 while lit, else 0; everything else zero.
    WidgetState display(const Model& model) const override;
    std::span<const ParamIndex> params() const override { return {}; }
    /// A button or action control; keeps its id.
    Result<void> attach(const Control& control, std::span<const ParamSpec> specs, const Layout& layout) override;

    std::function<bool(const Model&)> lit;  ///< whether the button shows lit
    std::optional<ControlId> control;       ///< the control, once attached
};

}  // namespace skeinframe
