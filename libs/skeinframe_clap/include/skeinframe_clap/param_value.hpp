#pragma once
// The filter that turns one of the host's input events into a clamped parameter value.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include "platform_clap/events.hpp"
#include "skeinframe_clap/param_ids.hpp"

namespace skeinframe {

/// (position, value) for a parameter-value event of the core space whose id the table knows and
/// whose value is finite: the value as f32 (beyond the f32 range it saturates), clamped by the
/// parameter's spec (rounded for the discrete kinds). None for every other event, a null one, and
/// one shorter than a parameter-value event. Audio-thread safe; inline, as it runs for every
/// host event.
inline std::optional<std::pair<ParamIndex, float>> param_value(const clap::clap_event_header* event,
                                                               const ParamIds& ids,
                                                               std::span<const ParamSpec> params) noexcept {
    if (!event || event->space_id != clap::CLAP_CORE_EVENT_SPACE_ID || event->type != clap::CLAP_EVENT_PARAM_VALUE ||
        event->size < sizeof(clap::clap_event_param_value))
        return std::nullopt;
    const auto& e = *reinterpret_cast<const clap::clap_event_param_value*>(event);
    if (e.param_id == clap::CLAP_INVALID_ID) return std::nullopt;
    const ParamIndex index = ids.position(e.param_id);  // NONE is beyond every table
    if (index >= params.size()) return std::nullopt;
    // A value that is not a number or infinite never reaches the engine or the editor.
    if (!std::isfinite(e.value)) return std::nullopt;
    constexpr double top = std::numeric_limits<float>::max();
    const auto value = static_cast<float>(std::clamp(e.value, -top, top));
    return std::pair{index, params[index].clamp(value)};
}

} // namespace skeinframe
