#pragma once
// Making a telemetry block with its writer and reader.

#include <cstddef>

#include "skeinframe_bridge/telemetry_reader.hpp"
#include "skeinframe_bridge/telemetry_tap.hpp"

namespace skeinframe::telemetry {

/// The two ends of one telemetry block.
struct Ends {
    TelemetryTap tap;
    TelemetryReader reader;
};

/// A zeroed block whose frames hold `frame` words (at most MAX_FRAME, else the program stops),
/// with a tap and a reader over it at base 0.
Ends telemetry_with_frame(std::size_t frame);
/// The same with frames of 0 words.
Ends telemetry();

}  // namespace skeinframe::telemetry
