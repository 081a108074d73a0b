#pragma once
// Turning block peaks into a meter's falling level and held peak.

#include <array>
#include <cstdint>
#include <optional>

#include "skeinframe_core/meter_reading.hpp"
#include "skeinframe_core/meter_style.hpp"

namespace skeinframe {

/// The meter state of up to two channels. Starts with no update seen and everything silent.
struct Ballistics {
    std::optional<double> last;                                                ///< ms: the time of the previous update
    std::uint32_t channels = 0;                                                ///< the most channels seen (0, 1 or 2)
    std::array<float, 2> level{MeterReading::SILENCE, MeterReading::SILENCE};  ///< dB shown
    std::array<float, 2> peak{MeterReading::SILENCE, MeterReading::SILENCE};   ///< dB held
    std::array<double, 2> peak_time{0, 0};                                     ///< ms when each peak was last raised

    /// Advances to `now` (ms) with one block's linear peaks of `count` channels: a louder block
    /// raises the level at once, otherwise it falls by the style's release; a peak is held for
    /// the hold time, then falls, never below the level; anything below min_db − 1 is silence.
    /// A peak that gives no finite level or silence (NaN, negative or infinite) leaves its
    /// channel to fall. True when the meter should be redrawn: more channels, or a level or peak
    /// moved by 0.05 dB or more.
    bool update(std::uint32_t count, float p0, float p1, const MeterStyle& style, double now);

    /// The channel count, levels and peaks as a meter shows them.
    MeterReading reading() const { return {channels, level, peak}; }
};

}  // namespace skeinframe
