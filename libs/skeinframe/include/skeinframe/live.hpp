#pragma once
// The editor's side of the engine's telemetry: the scope window, the engine's values, frame and
// peaks, and one meter state per meter control.
//
// The per-frame read of the telemetry block and the meter ballistics belong to the editor view's
// frame loop; this record holds what they produce.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "skeinframe_bridge/telemetry_block.hpp"
#include "skeinframe_core/layout.hpp"
#include "skeinframe_core/meter_reading.hpp"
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
    MeterReading reading;          ///< the display after the ballistics last changed
    std::uint64_t generation = 0;  ///< counts changes of `reading`
    ControlId control = 0;
};

/// The live feed held by the editor state.
struct Live {
    /// One meter state (source Channels) per meter control in layout order; everything else empty or zero.
    explicit Live(const Layout& layout);

    /// The meter state of a control; none for a control that is not a meter.
    const MeterState* meter(ControlId control) const;
    MeterState* meter(ControlId control);

    std::optional<double> scope_time;  ///< ms: when the scope window was last taken
    std::vector<float> window;         ///< the latest triggered scope window
    std::vector<MeterState> meters;
    std::vector<float> frame;          ///< the engine's latest frame words
    std::array<float, TelemetryBlock::SCOPE_LEN> ring{};  ///< the scope ring, oldest sample first
    std::uint64_t window_generation = 0;
    std::uint64_t scope_generation = 0;
    std::array<std::array<float, 2>, TelemetryBlock::METER_SLOTS> engine_peaks{};  ///< per engine meter slot
    std::array<float, TelemetryBlock::VALUE_COUNT> values{};                        ///< the engine values
    std::uint64_t values_generation = 0;
    std::uint64_t frame_generation = 0;
};

}  // namespace skeinframe
