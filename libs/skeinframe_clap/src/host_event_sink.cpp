/*
 * Passes editor parameter changes and gesture begin/end marks to the host's output events. Each
 * parameter position is turned into the parameter's host id from the table, and positions outside
 * the table are dropped without a message.
 */
#include "skeinframe_clap/host_event_sink.hpp"

#include <optional>

namespace skeinframe {

namespace {
// The host's id of the parameter at `index`; none outside the table.
std::optional<clap::clap_id> host_id(std::span<const ParamSpec> params, ParamIndex index) noexcept {
    if (index_of(index) >= params.size()) return std::nullopt;
    return id_value(params[index_of(index)].id);
}
}  // namespace

void HostEventSink::param_value(ParamIndex index, float value) noexcept {
    // The editor's float value is widened to double for the host event.
    if (const auto id = host_id(params_, index)) out_.param_value(*id, static_cast<double>(value));
}

void HostEventSink::gesture_begin(ParamIndex index) noexcept {
    if (const auto id = host_id(params_, index)) out_.gesture_begin(*id);
}

void HostEventSink::gesture_end(ParamIndex index) noexcept {
    if (const auto id = host_id(params_, index)) out_.gesture_end(*id);
}

}  // namespace skeinframe
