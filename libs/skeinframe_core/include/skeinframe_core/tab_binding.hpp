#pragma once
// The binding of a page tab.

#include <optional>

#include "skeinframe_core/binding.hpp"
#include "skeinframe_model/control_id.hpp"

namespace skeinframe {

/// A tab: a press with any button (not a click) asks the editor view to show its page. The
/// editor view marks the shown tab as selected; the binding's widget state is otherwise all zero.
class TabButton final : public Binding {
public:
    /// A tab that depends on no parameter.
    TabButton() = default;
    /// A tab repainted whenever the parameter at `index` changes (a page whose look follows a parameter).
    explicit TabButton(ParamIndex index) : param(index) {}

    void on_event(const ControlEvent& event, Edit& edit) override;
    WidgetState display(const Model&) const override { return {}; }
    std::span<const ParamIndex> params() const override;
    /// A tab control; keeps its id.
    Result<void> attach(const Control& control, std::span<const ParamSpec> specs, const Layout& layout) override;

    std::optional<ParamIndex> param;   ///< the parameter that repaints the tab, if any
    std::optional<ControlId> control;  ///< the tab, once attached
};

}  // namespace skeinframe
