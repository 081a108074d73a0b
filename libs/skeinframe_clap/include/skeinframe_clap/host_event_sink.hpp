#pragma once
// The editor's drained edits as the host's parameter events.

#include <span>

#include "platform_clap/event_lists.hpp"
#include "skeinframe_bridge/host_events.hpp"
#include "skeinframe_model/param_spec.hpp"

namespace skeinframe {

/// Pushes each drained value and gesture into the host's output list with the parameter's host
/// id from the table; positions outside the table are dropped. Allocates nothing.
class HostEventSink final : public HostEvents {
public:
    HostEventSink(const clap::OutputEvents& out, std::span<const ParamSpec> params) noexcept
        : out_(out), params_(params) {}

    void param_value(ParamIndex index, float value) noexcept override;
    void gesture_begin(ParamIndex index) noexcept override;
    void gesture_end(ParamIndex index) noexcept override;

private:
    const clap::OutputEvents& out_;
    std::span<const ParamSpec> params_;
};

}  // namespace skeinframe
