/*
 * Builds the two ends of the engine bridge from one set of defaults. It makes a ring split into
 * producer and consumer, one Shared value table, and a telemetry block split into tap and reader.
 * The engine end gets the consumer, the tap and the table; the UI link gets the producer, the
 * reader and the same table.
 */
#include "skeinframe_bridge/native_bridge.hpp"

#include "skeinframe_base/fatal.hpp"
#include "skeinframe_bridge/telemetry.hpp"

namespace skeinframe::native {

Bridge bridge_with_frame(std::span<const float> defaults, std::size_t count, std::size_t capacity, std::size_t frame) {
    if (defaults.size() != count) fatal("the engine bridge needs one default per parameter");
    auto shared = std::make_shared<Shared>(defaults);
    auto ring = RingEnds::make(capacity);
    auto telemetry = telemetry::telemetry_with_frame(frame);
    return Bridge{EngineEnd(std::move(ring.consumer), shared, std::move(telemetry.tap)),
                  UiLink(std::move(ring.producer), shared, std::move(telemetry.reader))};
}

Bridge bridge(std::span<const float> defaults, std::size_t count, std::size_t capacity) {
    // A frame of 0 stores a frame capacity of 0 in the telemetry block, so no frame words are
    // reserved.
    return bridge_with_frame(defaults, count, capacity, 0);
}

}  // namespace skeinframe::native
