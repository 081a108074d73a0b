/*
 * Picks where a scope window of `window` samples should start so that a periodic trace stands
 * still. It returns the last rising zero crossing that follows a dip below −level, or, if there is
 * none, the latest start that still leaves a full window.
 */
#include "skeinframe_core/scope_trigger.hpp"

#include <algorithm>
#include <optional>

namespace skeinframe::core_telemetry {

std::size_t trigger(std::span<const float> s, std::size_t window, float level) {
    const std::size_t m = std::max<std::size_t>(window, 1);
    // With no more samples than one window, the view simply starts at 0.
    if (s.size() <= m) return 0;
    const std::size_t limit = s.size() - m;
    bool armed = false;
    std::optional<std::size_t> found;
    for (std::size_t i = 1; i <= limit; ++i) {
        // Arming needs a sample below −level, so a crossing caused by noise near zero is not
        // taken.
        if (s[i - 1] < -level) armed = true;
        if (armed && s[i - 1] < 0.0f && s[i] >= 0.0f) {
            found = i;
            armed = false;
        }
    }
    return found.value_or(limit);
}

}  // namespace skeinframe::core_telemetry
