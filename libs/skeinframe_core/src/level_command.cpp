/*
 * An action control that asks the host to adjust a linear gain parameter so the meter's recent
 * peak reaches `target_db`, with a description naming that target. `attach` checks that the
 * control is an action and the parameter a continuous gain from 0 up, and stores the control id
 * and parameter name that `on_event` and `describe` use.
 */
#include "skeinframe_core/level_command.hpp"

#include "skeinframe_base/number_text.hpp"
#include "skeinframe_core/binding_checks.hpp"

namespace skeinframe {

void LevelCommand::on_event(const ControlEvent& event, Edit& edit) {
    // Clicks do nothing until `attach` has succeeded and set `control`.
    if (std::holds_alternative<control::Click>(event) && control) {
        edit.request(Request{Request::MatchLevel{meter, param, target_db}});
    }
}

std::optional<std::string> LevelCommand::describe(const Model&) const {
    std::string target;
    // Positive targets get "+", negatives the Unicode minus sign: −3 becomes "−3"; −0 compares
    // equal to 0 and becomes "0".
    if (target_db > 0.0f) {
        target = "+" + text::shortest(target_db);
    } else if (target_db < 0.0f) {
        target = "\u2212" + text::shortest(-target_db);
    } else if (target_db == 0.0f) {
        target = "0";
    } else {
        // NaN fails every comparison above and reaches this branch.
        target = text::shortest(target_db);  // NaN
    }
    return name.value_or("Level") + " so the loudest of the last few seconds peaks at " + target + " dB";
}

Result<void> LevelCommand::attach(const Control& c, std::span<const ParamSpec> specs, const Layout&) {
    if (Result<void> kind = control_is("LevelCommand", c, ControlKind::Action); !kind) return kind;
    if (index_of(param) >= specs.size()) {
        return fail("sets param " + std::to_string(index_of(param)) +
                    ", which isn't in the table. Give LevelCommand a param of this plugin's");
    }
    const ParamSpec& spec = specs[index_of(param)];
    // `!(min >= 0)` also rejects a NaN minimum.
    if (spec.kind.tag != ParamKind::Continuous || !(spec.min >= 0.0f)) {
        return fail("sets " + std::string(spec.name) +
                    ", which isn't a linear gain (continuous, from 0 up). Give LevelCommand a gain param");
    }
    name = std::string(spec.name);
    control = c.id;
    return ok();
}

}  // namespace skeinframe
