/*
 * Creates an in-process telemetry block sized for a given frame, and returns a tap and a reader
 * over the same atomic words, both based at word 0.
 */
#include "skeinframe_bridge/telemetry.hpp"

#include <charconv>
#include <string>

#include "skeinframe_base/fatal.hpp"

namespace skeinframe::telemetry {

Ends telemetry_with_frame(std::size_t frame) {
    // A frame over MAX_FRAME is fatal, and the message names the frame.
    if (frame > TelemetryBlock::MAX_FRAME) {
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, frame).ptr;
        std::string message = "a frame of ";
        message.append(buffer, end).append(" words is over MAX_FRAME");
        fatal(message);
    }
    auto words = std::make_shared<AtomicWords>(TelemetryBlock::words(frame));
    // The frame capacity is stored before the ends are made, because both the tap and the reader
    // read it from the block to size themselves.
    words->store(TelemetryBlock::FRAME_CAP, static_cast<std::uint32_t>(frame));
    auto tap = TelemetryTap::over(words, 0);
    auto reader = TelemetryReader::over(std::make_unique<SharedArrayWords>(std::move(words)), 0);
    return Ends{std::move(tap), std::move(reader)};
}

Ends telemetry() { return telemetry_with_frame(0); }

}  // namespace skeinframe::telemetry
