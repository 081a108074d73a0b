#include "crush_run.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "select.hpp"

// Every lane does what Prepared::crush does, operation for operation (IEEE single precision, no
// contraction), so the order of evaluation and every selection below mirror crush.cpp. Two
// short cuts are exact and are taken per run:
//  - a power with exponent 1 is skipped (std::pow(a, 1) == a for every non-negative float);
//  - with shape 1 a step's fraction becomes 1 from one half up, else 0, which is exactly what
//    (S - D) * 1 + D gives for every fraction in 0..1; with shape 0 the quantised value is w / L.

namespace qtz_free_dsp::detail {
namespace {

constexpr int W = 4;  // lanes
typedef float F __attribute__((vector_size(W * sizeof(float))));
typedef std::int32_t I __attribute__((vector_size(W * sizeof(float))));

inline F splat(float v) {
    F r;
    for (int i = 0; i < W; ++i) r[i] = v;
    return r;
}
inline I isplat(std::int32_t v) {
    I r;
    for (int i = 0; i < W; ++i) r[i] = v;
    return r;
}
inline F load(const float* p) {
    F r;
    std::memcpy(&r, p, sizeof r);
    return r;
}
inline void store(float* p, F v) { std::memcpy(p, &v, sizeof v); }
// Lane-wise m ? a : b for a comparison mask m.
inline F pick(I m, F a, F b) { return (F)((m & (I)a) | (~m & (I)b)); }
inline F floor_unit(F w) {  // exact for 0 <= w < 2^31: truncation is the floor there
    return __builtin_convertvector(__builtin_convertvector(w, I), F);
}
inline F pow_lanes(F v, float e) {
    F r;
    for (int i = 0; i < W; ++i) r[i] = std::pow(v[i], e);
    return r;
}

enum class Shape { None, Hard, Low, High };

// The block-constant part of a Prepared, in lane form.
struct Setup {
    Shape shape;
    F k;  // Low: shape + shape; High: (shape - 0.5) * 2
    F levels_floor, levels_ceil, fraction;
    bool fractional, symmetric, warp_in, warp_out;
    float gamma, inv_gamma;
};

Setup make_setup(const crush::Prepared& p) {
    Setup s{};
    if (p.shape == 0.0f) {
        s.shape = Shape::None;
    } else if (p.shape < 0.5f) {
        s.shape = Shape::Low;
        s.k = splat(p.shape + p.shape);
    } else if (p.shape == 1.0f) {
        s.shape = Shape::Hard;
    } else {
        s.shape = Shape::High;
        s.k = splat((p.shape - 0.5f) * 2.0f);
    }
    s.levels_floor = splat(p.levels_floor);
    s.levels_ceil = splat(p.levels_ceil);
    s.fraction = splat(p.fraction);
    s.fractional = !(p.fraction == 0.0f);
    s.symmetric = p.symmetric;
    s.gamma = p.gamma;
    s.inv_gamma = p.inv_gamma;
    s.warp_in = !(p.inv_gamma == 1.0f);
    s.warp_out = !(p.gamma == 1.0f);
    return s;
}

inline F quantise(const Setup& s, F v, F levels) {
    const F w = v * levels;
    if (s.shape == Shape::None) return w / levels;
    const F one = splat(1.0f), zero = splat(0.0f), half = splat(0.5f);
    const F a = floor_unit(w);
    F b = w - a;
    if (s.shape == Shape::Hard) {
        b = pick(b >= half, one, zero);
    } else {
        const F d = (splat(3.0f) - (b + b)) * (b * b);
        if (s.shape == Shape::Low) {
            b = b + (d - b) * s.k;
        } else {
            b = (pick(b >= half, one, zero) - d) * s.k + d;
        }
    }
    return (a + b) / levels;
}

inline F grid(const Setup& s, F v) {
    const F q = quantise(s, v, s.levels_floor);
    if (!s.fractional) return q;
    return q + s.fraction * (quantise(s, v, s.levels_ceil) - q);
}

// One lane group of samples x at gains g (already at least 0.000001). With a constant gain its
// reciprocal inv_g is given, so that s / g is a sign choice; otherwise it is divided here.
template <bool Constant>
inline F crush_lanes(const Setup& s, F x, F g, float inv_g) {
    const F one = splat(1.0f), zero = splat(0.0f);
    const I pos = x > zero;
    const I live = pos | (x < zero);
    const F sign = pick(pos, one, splat(-1.0f));
    const F mag = (F)((I)x & isplat(0x7fffffff));
    F a = mag * g;
    a = pick(a < one, a, one);
    const F h = s.warp_in ? pow_lanes(a, s.inv_gamma) : a;
    F m;
    if (s.symmetric) {
        m = grid(s, h);
    } else {
        const F u = (sign * h + one) * splat(0.5f);
        F q = grid(s, u);
        const F t = h / splat(0.05f);
        q = pick(h < splat(0.05f), q * t + (one - t) * u, q);
        m = ((q + q) - one) * sign;
    }
    m = pick(m > zero, m, zero);
    const F r = s.warp_out ? pow_lanes(m, s.gamma) : m;
    F sg;
    if constexpr (Constant) {
        sg = pick(pos, splat(inv_g), splat(-inv_g));
    } else {
        sg = sign / g;
    }
    return pick(live, sg * r, zero);
}

template <bool Constant>
void run(const crush::Prepared& p, const float* x, const float* gain, float constant_gain, float* y,
         std::size_t n) {
    const Setup s = make_setup(p);
    F g{};
    float inv_g = 0.0f;
    if constexpr (Constant) {
        const float gl = at_least(constant_gain, 0.000001f);
        g = splat(gl);
        inv_g = 1.0f / gl;
    }
    const F floor_gain = splat(0.000001f);
    auto lanes = [&](const float* xs, const float* gs) {
        F gv = g;
        if constexpr (!Constant) {
            gv = load(gs);
            gv = pick(gv > floor_gain, gv, floor_gain);
        }
        return crush_lanes<Constant>(s, load(xs), gv, inv_g);
    };
    std::size_t i = 0;
    for (; i + W <= n; i += W) store(y + i, lanes(x + i, Constant ? nullptr : gain + i));
    if (i < n) {
        const std::size_t rest = n - i;
        float xs[W] = {}, gs[W] = {}, ys[W];
        std::memcpy(xs, x + i, rest * sizeof(float));
        if constexpr (!Constant) std::memcpy(gs, gain + i, rest * sizeof(float));
        store(ys, lanes(xs, gs));
        std::memcpy(y + i, ys, rest * sizeof(float));
    }
}

}  // namespace

void crush_run(const crush::Prepared& p, const float* x, const float* gain, float* y, std::size_t n) noexcept {
    run<false>(p, x, gain, 0.0f, y, n);
}

void crush_run(const crush::Prepared& p, const float* x, float gain, float* y, std::size_t n) noexcept {
    run<true>(p, x, nullptr, gain, y, n);
}

}  // namespace qtz_free_dsp::detail
