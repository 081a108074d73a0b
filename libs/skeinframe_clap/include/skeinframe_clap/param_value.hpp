#pragma once
// The filter that turns one of the host's parameter-value events into a clamped parameter value.

#include <cmath>
#include <optional>
#include <span>
#include <utility>

#include "platform_clap/event_lists.hpp"
#include "skeinframe_clap/param_ids.hpp"
#include "skeinframe_clap/param_texts.hpp"

namespace skeinframe {

/// (position, value) for a parameter-value event whose id the table knows and whose value is
/// finite: the value as f32 (beyond the f32 range it saturates), clamped by the parameter's spec
/// (rounded for the discrete kinds). None otherwise. Audio-thread safe; inline, as it runs for
/// every host event.
inline std::optional<std::pair<ParamIndex, float>> param_value(const clap::ParamValueEvent& event, const ParamIds& ids,
                                                               std::span<const ParamSpec> params) noexcept {
    if (event.param_id == clap::CLAP_INVALID_ID) return std::nullopt;
    const ParamIndex index = ids.position(ParamId{event.param_id});  // NONE is beyond every table
    if (index_of(index) >= params.size()) return std::nullopt;
    // A value that is not a number or infinite never reaches the engine or the editor.
    if (!std::isfinite(event.value)) return std::nullopt;
    return std::pair{index, params[index_of(index)].clamp(to_f32(event.value))};
}

}  // namespace skeinframe
