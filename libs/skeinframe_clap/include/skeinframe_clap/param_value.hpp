#pragma once
// The filter that turns one of the host's parameter-value events into a clamped parameter value.

#include <optional>
#include <span>
#include <utility>

#include "platform_clap/event_lists.hpp"
#include "skeinframe_clap/param_ids.hpp"

namespace skeinframe {

/// (position, value) for a parameter-value event whose id the table knows and whose value is
/// finite: the value as f32 (beyond the f32 range it saturates), clamped by the parameter's spec
/// (rounded for the discrete kinds). None otherwise. Audio-thread safe.
std::optional<std::pair<ParamIndex, float>> param_value(const clap::ParamValueEvent& event, const ParamIds& ids,
                                                        std::span<const ParamSpec> params) noexcept;

} // namespace skeinframe
