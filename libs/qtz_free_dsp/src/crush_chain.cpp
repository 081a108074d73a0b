#include "qtz_free_dsp/crush_chain.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "crush_run.hpp"
#include "select.hpp"
#include "skeinframe_base/units.hpp"

namespace qtz_free_dsp::crush_chain {

using detail::at_least;
using detail::crush_mix;
using detail::CrushJob;
namespace units = skeinframe::units;

namespace {

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();

// 10 ms, 0.010000001 s in single precision.
constexpr float SMOOTHING_TIME = units::ms_to_seconds(10.0f);
static_assert(SMOOTHING_TIME == 0.010000001f);

float release_for(float sample_rate, float seconds) {
    return std::pow(0.1f, 1.0f / at_least(sample_rate * seconds, 1.0f));
}

// One smoothing step. The value lands on its target once within 0.000001 of it, or once a step
// no longer moves it: near a target above 2 a step can fall below half the spacing of floats
// while still more than 0.000001 away, and the value would stall short of it for good.
void step(Smoothed& v) {
    const float next = (v.target - v.current) * v.coefficient + v.current;
    v.current = (std::fabs(v.target - next) < 0.000001f || next == v.current) ? v.target : next;
}

// ---- level detectors (a sample that is not finite leaves a detector only decaying) ----

// Updates a Peak follower with v and answers the gain it gives. Written as selections, not
// branches: the level's rise and fall follow the signal.
float peak_gain(PeakFollower& f, float v) {
    const float level = std::fabs(v);
    const bool rise = (f.envelope < level) & (level < INFINITE);
    const float attacked = (1.0f - f.attack) * level + f.attack * f.envelope;
    const float released = f.release * f.envelope;
    f.envelope = rise ? attacked : released;
    return 1.0f / at_least(f.envelope, 0.005f);
}

// Moves both bounds towards their centre by one release step.
void range_decay(RangeFollower& f) {
    const float c = (f.upper + f.lower) * 0.5f;
    f.upper = (f.upper - c) * f.release + c;
    f.lower = (f.lower - c) * f.release + c;
}

// Widens the bounds to take in v: upper = the larger of v and upper, lower = the smaller (v on a
// tie, and v when the bound is not a number).
void range_take(RangeFollower& f, float v) {
    if (!std::isfinite(v)) return;  // as a NaN would be: passed over
    f.upper = f.upper > v ? f.upper : v;
    f.lower = f.lower < v ? f.lower : v;
}

// The centre and gain that the bounds give.
void range_out(const RangeFollower& f, float& centre, float& gain) {
    centre = (f.upper + f.lower) * 0.5f;
    const float half = (f.upper - f.lower) * 0.5f;
    gain = 1.0f / at_least(half, 0.005f);
}

// ---- one stretch of a control block ----

// out[i] = the ramp's value at block sample offset + i + 1.
void ramp_values(const Ramp& r, std::size_t offset, std::size_t n, float* out) {
    for (std::size_t i = 0; i < n; ++i) out[i] = r.start + r.step * static_cast<float>(offset + i + 1);
}

// The most samples one stretch takes (a control block, or a piece of a steady run).
constexpr std::size_t STRETCH = 64;

// The gains and centres that a stretch of one detector input gives (or the gain ramp's gains).
struct Levels {
    alignas(32) float gain[STRETCH];
    alignas(32) float centre[STRETCH];
};

// A job over n samples from block position `offset`, mixed under the mix ramp.
CrushJob job_for(const Ramp& mix, std::size_t offset, std::size_t n) {
    CrushJob job;
    job.mix_start = mix.start;
    job.mix_step = mix.step;
    job.k0 = offset + 1;
    job.n = n;
    return job;
}

// Fixed gain: the ramp's value per sample, or one value when the ramp is flat (start + 0 × k is start).
void fixed_gain(CrushJob& job, const Ramp& gain, std::size_t offset, Levels& levels) {
    if (gain.step == 0.0f) {
        job.gain_value = gain.start;
    } else {
        ramp_values(gain, offset, job.n, levels.gain);
        job.gain = levels.gain;
    }
}

// Peak detection over inputs v: one gain per sample.
void peak_levels(PeakFollower& follower, const float* v, std::size_t n, CrushJob& job, Levels& levels) {
    PeakFollower f = follower;  // a local copy stays in registers
    for (std::size_t i = 0; i < n; ++i) levels.gain[i] = peak_gain(f, v[i]);
    follower = f;
    job.gain = levels.gain;
}

// Range detection over inputs v (and w, when given, folded in after v: the Linked pair). Each
// sample's bounds wait on the last's, so the loop's speed is that chain's length: the bounds stay
// two plain scalars (packing them into one vector puts shuffles into the chain).
[[gnu::optimize("no-tree-slp-vectorize")]] void range_levels(RangeFollower& follower, const float* v, const float* w,
                                                             std::size_t n, CrushJob& job, Levels& levels) {
    RangeFollower f = follower;
    for (std::size_t i = 0; i < n; ++i) {
        range_decay(f);
        range_take(f, v[i]);
        if (w) range_take(f, w[i]);
        range_out(f, levels.centre[i], levels.gain[i]);
    }
    follower = f;
    job.gain = levels.gain;
    job.centre = levels.centre;
}

}  // namespace

Chain::Chain(float sample_rate, const Settings& start) noexcept {
    const float attack = std::exp(-1.0f / at_least(0.0005f * sample_rate, FLT_MIN));
    const float release = release_for(sample_rate, start.decay);
    const float c = 1.0f - std::exp(-1.0f / at_least(sample_rate * 0.03125f * SMOOTHING_TIME, 1.0f));
    for (Detectors& d : s_.detectors) {
        d.peak = PeakFollower{attack, release, 0.0f};
        d.range = RangeFollower{0.0f, 0.0f, release};
    }
    s_.gain_ramp = Ramp{start.gain, 0.0f};
    s_.mix_ramp = Ramp{start.mix, 0.0f};
    s_.sample_rate = sample_rate;
    s_.gain = Smoothed{start.gain, start.gain, c};
    s_.gamma_log = Smoothed{start.gamma_log, start.gamma_log, c};
    s_.bits = Smoothed{start.bits, start.bits, c};
    s_.smoothing = Smoothed{start.smoothing, start.smoothing, c};
    s_.mix = Smoothed{start.mix, start.mix, c};
    s_.decay_target = start.decay;
    s_.applied_decay = start.decay;
    s_.stereo = start.stereo;
    s_.auto_gain = start.auto_gain;
    s_.symmetric = start.symmetric;
    s_.range_detect = start.range_detect;
    prepare();
}

// The quantiser from the smoothed values as they are.
void Chain::prepare() noexcept {
    s_.prepared.set_gamma(units::power_of_ten(s_.gamma_log.current));
    s_.prepared.set_bits(s_.bits.current);
    s_.prepared.set_smoothing(s_.smoothing.current);
    s_.prepared.symmetric = s_.symmetric;
}

void Chain::tick() noexcept {
    const float gain_before = s_.gain.current;
    const float mix_before = s_.mix.current;
    step(s_.gamma_log);
    step(s_.bits);
    step(s_.smoothing);
    step(s_.gain);
    step(s_.mix);

    prepare();
    prepared_current_ = true;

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
    prepared_current_ = false;
}

bool Chain::steady() const noexcept {
    const auto settled = [](const Smoothed& v) { return v.current == v.target; };
    const auto flat_at = [](const Ramp& r, float value) { return r.step == 0.0f && r.start == value; };
    return prepared_current_ && settled(s_.gain) && settled(s_.gamma_log) && settled(s_.bits) &&
           settled(s_.smoothing) && settled(s_.mix) && flat_at(s_.gain_ramp, s_.gain.current) &&
           flat_at(s_.mix_ramp, s_.mix.current) && s_.applied_decay == s_.decay_target &&
           s_.prepared.symmetric == s_.symmetric;
}

void Chain::run_one(std::span<float> buffer, std::size_t n, std::size_t offset) noexcept {
    if (offset >= BLOCK) return;
    run_mono(buffer.data(), std::min({n, buffer.size(), BLOCK - offset}), offset);
}

void Chain::run_two(std::span<float> left, std::span<float> right, std::size_t n, std::size_t offset) noexcept {
    if (offset >= BLOCK) return;
    run_pair(left.data(), right.data(), std::min({n, left.size(), right.size(), BLOCK - offset}), offset);
}

// Flat ramps make every block position alike, so a steady run takes stretches from position 0.
void Chain::run_one_steady(std::span<float> buffer, std::size_t n) noexcept {
    n = std::min(n, buffer.size());
    for (std::size_t done = 0; done < n; done += STRETCH) {
        run_mono(buffer.data() + done, std::min(STRETCH, n - done), 0);
    }
}

void Chain::run_two_steady(std::span<float> left, std::span<float> right, std::size_t n) noexcept {
    n = std::min({n, left.size(), right.size()});
    if (!s_.auto_gain && s_.stereo != StereoMode::Mono) {
        // A flat fixed gain needs no per-sample lists: each side is one run.
        CrushJob job = job_for(s_.mix_ramp, 0, n);
        job.gain_value = s_.gain_ramp.start;
        for (float* side : {left.data(), right.data()}) {
            job.x = job.out[0] = side;
            crush_mix(s_.prepared, job);
        }
        return;
    }
    for (std::size_t done = 0; done < n; done += STRETCH) {
        run_pair(left.data() + done, right.data() + done, std::min(STRETCH, n - done), 0);
    }
}

void Chain::run_mono(float* x, std::size_t n, std::size_t offset) noexcept {
    if (n == 0) return;
    Levels levels;
    CrushJob job = job_for(s_.mix_ramp, offset, n);
    job.x = x;
    job.out[0] = x;
    if (!s_.auto_gain) {
        fixed_gain(job, s_.gain_ramp, offset, levels);
    } else if (!s_.range_detect) {
        peak_levels(s_.detectors[0].peak, x, n, job, levels);
    } else {
        range_levels(s_.detectors[0].range, x, nullptr, n, job, levels);
    }
    crush_mix(s_.prepared, job);
}

void Chain::run_pair(float* l, float* r, std::size_t n, std::size_t offset) noexcept {
    if (n == 0) return;
    if (s_.stereo == StereoMode::Mono) {
        // One crush of the mono mix, mixed into each side with its own dry sample.
        alignas(32) float m[STRETCH];
        for (std::size_t i = 0; i < n; ++i) m[i] = (l[i] + r[i]) * 0.5f;
        Levels levels;
        CrushJob job = job_for(s_.mix_ramp, offset, n);
        job.x = m;
        job.out[0] = l;
        job.out[1] = r;
        if (!s_.auto_gain) {
            fixed_gain(job, s_.gain_ramp, offset, levels);
        } else if (!s_.range_detect) {
            peak_levels(s_.detectors[0].peak, m, n, job, levels);
        } else {
            range_levels(s_.detectors[0].range, m, nullptr, n, job, levels);
        }
        crush_mix(s_.prepared, job);
        return;
    }

    const bool separate = s_.stereo == StereoMode::Separate;  // any other mode value is Linked
    Levels levels_l, levels_r;
    CrushJob job_l = job_for(s_.mix_ramp, offset, n), job_r = job_l;
    job_l.x = job_l.out[0] = l;
    job_r.x = job_r.out[0] = r;
    if (!s_.auto_gain) {
        fixed_gain(job_l, s_.gain_ramp, offset, levels_l);
        job_r.gain_value = job_l.gain_value;
        job_r.gain = job_l.gain;
    } else if (!s_.range_detect) {
        if (separate) {
            peak_levels(s_.detectors[0].peak, l, n, job_l, levels_l);
            peak_levels(s_.detectors[1].peak, r, n, job_r, levels_r);
        } else {
            alignas(32) float m[STRETCH];
            for (std::size_t i = 0; i < n; ++i) m[i] = (l[i] + r[i]) * 0.5f;
            peak_levels(s_.detectors[0].peak, m, n, job_l, levels_l);
            job_r.gain = job_l.gain;
        }
    } else {
        if (separate) {
            range_levels(s_.detectors[0].range, l, nullptr, n, job_l, levels_l);
            range_levels(s_.detectors[1].range, r, nullptr, n, job_r, levels_r);
        } else {
            range_levels(s_.detectors[0].range, l, r, n, job_l, levels_l);
            job_r.gain = job_l.gain;
            job_r.centre = job_l.centre;
        }
    }
    crush_mix(s_.prepared, job_l);
    crush_mix(s_.prepared, job_r);
}

}  // namespace qtz_free_dsp::crush_chain
