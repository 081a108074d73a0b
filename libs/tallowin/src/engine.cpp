/*
 * Turns Tallowin's parameter values into crusher-chain settings and runs the chain over host
 * buffers on a 32-sample control grid. The constructor and reset both leave the block position at
 * BLOCK, so the next sample processed starts a block with a tick. process alternates ticks with
 * runs that never cross a block's end, and carries the position into the next call. set_param
 * converts each unit as default_settings does.
 */
#include "tallowin/engine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "skeinframe_base/numeric.hpp"
#include "skeinframe_base/units.hpp"
#include "tallowin/params.hpp"

namespace tallowin {

using qtz_free_dsp::crush_chain::BLOCK;
using qtz_free_dsp::crush_chain::Settings;
using qtz_free_dsp::crush_chain::StereoMode;
using skeinframe::units::db_to_gain;
using skeinframe::units::ms_to_seconds;
using skeinframe::units::percent_to_fraction;

namespace {

// A toggle's value as a flag.
bool on(float value) { return value >= 0.5f; }

// Stereo's value as a mode: the nearest whole position, 0 Mono, 1 Separate, any other Linked.
StereoMode stereo_mode(float value) {
    // Rounds to a whole number, saturating at the int32 limits: 0.4 is Mono, 1.6 is Linked, and a
    // negative or huge value also lands on Linked.
    const std::int32_t mode = skeinframe::num::round_saturate<std::int32_t>(value);
    return mode == 0 ? StereoMode::Mono : mode == 1 ? StereoMode::Separate : StereoMode::Linked;
}

float default_of(skeinframe::ParamIndex index) { return PARAMS[skeinframe::index_of(index)].default_value; }

// The chain's settings at the table's defaults, each converted as set_param converts it.
Settings default_settings() {
    // Each conversion must match set_param's, or a fresh engine would differ from one that is sent
    // every parameter at its default.
    return Settings{
        .gain = db_to_gain(default_of(param::GAIN)),
        .gamma_log = default_of(param::GAMMA),
        .bits = default_of(param::BIT_DEPTH),
        .smoothing = percent_to_fraction(default_of(param::SMOOTHING)),
        .mix = percent_to_fraction(default_of(param::MIX)),
        .decay = ms_to_seconds(default_of(param::DECAY)),
        .stereo = stereo_mode(default_of(param::STEREO)),
        .auto_gain = on(default_of(param::AUTO_GAIN)),
        .symmetric = on(default_of(param::CRUSH_MODE)),
        .range_detect = on(default_of(param::DETECT)),
    };
}

}  // namespace

TallowinEngine::TallowinEngine(float sample_rate) noexcept
    : chain_(sample_rate, default_settings()), position_(BLOCK) {}

void TallowinEngine::reset() noexcept {
    chain_.reset();
    position_ = BLOCK;
}

void TallowinEngine::set_param(skeinframe::ParamIndex index, float value) noexcept {
    // NaN and infinities are dropped before any conversion, so no case below sees them.
    if (!std::isfinite(value)) return;
    switch (index) {
        case param::GAIN: {
            // The converted factor is checked again, because a finite dB value can still give a
            // non-finite linear factor.
            const float linear = db_to_gain(value);
            if (std::isfinite(linear)) chain_.set_gain(linear);
            break;
        }
        case param::AUTO_GAIN: chain_.set_auto_gain(on(value)); break;
        case param::GAMMA: chain_.set_gamma_log(value); break;
        case param::BIT_DEPTH: chain_.set_bits(value); break;
        case param::SMOOTHING: chain_.set_smoothing(percent_to_fraction(value)); break;
        case param::CRUSH_MODE: chain_.set_symmetric(on(value)); break;
        case param::MIX: chain_.set_mix(percent_to_fraction(value)); break;
        case param::STEREO: chain_.set_stereo(stereo_mode(value)); break;
        case param::DECAY: chain_.set_decay(ms_to_seconds(value)); break;
        case param::DETECT: chain_.set_range_detect(on(value)); break;
        default: break;
    }
}

void TallowinEngine::process(skeinframe::EngineChannels channels) noexcept {
    if (channels.empty()) return;
    // Only the shortest channel's length is processed, so no channel is read past its end.
    std::size_t frames = channels[0].size();
    for (const auto& c : channels) frames = std::min(frames, c.size());
    const bool pair = channels.size() >= 2;
    std::size_t done = 0;
    while (done < frames) {
        // The position carries over between calls: a call that ends 5 samples into a block resumes
        // at 5, and the next tick comes 27 samples later.
        if (position_ >= BLOCK) {
            chain_.tick();
            position_ = 0;
        }
        if (chain_.steady()) {
            // Nothing changes within one call, so every further tick of this call would leave the
            // chain as it is: the rest runs at once and the block position moves on as if ticked.
            const std::size_t rest = frames - done;
            if (pair) {
                chain_.run_two_steady(channels[0].subspan(done), channels[1].subspan(done), rest);
            } else {
                chain_.run_one_steady(channels[0].subspan(done), rest);
            }
            // The -1 and +1 keep the result in 1..32, never 0. From position 0 with 70 frames
            // left, (0+69)%32+1 = 6; with exactly 32 left, the result is 32, so the next call
            // ticks first.
            position_ = (position_ + rest - 1) % BLOCK + 1;
            return;
        }
        // A run stops at the block's end: at position 20 with 100 frames left, 12 frames run and
        // then the loop ticks.
        const std::size_t n = std::min(frames - done, BLOCK - position_);
        if (pair) {
            chain_.run_two(channels[0].subspan(done, n), channels[1].subspan(done, n), n, position_);
        } else {
            chain_.run_one(channels[0].subspan(done, n), n, position_);
        }
        position_ += n;
        done += n;
    }
}

}  // namespace tallowin
