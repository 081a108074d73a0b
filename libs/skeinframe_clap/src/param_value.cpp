#include "skeinframe_clap/param_value.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace skeinframe {

std::optional<std::pair<ParamIndex, float>> param_value(const clap::clap_event_header* event, const ParamIds& ids,
                                                        std::span<const ParamSpec> params) noexcept {
    if (!event || event->space_id != clap::CLAP_CORE_EVENT_SPACE_ID || event->type != clap::CLAP_EVENT_PARAM_VALUE ||
        event->size < sizeof(clap::clap_event_param_value))
        return std::nullopt;
    const auto& e = *reinterpret_cast<const clap::clap_event_param_value*>(event);
    if (e.param_id == clap::CLAP_INVALID_ID) return std::nullopt;
    const std::optional<ParamIndex> index = ids.index(ParamId{e.param_id});
    if (!index || index_of(*index) >= params.size()) return std::nullopt;
    // A value that is not a number or infinite never reaches the engine or the editor.
    if (!std::isfinite(e.value)) return std::nullopt;
    constexpr double top = std::numeric_limits<float>::max();
    const auto value = static_cast<float>(std::clamp(e.value, -top, top));
    return std::pair{*index, params[index_of(*index)].clamp(value)};
}

} // namespace skeinframe
