#pragma once
// The binding of the preset field.

#include <cstdint>
#include <optional>

#include "skeinframe_core/binding.hpp"
#include "skeinframe_core/rect.hpp"
#include "skeinframe_model/control_id.hpp"

namespace skeinframe {

/// The preset field: its two ends (each a quarter of its width, at most 16 units) step to the
/// previous and the next preset, its middle opens the preset browser. The press decides the
/// zone, the click that follows acts on it.
class PresetButton final : public Binding {
public:
    void on_event(const ControlEvent& event, Edit& edit) override;
    WidgetState display(const Model&) const override { return {}; }
    std::span<const ParamIndex> params() const override { return {}; }
    /// A preset control; keeps its id and rectangle.
    Result<void> attach(const Control& control, std::span<const ParamSpec> specs, const Layout& layout) override;

    std::optional<ControlId> control;  ///< the control, once attached
    Rect rect;                         ///< the control's rectangle, once attached
    std::int8_t zone = 0;              ///< where the last press fell: −1 back, 0 browse, 1 forward
};

}  // namespace skeinframe
