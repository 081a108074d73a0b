#pragma once
// The filter that turns one of the host's input events into a clamped parameter value.

#include <optional>
#include <span>
#include <utility>

#include "platform_clap/events.hpp"
#include "skeinframe_clap/param_ids.hpp"

namespace skeinframe {

/// (position, value) for a parameter-value event of the core space whose id the table knows and
/// whose value is finite: the value as f32 (beyond the f32 range it saturates), clamped by the
/// parameter's spec (rounded for the discrete kinds). None for every other event, a null one, and
/// one shorter than a parameter-value event. Audio-thread safe.
std::optional<std::pair<ParamIndex, float>> param_value(const clap::clap_event_header* event, const ParamIds& ids,
                                                        std::span<const ParamSpec> params) noexcept;

} // namespace skeinframe
