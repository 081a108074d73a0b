#pragma once
// What a level meter shows.

#include <array>
#include <cstdint>
#include <limits>

namespace skeinframe {

/// A meter's display: how many channels it shows, their levels and their held peaks, in dB.
struct MeterReading {
    static constexpr float SILENCE = -std::numeric_limits<float>::infinity();
    std::uint32_t channels = 0;
    std::array<float, 2> level{SILENCE, SILENCE};
    std::array<float, 2> peak{SILENCE, SILENCE};
    friend constexpr bool operator==(const MeterReading&, const MeterReading&) = default;
};

}  // namespace skeinframe
