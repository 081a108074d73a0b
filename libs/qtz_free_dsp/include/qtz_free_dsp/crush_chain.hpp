#pragma once
// The crusher chain: the quantiser under parameters smoothed at control rate, with a fixed
// input gain or an automatic gain from a Peak or Range level detector, a dry/wet mix and three
// ways of treating two channels.
//
// Once per 32-sample control block `tick` moves the smoothed parameters a step towards their
// targets, prepares the quantiser and sets up the gain and mix ramps for the block's samples;
// `run_one` / `run_two` then process up to the rest of the block. The caller keeps the block
// position. All state has a fixed size: nothing is allocated, nothing is locked.

#include <cstddef>
#include <cstdint>
#include <span>

#include "qtz_free_dsp/crush.hpp"

namespace qtz_free_dsp::crush_chain {

/// Samples in one control block: the chain ticks once per block.
inline constexpr std::size_t BLOCK = 32;

/// How two channels are treated: mixed to one, detected separately, or detected together.
enum class StereoMode : std::uint8_t { Mono = 0, Separate = 1, Linked = 2 };

/// A full set of the chain's targets and flags, in the chain's own units: what a chain starts from.
struct Settings {
    float gain;       ///< linear input gain
    float gamma_log;  ///< base-10 logarithm of γ
    float bits;       ///< bit depth
    float smoothing;  ///< 0..1
    float mix;        ///< wet share 0..1
    float decay;      ///< detector release time in seconds
    StereoMode stereo;
    bool auto_gain;
    bool symmetric;
    bool range_detect;  ///< Range detector (true) or Peak (false)
};

/// A parameter smoothed at control rate: each tick moves `current` a step towards `target`.
struct Smoothed {
    float current;
    float target;
    float coefficient;  ///< share of the remaining distance covered per tick
};

/// A linear ramp over one control block: the block's sample k (1..32) uses start + step × k.
struct Ramp {
    float start = 1.0f;
    float step = 0.0f;
};

/// Follows the rectified level: a fast attack, then a release towards 0.
struct PeakFollower {
    float attack;
    float release;
    float envelope = 0.0f;
};

/// Follows the signal's upper and lower bounds, both decaying towards their centre.
struct RangeFollower {
    float upper = 0.0f;
    float lower = 0.0f;
    float release;
};

/// The level detectors of one channel.
struct Detectors {
    PeakFollower peak;
    RangeFollower range;
};

/// Everything the chain holds, readable for inspection.
struct ChainState {
    Detectors detectors[2];    ///< channel 0 and channel 1 (the latter used only in Separate mode)
    Ramp gain_ramp;            ///< linear gain over the current block
    Ramp mix_ramp;             ///< wet share over the current block
    float sample_rate;         ///< Hz
    Smoothed gain;             ///< linear input gain
    Smoothed gamma_log;        ///< base-10 logarithm of γ
    Smoothed bits;             ///< bit depth
    Smoothed smoothing;        ///< 0..1
    Smoothed mix;              ///< wet share 0..1
    float decay_target;        ///< detector release time in seconds, as last set
    float applied_decay;       ///< the release time the coefficients were made for (NaN: remake them)
    crush::Prepared prepared;  ///< the quantiser, rewritten by every tick
    StereoMode stereo;
    bool auto_gain;
    bool symmetric;
    bool range_detect;  ///< Range detector (true) or Peak (false)
};

/// The crusher chain over one or two channels.
class Chain {
public:
    /// A chain for a sample rate in Hz, settled at `start`: every smoothed value at its target,
    /// the ramps flat at the gain and the mix, the quantiser and the release made for those
    /// values, the detectors empty.
    Chain(float sample_rate, const Settings& start) noexcept;

    /// Starts a control block: smooths the parameters, prepares the quantiser, sets the ramps.
    void tick() noexcept;
    /// Jumps the smoothed values to their targets and empties the detectors; targets stay.
    void reset() noexcept;

    /// Processes min(n, buffer length) samples in place, from block position `offset`.
    void run_one(std::span<float> buffer, std::size_t n, std::size_t offset) noexcept;
    /// Processes min(n, the shorter length) frames of a channel pair in place, from `offset`.
    void run_two(std::span<float> left, std::span<float> right, std::size_t n, std::size_t offset) noexcept;

    /// Whether a tick now would change nothing: every smoothed value at its target, flat ramps at
    /// those values, the quantiser built from them and the release coefficients up to date.
    bool steady() const noexcept;
    /// While steady, the ticks between control blocks change nothing, so any number of samples
    /// can run at once: these process min(n, length) samples as run_one / run_two over
    /// consecutive blocks would, ticks included. Call them only while `steady()`.
    void run_one_steady(std::span<float> buffer, std::size_t n) noexcept;
    void run_two_steady(std::span<float> left, std::span<float> right, std::size_t n) noexcept;

    /// Targets, approached by the following ticks.
    void set_gain(float linear) noexcept { s_.gain.target = linear; }
    void set_gamma_log(float value) noexcept { s_.gamma_log.target = value; }
    void set_bits(float bits) noexcept { s_.bits.target = bits; }
    void set_smoothing(float amount) noexcept { s_.smoothing.target = amount; }
    void set_mix(float wet) noexcept { s_.mix.target = wet; }
    /// The detectors' release time in seconds, taken up at the next tick.
    void set_decay(float seconds) noexcept { s_.decay_target = seconds; }
    /// Flags, acting from the next sample on (the grid from the next tick).
    void set_stereo(StereoMode mode) noexcept { s_.stereo = mode; }
    void set_auto_gain(bool on) noexcept { s_.auto_gain = on; }
    void set_symmetric(bool on) noexcept { s_.symmetric = on; }
    void set_range_detect(bool on) noexcept { s_.range_detect = on; }

    /// The chain's state, for inspection.
    const ChainState& state() const noexcept { return s_; }

private:
    void prepare() noexcept;
    void run_mono(float* x, std::size_t n, std::size_t offset) noexcept;
    void run_pair(float* left, float* right, std::size_t n, std::size_t offset) noexcept;

    ChainState s_;
    bool prepared_current_ = false;  // the quantiser was built from the smoothed values as they are
};

}  // namespace qtz_free_dsp::crush_chain
