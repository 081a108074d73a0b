#pragma once
// The editor's side of the engine's telemetry: once per frame it reads the telemetry block, cuts
// a steady oscilloscope window out of the scope ring, keeps the engine's values, frame and peaks,
// and runs the ballistics of every meter control. The live meter and scope widgets copy from it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "skeinframe_bridge/telemetry_block.hpp"
#include "skeinframe_bridge/telemetry_reader.hpp"
#include "skeinframe_core/ballistics.hpp"
#include "skeinframe_core/layout.hpp"
#include "skeinframe_core/meter_reading.hpp"
#include "skeinframe_core/meter_style.hpp"
#include "skeinframe_core/scope.hpp"
#include "skeinframe_model/control_id.hpp"

namespace skeinframe {

/// What a meter control shows: the output's per-channel block peaks, or an engine meter slot.
struct MeterSource {
    enum class Kind : std::uint8_t { Channels, EngineSlot };
    Kind kind = Kind::Channels;
    std::size_t slot = 0;  ///< EngineSlot only: the engine meter slot (0 to 3 carry data)

    static constexpr MeterSource channels() { return {}; }
    static constexpr MeterSource engine_slot(std::size_t slot) { return {Kind::EngineSlot, slot}; }
    friend constexpr bool operator==(const MeterSource&, const MeterSource&) = default;
};

/// The feed of one meter control.
struct MeterState {
    MeterSource source;
    Ballistics ballistics;
    MeterReading reading;          ///< the ballistics after their last change
    std::uint64_t generation = 0;  ///< counts changes of `reading`
    ControlId control{};
};

/// The live feed held by the editor state. Main thread only.
struct Live {
    /// Samples in a scope window.
    static constexpr std::size_t WINDOW = 1024;

    /// One meter state (source Channels, fresh ballistics) per meter control in layout order;
    /// the default scope look and meter style; everything else empty or zero.
    explicit Live(const Layout& layout);

    /// The meter state of a control; none for a control that is not a meter.
    const MeterState* meter(ControlId control) const;
    MeterState* meter(ControlId control);

    /// Takes this frame's telemetry at `now` (ms): the scope window when the scope's refresh time
    /// has passed and new audio arrived (a window equal to the one held changes nothing), the
    /// engine values when their bits changed, a new frame, the channel and engine peaks, and one
    /// ballistics step per meter. Copies at most the ring and one window, and only when the audio
    /// moved on.
    void read(TelemetryReader& reader, double now);

    std::optional<double> scope_time;  ///< ms: when the scope window was last taken
    std::vector<float> window;         ///< the latest triggered scope window, WINDOW samples once filled
    std::vector<MeterState> meters;
    std::vector<float> frame;  ///< the engine's latest frame words
    /// The look every live scope copies (its own sample list is not used); its refresh and
    /// trigger level steer the window.
    Scope scope;
    std::array<float, TelemetryBlock::SCOPE_LEN> ring{};  ///< the scope ring, oldest sample first
    MeterStyle style;                                     ///< the style every live meter copies
    std::uint64_t window_generation = 0;                  ///< counts changes of `window`
    std::uint64_t scope_generation = 0;                   ///< counts scope reads that brought new audio
    std::array<std::array<float, 2>, TelemetryBlock::METER_SLOTS> engine_peaks{};  ///< per engine meter slot
    std::array<float, TelemetryBlock::VALUE_COUNT> values{};                       ///< the engine values
    std::uint64_t values_generation = 0;
    std::uint64_t frame_generation = 0;
};

}  // namespace skeinframe
