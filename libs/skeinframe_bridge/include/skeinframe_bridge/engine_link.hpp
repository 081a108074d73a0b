#pragma once
// The editor's interface to the engine bridge.

#include <functional>
#include <span>

#include "skeinframe_bridge/engine_event.hpp"
#include "skeinframe_model/param_index.hpp"

namespace skeinframe {

class TelemetryReader;

/// Called with each (parameter, value) the host changed.
using HostValueFn = std::function<void(ParamIndex, float)>;

/// What the editor state sends edits through and reads host changes and telemetry from.
/// Main thread only.
class EngineLink {
public:
    virtual ~EngineLink() = default;
    /// Sends one event towards the engine side and the host.
    virtual void send(const EngineEvent& event) = 0;
    /// Hands over every parameter the host changed since the last poll, with its latest value.
    virtual void poll_host(const HostValueFn& callback) = 0;
    /// Hands over a whole value set (a loaded state) for the engine to adopt silently.
    virtual void load(std::span<const float> values) = 0;
    /// The telemetry reader, when this link offers one.
    virtual TelemetryReader* telemetry() = 0;
};

}  // namespace skeinframe
