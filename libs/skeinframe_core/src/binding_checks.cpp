/*
 * Checks that bindings share when they attach. They name a control's kind for messages, look up a
 * parameter's spec with a bounds check, and build the failure for a control bound with the wrong
 * binding. They also turn a parameter's kind into the step count a knob draws with.
 */
#include "skeinframe_core/binding_checks.hpp"

#include <algorithm>
#include <limits>
#include <string>

namespace skeinframe {

// Radio and tab get fixed words; every other kind uses the word it gives itself.
std::string_view kind_name(const ControlKind& kind) {
    switch (kind.tag) {
        case ControlKind::Radio: return "radio";
        case ControlKind::Tab: return "tab";
        default: return kind.word();
    }
}

Result<const ParamSpec*> spec_of(std::span<const ParamSpec> specs, ParamIndex param) {
    // An index at or beyond the table's size becomes a failure naming both numbers instead of a
    // read past the span.
    if (index_of(param) < specs.size()) return &specs[index_of(param)];
    return fail("is bound to param " + std::to_string(index_of(param)) + " but the param table has only " +
                std::to_string(specs.size()) + " entries");
}

Failure wrong_kind(const Control& control, std::string_view binding, std::string_view does) {
    const std::string have(kind_name(control.kind));
    return fail("is a " + have + " but is bound with " + std::string(binding) + ", which " + std::string(does) +
                ". Use the " + have + "'s own binding");
}

Result<void> control_is(std::string_view binding, const Control& control, const ControlKind& expected) {
    if (control.kind == expected) return ok();
    return wrong_kind(control, binding, "drives " + std::string(kind_name(expected)) + "s");
}

// Clamps to the largest uint16 so a longer label list still fits WidgetState::steps; 70000 labels
// give 65535.
std::uint16_t label_count(const ParamSpec& spec) {
    const std::size_t max = std::numeric_limits<std::uint16_t>::max();
    return static_cast<std::uint16_t>(std::min(spec.kind.labels.size(), max));
}

Result<std::uint16_t> knob_steps(std::string_view binding, const ParamSpec& spec) {
    switch (spec.kind.tag) {
        case ParamKind::Continuous: return std::uint16_t{0};
        case ParamKind::Stepped: return label_count(spec);
        // A Toggle leaves the switch and reaches the failure below, so a knob over a toggle
        // parameter never attaches.
        case ParamKind::Toggle: break;
    }
    const std::string name(binding);
    return fail("uses " + name + " on param \"" + std::string(spec.name) + "\", which is discrete (a toggle). " + name +
                " needs a continuous param; use a selector, toggle or radio control for discrete ones");
}

}  // namespace skeinframe
