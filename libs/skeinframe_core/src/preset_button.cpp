/*
 * Splits a preset control into three zones: a click in the left or right end steps to the previous
 * or next preset, a click in the middle opens the preset browser. The zone is taken from the Press
 * position and used by the following Click.
 */
#include "skeinframe_core/preset_button.hpp"

#include "skeinframe_base/numeric.hpp"
#include "skeinframe_core/binding_checks.hpp"

namespace skeinframe {

void PresetButton::on_event(const ControlEvent& event, Edit& edit) {
    if (const auto* press = std::get_if<control::Press>(&event)) {
        // Each end zone is a quarter of the width, at most 16: width 100 gives 16, width 40 gives
        // 10.
        const float end = num::min_nan(0.25f * rect.w, 16.0f);
        const float x = press->position.x;
        // The zone is kept from the Press, since the Click carries no position.
        zone = x < rect.x + end ? -1 : x >= rect.x + rect.w - end ? 1 : 0;
    } else if (std::holds_alternative<control::Click>(event) && control) {
        if (zone == 0) {
            edit.request(Request{Request::Presets{*control}});
        } else {
            // The right zone steps forward, the left one back.
            edit.request(Request{Request::PresetStep{zone == 1}});
        }
    }
}

Result<void> PresetButton::attach(const Control& c, std::span<const ParamSpec>, const Layout&) {
    if (Result<void> kind = control_is("PresetButton", c, ControlKind::Preset); !kind) return kind;
    control = c.id;
    rect = c.rect;
    return ok();
}

}  // namespace skeinframe
