#include "crush_run.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <immintrin.h>

#include "power.hpp"
#include "select.hpp"

// Every lane does what Prepared::crush does, operation for operation (IEEE single precision, no
// contraction), so the order of evaluation and every selection below mirror crush.cpp. Two
// short cuts are exact and are taken per run:
//  - a power with exponent 1 is skipped (power(a, 1) == a for every float);
//  - with shape 1 a step's fraction becomes 1 from one half up, else 0, which is exactly what
//    (S - D) * 1 + D gives for every fraction in 0..1; with shape 0 the quantised value is w / L.

namespace qtz_free_dsp::detail {

namespace lanes4 {
constexpr int W = 4;
template <class M>
inline int sign_mask(M m) {
    return _mm_movemask_ps((__m128)m);
}
// v > lo ? v : lo and v < hi ? v : hi, lane by lane, as one instruction each.
template <class D>
inline D at_least_d(D v, double lo) {
    return (D)_mm_max_pd((__m128d)v, _mm_set1_pd(lo));
}
template <class D>
inline D at_most_d(D v, double hi) {
    return (D)_mm_min_pd((__m128d)v, _mm_set1_pd(hi));
}
#include "crush_lanes.inc"
}  // namespace lanes4

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QTZ_CRUSH_WIDE 1
#pragma GCC push_options
#pragma GCC target("avx2")
namespace lanes8 {
constexpr int W = 8;
template <class M>
inline int sign_mask(M m) {
    return _mm256_movemask_ps((__m256)m);
}
template <class D>
inline D at_least_d(D v, double lo) {
    return (D)_mm256_max_pd((__m256d)v, _mm256_set1_pd(lo));
}
template <class D>
inline D at_most_d(D v, double hi) {
    return (D)_mm256_min_pd((__m256d)v, _mm256_set1_pd(hi));
}
#include "crush_lanes.inc"
}  // namespace lanes8
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512bw,avx512vl")
namespace lanes16 {
constexpr int W = 16;
template <class M>
inline int sign_mask(M m) {
    return _mm512_movepi32_mask((__m512i)m);
}
// The zero-masked forms: the plain ones start from an undefined register, which GCC 12 takes for
// an uninitialised read.
template <class D>
inline D at_least_d(D v, double lo) {
    return (D)_mm512_maskz_max_pd(0xff, (__m512d)v, _mm512_set1_pd(lo));
}
template <class D>
inline D at_most_d(D v, double hi) {
    return (D)_mm512_maskz_min_pd(0xff, (__m512d)v, _mm512_set1_pd(hi));
}
#include "crush_lanes.inc"
}  // namespace lanes16
#pragma GCC pop_options
#endif

namespace {

// Read once: the lane forms this processor runs. Sixteen lanes only where the 512-bit units run
// at full clock: the processors with VBMI2 (Ice Lake and Zen 4 on); on the earlier ones with
// AVX-512 its use slows the clock of the whole core, and with it the host.
struct Forms {
    bool eight = false, sixteen = false;
};
const Forms FORMS = [] {
    Forms f;
#ifdef QTZ_CRUSH_WIDE
    __builtin_cpu_init();
    f.eight = __builtin_cpu_supports("avx2") != 0;
    f.sixteen = f.eight && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
                __builtin_cpu_supports("avx512vbmi2");
#endif
    return f;
}();

}  // namespace

Lanes widest_lanes() noexcept { return FORMS.sixteen ? Lanes::Sixteen : FORMS.eight ? Lanes::Eight : Lanes::Four; }

bool lanes_available(Lanes form) noexcept {
    switch (form) {
        case Lanes::Four: return true;
        case Lanes::Eight: return FORMS.eight;
        case Lanes::Sixteen: return FORMS.sixteen;
    }
    return false;
}

void crush_mix(const crush::Prepared& p, const CrushJob& job) noexcept { crush_mix_in(widest_lanes(), p, job); }

bool crush_mix_in(Lanes form, const crush::Prepared& p, const CrushJob& job) noexcept {
    if (!lanes_available(form)) return false;
    if (job.n == 0) return true;
    switch (form) {
        case Lanes::Four: lanes4::crush_mix(p, job); break;
#ifdef QTZ_CRUSH_WIDE
        case Lanes::Eight: lanes8::crush_mix(p, job); break;
        case Lanes::Sixteen: lanes16::crush_mix(p, job); break;
#else
        default: break;
#endif
    }
    return true;
}

bool power_in(Lanes form, const float* x, std::size_t n, float y, float* out) noexcept {
    if (!lanes_available(form)) return false;
    switch (form) {
        case Lanes::Four: lanes4::power_run(x, n, y, out); break;
#ifdef QTZ_CRUSH_WIDE
        case Lanes::Eight: lanes8::power_run(x, n, y, out); break;
        case Lanes::Sixteen: lanes16::power_run(x, n, y, out); break;
#else
        default: break;
#endif
    }
    return true;
}

}  // namespace qtz_free_dsp::detail
