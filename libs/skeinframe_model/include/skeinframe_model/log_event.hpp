#pragma once
// One entry of the model's event log: a value change, a gesture begin or a gesture end.

#include <cstdint>

#include "skeinframe_model/origin.hpp"
#include "skeinframe_model/param_index.hpp"

namespace skeinframe {

/// What happened to one parameter, and through which origin.
struct LogEvent {
    enum Tag : std::uint8_t {
        ParamChanged = 0,  ///< `value` was stored
        GestureBegin = 1,  ///< a gesture opened (`value` unused, 0)
        GestureEnd = 2,    ///< a gesture closed (`value` unused, 0)
    };
    Tag tag = ParamChanged;
    Origin origin = Origin::Ui;
    ParamIndex param{};
    float value = 0.0f;

    /// A stored value.
    static constexpr LogEvent changed(ParamIndex p, float v, Origin o) { return {ParamChanged, o, p, v}; }
    /// A gesture opened on p.
    static constexpr LogEvent begin(ParamIndex p, Origin o) { return {GestureBegin, o, p, 0.0f}; }
    /// A gesture on p closed.
    static constexpr LogEvent end(ParamIndex p, Origin o) { return {GestureEnd, o, p, 0.0f}; }

    friend constexpr bool operator==(const LogEvent&, const LogEvent&) = default;
};

}  // namespace skeinframe
