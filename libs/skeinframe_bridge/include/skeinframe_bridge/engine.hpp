#pragma once
// The interface through which the plug-in shell drives a product's signal engine.
//
// One engine type per product, called without dynamic dispatch: the shell is a template over the
// product and names the engine type directly. An engine derives from `EngineBase`, which gives
// the telemetry operations that report nothing, implements `process`, `reset` and `set_param`
// itself (hiding any default it wants to replace), and is checked against the `Engine` concept:
//
//     class MyEngine : public skeinframe::EngineBase {
//     public:
//         void process(skeinframe::EngineChannels channels) noexcept;
//         void reset() noexcept;
//         void set_param(skeinframe::ParamIndex index, float value) noexcept;
//     };
//     static_assert(skeinframe::Engine<MyEngine>);
//
// The telemetry operations hand what they report to a callback, so the tap writes it straight
// into the telemetry block; each is called at most once per host block on the audio thread.

#include <concepts>
#include <cstdint>
#include <span>
#include <utility>

#include "skeinframe_bridge/telemetry_block.hpp"
#include "skeinframe_model/param_index.hpp"

namespace skeinframe {

/// The channel buffers an engine processes in place: at most two, each as long as the stretch.
using EngineChannels = std::span<const std::span<float>>;

/// The telemetry operations every engine has; by default they report nothing.
struct EngineBase {
    /// Calls `publish` (std::span<const float>) with its newest frame, at most the block's frame
    /// capacity in words, when it has a new one.
    template <class Publish>
    void frame(Publish&& publish) noexcept {
        (void)publish;
    }
    /// Calls `report` (std::span<const float, 16>) with its engine values when it shows any.
    template <class Report>
    void values(Report&& report) noexcept {
        (void)report;
    }
    /// Calls `report` (std::span<const float>) with up to 4096 samples it wants in the scope ring
    /// in place of the output, when it has any.
    template <class Report>
    void scope(Report&& report) noexcept {
        (void)report;
    }
    /// Calls `report` (slot 0..3, pair of floats) once per meter it shows.
    template <class Report>
    void meters(Report&& report) noexcept {
        (void)report;
    }
};

namespace engine_probe {
/// Stand-ins for the tap's callbacks, for checking the concept.
struct Frame {
    void operator()(std::span<const float>) const noexcept {}
};
struct Values {
    void operator()(std::span<const float, TelemetryBlock::VALUE_COUNT>) const noexcept {}
};
struct Meter {
    void operator()(std::uint32_t, std::pair<float, float>) const noexcept {}
};
}  // namespace engine_probe

/// A product's signal engine: processes channels in place, resets, takes parameter values by
/// `PARAMS` position (in the parameter's unit, already clamped), and reports telemetry.
template <class E>
concept Engine = requires(E& e, EngineChannels channels, ParamIndex index, float value) {
    { e.process(channels) } -> std::same_as<void>;
    { e.reset() } -> std::same_as<void>;
    { e.set_param(index, value) } -> std::same_as<void>;
    e.frame(engine_probe::Frame{});
    e.values(engine_probe::Values{});
    e.scope(engine_probe::Frame{});
    e.meters(engine_probe::Meter{});
};

}  // namespace skeinframe
