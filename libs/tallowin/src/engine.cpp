#include "tallowin/engine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "skeinframe_base/numeric.hpp"
#include "skeinframe_base/units.hpp"
#include "tallowin/params.hpp"

namespace tallowin {

using qtz_free_dsp::crush_chain::BLOCK;
using qtz_free_dsp::crush_chain::StereoMode;
using skeinframe::units::db_to_gain;
using skeinframe::units::ms_to_seconds;
using skeinframe::units::percent_to_fraction;

TallowinEngine::TallowinEngine(float sample_rate) noexcept : chain_(sample_rate), position_(BLOCK) {}

void TallowinEngine::reset() noexcept {
    chain_.reset();
    position_ = BLOCK;
}

void TallowinEngine::set_param(skeinframe::ParamIndex index, float value) noexcept {
    if (!std::isfinite(value)) return;
    switch (index) {
        case param::GAIN: {
            const float linear = db_to_gain(value);
            if (std::isfinite(linear)) chain_.set_gain(linear);
            break;
        }
        case param::AUTO_GAIN: chain_.set_auto_gain(value >= 0.5f); break;
        case param::GAMMA: chain_.set_gamma_log(value); break;
        case param::BIT_DEPTH: chain_.set_bits(value); break;
        case param::SMOOTHING: chain_.set_smoothing(percent_to_fraction(value)); break;
        case param::CRUSH_MODE: chain_.set_symmetric(value >= 0.5f); break;
        case param::MIX: chain_.set_mix(percent_to_fraction(value)); break;
        case param::STEREO: {
            const std::int32_t mode = skeinframe::num::round_saturate<std::int32_t>(value);
            chain_.set_stereo(mode == 0 ? StereoMode::Mono : mode == 1 ? StereoMode::Separate : StereoMode::Linked);
            break;
        }
        case param::DECAY: chain_.set_decay(ms_to_seconds(value)); break;
        case param::DETECT: chain_.set_range_detect(value >= 0.5f); break;
        default: break;
    }
}

void TallowinEngine::process(skeinframe::EngineChannels channels) noexcept {
    if (channels.empty()) return;
    std::size_t frames = channels[0].size();
    for (const auto& c : channels) frames = std::min(frames, c.size());
    const bool pair = channels.size() >= 2;
    std::size_t done = 0;
    while (done < frames) {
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
            position_ = (position_ + rest - 1) % BLOCK + 1;
            return;
        }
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
