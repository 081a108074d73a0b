#pragma once
// The checks a binding runs when it is attached to its control: is the parameter in the table,
// is the control of the kind the binding drives, does a knob's parameter suit a knob.

#include <cstdint>
#include <span>
#include <string_view>

#include "skeinframe_base/result.hpp"
#include "skeinframe_core/control_kind.hpp"
#include "skeinframe_core/layout.hpp"
#include "skeinframe_model/param_index.hpp"
#include "skeinframe_model/param_spec.hpp"

namespace skeinframe {

/// A kind's name in binding messages: its layout word, or "radio" and "tab" for the two kinds
/// with data.
std::string_view kind_name(const ControlKind& kind);

/// The spec at `param`, or "is bound to param {} but the param table has only {} entries".
Result<const ParamSpec*> spec_of(std::span<const ParamSpec> specs, ParamIndex param);

/// "is a {kind} but is bound with {binding}, which {does}. Use the {kind}'s own binding": the
/// refusal of a control of another kind, `does` telling what the binding drives.
Failure wrong_kind(const Control& control, std::string_view binding, std::string_view does);

/// Success when the control is of the expected kind (Radio and Tab: also the same group and
/// number), else "is a {} but is bound with {}, which drives {}s. Use the {}'s own binding".
Result<void> control_is(std::string_view binding, const Control& control, const ControlKind& expected);

/// The number of a parameter's labels as a control's step count: at most 65535.
std::uint16_t label_count(const ParamSpec& spec);

/// A rotary or linear control's parameter rule: the step count it keeps (0 for Continuous, the
/// label count up to 65535 for Stepped), or the discrete text for a Toggle naming `binding`.
Result<std::uint16_t> knob_steps(std::string_view binding, const ParamSpec& spec);

}  // namespace skeinframe
