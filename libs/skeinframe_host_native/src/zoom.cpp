#include "skeinframe_host_native/zoom.hpp"

#include <cmath>

namespace skeinframe::zoom {

float nearest_zoom(float factor) noexcept {
    float candidate = ZOOM_STEPS[0];
    // Strictly nearer only: ties keep the smaller step, NaN and infinity keep the first.
    for (std::size_t i = 1; i < ZOOM_STEPS.size(); ++i) {
        const float step = ZOOM_STEPS[i];
        if (std::fabs(candidate - factor) > std::fabs(step - factor)) candidate = step;
    }
    return candidate;
}

float zoom_for_size(float base_width, float base_height, double width, double height) noexcept {
    const double f = std::sqrt((width / static_cast<double>(base_width)) * (height / static_cast<double>(base_height)));
    if (!std::isfinite(f)) return 1.0f;
    return nearest_zoom(static_cast<float>(f));
}

}  // namespace skeinframe::zoom
