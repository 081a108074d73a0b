#include "skeinframe_clap/param_value.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace skeinframe {

std::optional<std::pair<ParamIndex, float>> param_value(const clap::ParamValueEvent& event, const ParamIds& ids,
                                                        std::span<const ParamSpec> params) noexcept {
    if (event.param_id == clap::CLAP_INVALID_ID) return std::nullopt;
    const std::optional<ParamIndex> index = ids.index(ParamId{event.param_id});
    if (!index || index_of(*index) >= params.size()) return std::nullopt;
    // A value that is not a number or infinite never reaches the engine or the editor.
    if (!std::isfinite(event.value)) return std::nullopt;
    constexpr double top = std::numeric_limits<float>::max();
    const auto value = static_cast<float>(std::clamp(event.value, -top, top));
    return std::pair{*index, params[index_of(*index)].clamp(value)};
}

} // namespace skeinframe
