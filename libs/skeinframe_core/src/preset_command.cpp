/*
 * Maps each preset command of an action control to one host request on click, and gives each a
 * fixed description.
 */
#include "skeinframe_core/preset_command.hpp"

#include "skeinframe_core/binding_checks.hpp"

namespace skeinframe {

void PresetCommand::on_event(const ControlEvent& event, Edit& edit) {
    // Only clicks count, and only once `attach` has stored the control.
    if (!std::holds_alternative<control::Click>(event) || !control) return;
    switch (command) {
        case Command::Save: edit.request(Request{Request::PresetSave{}}); break;
        case Command::SaveAs: edit.request(Request{Request::PresetSaveAs{}}); break;
        case Command::Init: edit.request(Request{Request::PresetInit{}}); break;
        case Command::Randomise: edit.request(Request{Request::PresetRandomise{}}); break;
        // Previous and Next use the same step request as the arrow zones of a preset button.
        case Command::Previous: edit.request(Request{Request::PresetStep{false}}); break;
        case Command::Next: edit.request(Request{Request::PresetStep{true}}); break;
        // Browse alone carries the control id with its request.
        case Command::Browse: edit.request(Request{Request::Presets{*control}}); break;
    }
}

std::optional<std::string> PresetCommand::describe(const Model&) const {
    switch (command) {
        case Command::Save: return "Save preset";
        case Command::SaveAs: return "Save preset as\u2026";
        case Command::Init: return "Init: every control to its default";
        case Command::Randomise: return "Random: a new sound from scratch";
        case Command::Previous: return "Previous preset";
        case Command::Next: return "Next preset";
        case Command::Browse: return "Browse presets";
    }
    // Reached only for a value outside the listed commands.
    return std::nullopt;
}

Result<void> PresetCommand::attach(const Control& c, std::span<const ParamSpec>, const Layout&) {
    if (Result<void> kind = control_is("PresetCommand", c, ControlKind::Action); !kind) return kind;
    control = c.id;
    return ok();
}

}  // namespace skeinframe
