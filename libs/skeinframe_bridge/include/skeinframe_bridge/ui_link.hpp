#pragma once
// The editor's end of the native engine bridge.

#include <cstdint>
#include <memory>

#include "skeinframe_bridge/engine_link.hpp"
#include "skeinframe_bridge/event_ring.hpp"
#include "skeinframe_bridge/shared_values.hpp"
#include "skeinframe_bridge/telemetry_reader.hpp"

namespace skeinframe {

/// The ring's producer, the shared value block and the telemetry reader. Main thread only.
class UiLink final : public EngineLink {
public:
    UiLink(RingProducer ring, std::shared_ptr<native::Shared> shared, TelemetryReader reader);

    /// A Value event stores its value as the editor's latest first; then the event goes onto the
    /// ring, or, when the ring is full, is dropped, counted and raises the resync flag. An event
    /// naming a parameter outside the table stops the program.
    void send(const EngineEvent& event) override;
    /// For each dirty word in order: swap it with 0 and call back for each set bit, lowest first.
    void poll_host(const HostValueFn& callback) override;
    /// Copies the first min(length, n) values into the editor's values and raises the reseed flag;
    /// the events sent before it become stale.
    void load(std::span<const float> values) override;
    /// Always the link's reader.
    TelemetryReader* telemetry() override { return &reader_; }

    /// Events dropped on a full ring so far.
    std::uint64_t overflow_count() const noexcept { return shared_->overflow_count(); }

private:
    RingProducer ring_;                       // main thread: pushes
    std::shared_ptr<native::Shared> shared_;  // shared atomics
    TelemetryReader reader_;                  // main thread: reads the block
};

}  // namespace skeinframe
