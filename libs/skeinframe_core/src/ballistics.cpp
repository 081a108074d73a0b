#include "skeinframe_core/ballistics.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "skeinframe_base/numeric.hpp"
#include "skeinframe_base/units.hpp"

namespace skeinframe {

namespace {

// A move between two dB values; silence to silence is none.
bool moved(float before, float after) {
    if (before == after) return false;
    return !(std::fabs(after - before) < 0.05f);
}

}  // namespace

bool Ballistics::update(std::uint32_t count, float p0, float p1, const MeterStyle& style, double now) {
    const double dt = last ? (now - *last) / 1000.0 : 0.0;
    last = now;
    const std::uint32_t before_channels = channels;
    channels = std::max(channels, std::min(count, std::uint32_t{2}));

    const std::array<float, 2> before_level = level, before_peak = peak;
    const std::array<float, 2> peaks{p0, p1};
    const float floor = style.min_db - 1.0f;
    for (std::uint32_t c = 0; c < channels; ++c) {
        float x = units::gain_to_db(peaks[c]);
        // An infinite block peak (from non-finite audio) is no reading: it would hold the meter
        // at full scale for good.
        if (x == std::numeric_limits<float>::infinity()) x = std::numeric_limits<float>::quiet_NaN();

        const float fallen = level[c] - style.release * static_cast<float>(dt);
        level[c] = std::isnan(x) || fallen > x ? fallen : x;

        if (peak[c] <= x) {
            peak[c] = x;
            peak_time[c] = now;
        } else if (now - peak_time[c] > style.hold) {
            const double after_hold = (now - peak_time[c] - style.hold) / 1000.0;
            const float dropped = peak[c] - static_cast<float>(std::min(dt, after_hold)) * style.peak_release;
            peak[c] = num::max_nan(level[c], dropped);  // the level when the drop is not a number
        }

        if (level[c] < floor) level[c] = MeterReading::SILENCE;
        if (peak[c] < floor) peak[c] = MeterReading::SILENCE;
    }

    if (channels != before_channels) return true;
    for (std::size_t c = 0; c < 2; ++c) {
        if (moved(before_level[c], level[c]) || moved(before_peak[c], peak[c])) return true;
    }
    return false;
}

}  // namespace skeinframe
