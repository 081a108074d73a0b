#include "qtz_free_dsp/crush_chain.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "crush_run.hpp"
#include "select.hpp"

namespace qtz_free_dsp::crush_chain {

using detail::at_least;
using detail::crush_run;
using detail::larger;
using detail::smaller;

namespace {

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();

// 10 ms as 10 × 0.001 in single precision.
constexpr float SMOOTHING_TIME = 0.010000001f;
static_assert(SMOOTHING_TIME == 10.0f * 0.001f);

float release_for(float sample_rate, float seconds) {
    return std::pow(0.1f, 1.0f / at_least(sample_rate * seconds, 1.0f));
}

void step(Smoothed& v) {
    const float next = (v.target - v.current) * v.coefficient + v.current;
    v.current = std::fabs(v.target - next) < 0.000001f ? v.target : next;
}

// ---- level detectors (a sample that is not finite leaves a detector only decaying) ----

// Updates a Peak follower with v and answers the gain it gives.
float peak_gain(PeakFollower& f, float v) {
    const float level = std::fabs(v);
    if (f.envelope < level && level < INFINITE) {
        f.envelope = (1.0f - f.attack) * level + f.attack * f.envelope;
    } else {
        f.envelope = f.release * f.envelope;
    }
    return 1.0f / at_least(f.envelope, 0.005f);
}

// Moves both bounds towards their centre by one release step.
void range_decay(RangeFollower& f) {
    const float c = (f.upper + f.lower) * 0.5f;
    f.upper = (f.upper - c) * f.release + c;
    f.lower = (f.lower - c) * f.release + c;
}

// Widens the bounds to take in v.
void range_take(RangeFollower& f, float v) {
    if (!std::isfinite(v)) return;  // as a NaN, which the larger / smaller choice passes over
    f.upper = larger(v, f.upper);
    f.lower = smaller(v, f.lower);
}

// The centre and gain that the bounds give.
void range_out(const RangeFollower& f, float& centre, float& gain) {
    centre = (f.upper + f.lower) * 0.5f;
    const float half = (f.upper - f.lower) * 0.5f;
    gain = 1.0f / at_least(half, 0.005f);
}

// ---- ramps and mixing ----

// out[i] = the ramp's value at block sample offset + i + 1.
void ramp_values(const Ramp& r, std::size_t offset, std::size_t n, float* out) {
    for (std::size_t i = 0; i < n; ++i) out[i] = r.start + r.step * static_cast<float>(offset + i + 1);
}

// io[i] = io[i] × (1 - mix_k) + wet[i] × mix_k, the dry sample in io mixed with its crushed one.
void mix_into(const Ramp& r, std::size_t offset, std::size_t n, float* io, const float* wet) {
    if (r.step == 0.0f) {
        // mix_k is then start exactly.
        const float w = r.start, d = 1.0f - r.start;
        for (std::size_t i = 0; i < n; ++i) io[i] = io[i] * d + wet[i] * w;
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const float w = r.start + r.step * static_cast<float>(offset + i + 1);
        io[i] = io[i] * (1.0f - w) + wet[i] * w;
    }
}

// wet[i] = crush(x[i], gain_k) under the gain ramp; gains is scratch.
void crush_ramped(const crush::Prepared& p, const Ramp& r, std::size_t offset, std::size_t n, const float* x,
                  float* wet, float* gains) {
    if (r.step == 0.0f) {
        crush_run(p, x, r.start, wet, n);  // gain_k is then start exactly
    } else {
        ramp_values(r, offset, n, gains);
        crush_run(p, x, gains, wet, n);
    }
}

// Range: wet[i] = crush(x[i] - centre[i], gain[i]) + centre[i]; x and wet may be the same.
void crush_centred(const crush::Prepared& p, std::size_t n, const float* x, const float* centre,
                   const float* gain, float* wet) {
    for (std::size_t i = 0; i < n; ++i) wet[i] = x[i] - centre[i];
    crush_run(p, wet, gain, wet, n);
    for (std::size_t i = 0; i < n; ++i) wet[i] = wet[i] + centre[i];
}

}  // namespace

Chain::Chain(float sample_rate) noexcept {
    const float attack = std::exp(-1.0f / at_least(0.0005f * sample_rate, FLT_MIN));
    const float release = release_for(sample_rate, 0.115f);
    const float c = 1.0f - std::exp(-1.0f / at_least(sample_rate * 0.03125f * SMOOTHING_TIME, 1.0f));
    for (Detectors& d : s_.detectors) {
        d.peak = PeakFollower{attack, release, 0.0f};
        d.range = RangeFollower{0.0f, 0.0f, release};
    }
    s_.gain_ramp = Ramp{};
    s_.mix_ramp = Ramp{};
    s_.sample_rate = sample_rate;
    s_.gain = Smoothed{1.0f, 1.0f, c};
    s_.gamma_log = Smoothed{0.0f, 0.0f, c};
    s_.bits = Smoothed{4.0f, 4.0f, c};
    s_.smoothing = Smoothed{0.0f, 0.0f, c};
    s_.mix = Smoothed{1.0f, 1.0f, c};
    s_.decay_target = 0.115f;
    s_.applied_decay = 0.115f;
    s_.prepared = crush::Prepared{};
}

void Chain::tick() noexcept {
    const float gain_before = s_.gain.current;
    const float mix_before = s_.mix.current;
    step(s_.gamma_log);
    step(s_.bits);
    step(s_.smoothing);
    step(s_.gain);
    step(s_.mix);

    s_.prepared.set_gamma(std::pow(10.0f, s_.gamma_log.current));
    s_.prepared.set_bits(s_.bits.current);
    s_.prepared.set_smoothing(s_.smoothing.current);
    s_.prepared.symmetric = s_.symmetric;

    s_.gain_ramp = Ramp{gain_before, (s_.gain.current - gain_before) * 0.03125f};
    s_.mix_ramp = Ramp{mix_before, (s_.mix.current - mix_before) * 0.03125f};

    if (!(s_.decay_target == s_.applied_decay)) {  // also when either is NaN
        const float release = release_for(s_.sample_rate, s_.decay_target);
        for (Detectors& d : s_.detectors) {
            d.peak.release = release;
            d.range.release = release;
        }
        s_.applied_decay = s_.decay_target;
    }
}

void Chain::reset() noexcept {
    for (Smoothed* v : {&s_.gain, &s_.gamma_log, &s_.bits, &s_.smoothing, &s_.mix}) v->current = v->target;
    for (Detectors& d : s_.detectors) {
        d.peak.envelope = 0.0f;
        d.range.upper = 0.0f;
        d.range.lower = 0.0f;
    }
    s_.applied_decay = NOT_A_NUMBER;
}

void Chain::run_one(std::span<float> buffer, std::size_t n, std::size_t offset) noexcept {
    if (offset >= BLOCK) return;
    n = std::min({n, buffer.size(), BLOCK - offset});
    if (n == 0) return;
    float* x = buffer.data();
    const crush::Prepared& p = s_.prepared;
    alignas(32) float wet[BLOCK], gain[BLOCK], centre[BLOCK];

    if (!s_.auto_gain) {
        crush_ramped(p, s_.gain_ramp, offset, n, x, wet, gain);
    } else if (!s_.range_detect) {
        PeakFollower& f = s_.detectors[0].peak;
        for (std::size_t i = 0; i < n; ++i) gain[i] = peak_gain(f, x[i]);
        crush_run(p, x, gain, wet, n);
    } else {
        RangeFollower& f = s_.detectors[0].range;
        for (std::size_t i = 0; i < n; ++i) {
            range_decay(f);
            range_take(f, x[i]);
            range_out(f, centre[i], gain[i]);
        }
        crush_centred(p, n, x, centre, gain, wet);
    }
    mix_into(s_.mix_ramp, offset, n, x, wet);
}

void Chain::run_two(std::span<float> left, std::span<float> right, std::size_t n, std::size_t offset) noexcept {
    if (offset >= BLOCK) return;
    n = std::min({n, left.size(), right.size(), BLOCK - offset});
    if (n == 0) return;
    float* l = left.data();
    float* r = right.data();
    const crush::Prepared& p = s_.prepared;
    alignas(32) float wet_l[BLOCK], wet_r[BLOCK], gain_l[BLOCK], gain_r[BLOCK], centre_l[BLOCK], centre_r[BLOCK];

    if (s_.stereo == StereoMode::Mono) {
        float* m = wet_r;  // the mono input; its crushed form goes to wet_l
        for (std::size_t i = 0; i < n; ++i) m[i] = (l[i] + r[i]) * 0.5f;
        if (!s_.auto_gain) {
            crush_ramped(p, s_.gain_ramp, offset, n, m, wet_l, gain_l);
        } else if (!s_.range_detect) {
            PeakFollower& f = s_.detectors[0].peak;
            for (std::size_t i = 0; i < n; ++i) gain_l[i] = peak_gain(f, m[i]);
            crush_run(p, m, gain_l, wet_l, n);
        } else {
            RangeFollower& f = s_.detectors[0].range;
            for (std::size_t i = 0; i < n; ++i) {
                range_decay(f);
                range_take(f, m[i]);
                range_out(f, centre_l[i], gain_l[i]);
            }
            crush_centred(p, n, m, centre_l, gain_l, wet_l);
        }
        mix_into(s_.mix_ramp, offset, n, l, wet_l);
        mix_into(s_.mix_ramp, offset, n, r, wet_l);
        return;
    }

    const bool separate = s_.stereo == StereoMode::Separate;
    if (!s_.auto_gain) {
        if (s_.gain_ramp.step == 0.0f) {
            crush_run(p, l, s_.gain_ramp.start, wet_l, n);
            crush_run(p, r, s_.gain_ramp.start, wet_r, n);
        } else {
            ramp_values(s_.gain_ramp, offset, n, gain_l);
            crush_run(p, l, gain_l, wet_l, n);
            crush_run(p, r, gain_l, wet_r, n);
        }
    } else if (!s_.range_detect) {
        if (separate) {
            PeakFollower& fl = s_.detectors[0].peak;
            PeakFollower& fr = s_.detectors[1].peak;
            for (std::size_t i = 0; i < n; ++i) {
                gain_l[i] = peak_gain(fl, l[i]);
                gain_r[i] = peak_gain(fr, r[i]);
            }
            crush_run(p, l, gain_l, wet_l, n);
            crush_run(p, r, gain_r, wet_r, n);
        } else {
            PeakFollower& f = s_.detectors[0].peak;
            for (std::size_t i = 0; i < n; ++i) gain_l[i] = peak_gain(f, (l[i] + r[i]) * 0.5f);
            crush_run(p, l, gain_l, wet_l, n);
            crush_run(p, r, gain_l, wet_r, n);
        }
    } else {
        if (separate) {
            RangeFollower& fl = s_.detectors[0].range;
            RangeFollower& fr = s_.detectors[1].range;
            for (std::size_t i = 0; i < n; ++i) {
                range_decay(fl);
                range_take(fl, l[i]);
                range_out(fl, centre_l[i], gain_l[i]);
                range_decay(fr);
                range_take(fr, r[i]);
                range_out(fr, centre_r[i], gain_r[i]);
            }
            crush_centred(p, n, l, centre_l, gain_l, wet_l);
            crush_centred(p, n, r, centre_r, gain_r, wet_r);
        } else {
            RangeFollower& f = s_.detectors[0].range;
            for (std::size_t i = 0; i < n; ++i) {
                range_decay(f);
                range_take(f, l[i]);
                range_take(f, r[i]);
                range_out(f, centre_l[i], gain_l[i]);
            }
            crush_centred(p, n, l, centre_l, gain_l, wet_l);
            crush_centred(p, n, r, centre_l, gain_l, wet_r);
        }
    }
    mix_into(s_.mix_ramp, offset, n, l, wet_l);
    mix_into(s_.mix_ramp, offset, n, r, wet_r);
}

}  // namespace qtz_free_dsp::crush_chain
