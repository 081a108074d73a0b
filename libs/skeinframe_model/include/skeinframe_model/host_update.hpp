#pragma once
// What the host side hands to the model: one changed value, or a whole loaded state.

#include <variant>
#include <vector>

#include "skeinframe_model/model.hpp"
#include "skeinframe_model/param_index.hpp"

namespace skeinframe {

/// One value the host set on one parameter (an index of the table).
struct HostValue {
    ParamIndex param{};
    float value = 0.0f;
    friend constexpr bool operator==(const HostValue&, const HostValue&) = default;
};

/// A plug-in state loaded by the host: pairs may be missing, repeated or out of range.
struct HostState {
    std::vector<HostValue> pairs;
    friend bool operator==(const HostState&, const HostState&) = default;
};

/// A host value or a whole state.
using HostUpdate = std::variant<HostValue, HostState>;

/// Applies an update with origin Host. One value: stored (clamped) and logged when it changed;
/// an index outside the table stops the program. A whole state: every parameter takes the last
/// in-table finite value given for it, else its default; the history is emptied (an open group
/// stays open) and open gestures are re-anchored.
void apply_host_update(Model& model, const HostUpdate& update);

}  // namespace skeinframe
