#pragma once
// Where a steady oscilloscope window starts in a ring of audio.

#include <cstddef>
#include <span>

namespace skeinframe::core_telemetry {

/// The start of a window of `window` samples (0 counts as 1) within `samples`: the latest rising
/// zero crossing that followed a dip below −level, so that a periodic signal stands still;
/// the last possible start when there is none; 0 when the samples do not exceed one window.
std::size_t trigger(std::span<const float> samples, std::size_t window, float level);

}  // namespace skeinframe::core_telemetry
