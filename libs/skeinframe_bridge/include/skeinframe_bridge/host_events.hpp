#pragma once
// Where the shell's link end sends what the host must hear of the editor's edits.

#include "skeinframe_model/param_index.hpp"

namespace skeinframe {

/// The host-bound events of a drain; the shell turns them into the host's parameter-value and
/// gesture events (with the parameter's host id) in its output event list.
class HostEvents {
public:
    virtual ~HostEvents() = default;
    /// The parameter takes the value (in the parameter's unit).
    virtual void param_value(ParamIndex index, float value) noexcept = 0;
    /// A gesture on the parameter begins.
    virtual void gesture_begin(ParamIndex index) noexcept = 0;
    /// The gesture on the parameter ends.
    virtual void gesture_end(ParamIndex index) noexcept = 0;
};

}  // namespace skeinframe
