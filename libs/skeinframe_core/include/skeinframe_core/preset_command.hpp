#pragma once
// The binding of an action that carries out one preset command.

#include <cstdint>
#include <optional>

#include "skeinframe_core/binding.hpp"
#include "skeinframe_model/control_id.hpp"

namespace skeinframe {

/// An action whose click posts one preset request.
class PresetCommand final : public Binding {
public:
    /// The commands, numbered in this order.
    enum class Command : std::uint8_t { Save, SaveAs, Init, Randomise, Previous, Next, Browse };

    explicit PresetCommand(Command which) : command(which) {}

    void on_event(const ControlEvent& event, Edit& edit) override;
    WidgetState display(const Model&) const override { return {}; }
    std::span<const ParamIndex> params() const override { return {}; }
    /// The command's tooltip: "Save preset", "Save preset as…", … "Browse presets".
    std::optional<std::string> describe(const Model& model) const override;
    /// An action control; keeps its id.
    Result<void> attach(const Control& control, std::span<const ParamSpec> specs, const Layout& layout) override;

    std::optional<ControlId> control;  ///< the control, once attached
    Command command;
};

}  // namespace skeinframe
