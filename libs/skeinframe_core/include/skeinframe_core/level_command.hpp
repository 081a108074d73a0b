#pragma once
// The binding of an action that matches a gain to a level.

#include <cstddef>
#include <optional>
#include <string>

#include "skeinframe_core/binding.hpp"
#include "skeinframe_model/control_id.hpp"

namespace skeinframe {

/// An action whose click asks the editor view to set a gain parameter so that an engine meter's
/// recent peak reaches a target level. It lists no parameters, so its own index check speaks.
class LevelCommand final : public Binding {
public:
    LevelCommand(std::size_t meter_slot, ParamIndex gain, float level_db)
        : meter(meter_slot), param(gain), target_db(level_db) {}

    void on_event(const ControlEvent& event, Edit& edit) override;
    WidgetState display(const Model&) const override { return {}; }
    std::span<const ParamIndex> params() const override { return {}; }
    /// "{gain} so the loudest of the last few seconds peaks at {target} dB", the target signed
    /// ("+6", "−0.5" with U+2212, "0") in the shortest form that reads back exactly.
    std::optional<std::string> describe(const Model& model) const override;
    /// An action control over a Continuous gain from 0 up; keeps the gain's name and the id.
    Result<void> attach(const Control& control, std::span<const ParamSpec> specs, const Layout& layout) override;

    std::optional<std::string> name;   ///< the gain parameter's name, once attached
    std::size_t meter;                 ///< the engine meter slot
    ParamIndex param;                  ///< the gain parameter
    float target_db;                   ///< the level the peak should reach
    std::optional<ControlId> control;  ///< the control, once attached
};

}  // namespace skeinframe
