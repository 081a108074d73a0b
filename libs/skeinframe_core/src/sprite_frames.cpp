/*
 * Maps a control's value to a knob rotation or to a filmstrip frame.
 */
#include "skeinframe_core/sprite_frames.hpp"

#include <algorithm>
#include <cstdint>

#include "skeinframe_base/numeric.hpp"
#include "widget_paint.hpp"

namespace skeinframe {

raster::Transform knob_rotation(float cx, float cy, float value, float sweep) {
    // Value 0.5 is upright. With a sweep of 270, the angle runs from −135 to 135.
    return raster::Transform::from_rotate_at((widget_paint::unit(value) - 0.5f) * sweep, cx, cy);
}

// Picks the nearest frame. For 5 frames and value 0.6, 0.6 × 4 = 2.4 gives frame 2. Zero frames
// give 0.
std::size_t filmstrip_frame(std::size_t frames, float value) {
    const std::size_t last = frames == 0 ? 0 : frames - 1;
    const auto nearest = num::round_saturate<std::uint64_t>(widget_paint::unit(value) * float(last));
    return std::min<std::size_t>(nearest, last);
}

}  // namespace skeinframe
