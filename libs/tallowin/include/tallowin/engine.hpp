#pragma once
// Tallowin's signal engine: the crusher chain run in 32-sample control blocks whose grid runs on
// across process calls, so the tick rate does not depend on the host's block size.
//
// Built on the main thread for the host's sample rate, seeded through set_param and reset, then
// used on the audio thread only. Its state has a fixed size; it allocates and locks nothing.

#include <cstddef>

#include "qtz_free_dsp/crush_chain.hpp"
#include "skeinframe_bridge/engine.hpp"
#include "skeinframe_model/param_index.hpp"

namespace tallowin {

/// The product's engine; keeps the telemetry defaults (it reports no meters, values or frames).
class TallowinEngine : public skeinframe::EngineBase {
public:
    /// An engine at the defaults of PARAMS whose first process call ticks before its first sample.
    explicit TallowinEngine(float sample_rate) noexcept;

    /// Processes the shortest channel's length of frames in place: one channel alone, or the
    /// first two as a pair; further channels are left untouched.
    void process(skeinframe::EngineChannels channels) noexcept;
    /// Clears the detectors and jumps the smoothed values to their targets; the next sample ticks.
    void reset() noexcept;
    /// Sets one parameter by its PARAMS position, in the parameter's unit; a value that is not
    /// finite (or a gain whose linear factor is not), and an unknown position, are ignored.
    void set_param(skeinframe::ParamIndex index, float value) noexcept;

    /// The chain, for inspection.
    const qtz_free_dsp::crush_chain::Chain& chain() const noexcept { return chain_; }
    /// Samples of the current control block already used (32: the next sample ticks).
    std::size_t block_position() const noexcept { return position_; }

private:
    qtz_free_dsp::crush_chain::Chain chain_;  // audio thread (after the seeding in activate)
    std::size_t position_;                    // audio thread
};

static_assert(skeinframe::Engine<TallowinEngine>);

}  // namespace tallowin
