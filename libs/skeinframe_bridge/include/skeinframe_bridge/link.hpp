#pragma once
// The shell's end of the event link: it turns the editor's events into host events and, on the
// audio thread, into engine parameter changes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "skeinframe_bridge/engine_end.hpp"
#include "skeinframe_bridge/host_events.hpp"

namespace skeinframe {

/// A borrowed engine that the audio-thread drain applies values to through its `set_param`.
class ParamTarget {
public:
    template <class Engine>
    explicit ParamTarget(Engine& engine) noexcept : engine_(&engine), set_(&call<Engine>) {}
    void set_param(ParamIndex index, float value) const noexcept { set_(engine_, index, value); }

private:
    template <class Engine>
    static void call(void* engine, ParamIndex index, float value) noexcept {
        static_cast<Engine*>(engine)->set_param(index, value);
    }
    void* engine_;
    void (*set_)(void*, ParamIndex, float) noexcept;
};

/// The `EngineEnd` with the gestures the host sees open and the page shown in each of the first
/// eight page groups. Belongs to whichever half of the instance holds it.
class Link {
public:
    /// Page groups whose shown page the link keeps.
    static constexpr std::size_t PAGE_GROUPS = 8;

    /// No shown pages, no open gestures.
    explicit Link(EngineEnd end);

    /// Drains the editor's events towards the host (main thread, no engine). A raised reseed first
    /// discards the events queued before the load and takes the editor's values silently; a raised
    /// resync discards every queued event and sends every editor value to the host; after either,
    /// every gesture left open towards the host is closed.
    void ui_to_host(HostEvents& out) noexcept { drain(out, nullptr); }
    /// The same on the audio thread, also applying every value to the engine.
    template <class Engine>
    void ui_to_host(HostEvents& out, Engine& engine) noexcept {
        const ParamTarget target(engine);
        drain(out, &target);
    }
    /// Does nothing in this shell: shown pages stay in the link.
    void replay_shown() noexcept {}

    /// The page last shown in a group (none for groups never shown or beyond the first eight).
    std::optional<std::uint16_t> shown_page(std::size_t group) const noexcept;
    /// Whether the host sees a gesture open on the parameter.
    bool gesture_open(ParamIndex index) const noexcept;
    /// The engine end: host value publishing, seeds and the telemetry tap.
    EngineEnd& end() noexcept { return end_; }
    const EngineEnd& end() const noexcept { return end_; }

private:
    void drain(HostEvents& out, const ParamTarget* engine) noexcept;
    void apply_value(HostEvents& out, const ParamTarget* engine, ParamIndex index, float value) noexcept;
    void handle(HostEvents& out, const ParamTarget* engine, const EngineEvent& event) noexcept;

    // All owned by the thread that holds the link; none of it is shared.
    std::array<std::optional<std::uint16_t>, PAGE_GROUPS> shown_{};
    EngineEnd end_;
    std::vector<std::uint8_t> gestures_;  // 1 while the host sees a gesture open
};

}  // namespace skeinframe
