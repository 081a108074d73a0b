#pragma once
// An engine link that records what the editor sends instead of forwarding it.

#include <deque>
#include <utility>
#include <vector>

#include "skeinframe_bridge/engine_link.hpp"

namespace skeinframe {

/// Keeps every sent event and loaded value set, and hands the editor the host values a test or a
/// host simulation queued. Like every engine link it lives on the editor's (main) thread only:
/// whoever queues host values does so on that thread, between the editor's polls.
class RecordingLink final : public EngineLink {
public:
    void send(const EngineEvent& event) override { sent.push_back(event); }
    /// Hands over every queued host value, oldest first, and empties the queue.
    void poll_host(const HostValueFn& callback) override;
    void load(std::span<const float> values) override { loaded.emplace_back(values.begin(), values.end()); }
    /// No telemetry: this link has no engine behind it.
    TelemetryReader* telemetry() override { return nullptr; }

    std::vector<EngineEvent> sent;                  ///< every event sent, in order
    std::vector<std::vector<float>> loaded;         ///< every value set loaded, in order
    std::deque<std::pair<ParamIndex, float>> host;  ///< host values waiting for the next poll
};

}  // namespace skeinframe
