#pragma once
// Frame and rotation choices for products that draw their own sprites.

#include <cstddef>

#include "platform_raster/transform.hpp"

namespace skeinframe {

/// The rotation of a knob's pointer about (cx, cy): (clamp(value, 0, 1) − 0.5) × sweep degrees clockwise.
raster::Transform knob_rotation(float cx, float cy, float value, float sweep);

/// The frame of a filmstrip of n frames showing a value 0..1 (clamped): the nearest of the n
/// frames, 0 when there are none.
std::size_t filmstrip_frame(std::size_t frames, float value);

}  // namespace skeinframe
