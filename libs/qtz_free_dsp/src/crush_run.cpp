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
inline int sign_mask(M m) { return _mm_movemask_ps((__m128)m); }
// v > lo ? v : lo and v < hi ? v : hi, lane by lane, as one instruction each.
template <class D>
inline D at_least_d(D v, double lo) { return (D)_mm_max_pd((__m128d)v, _mm_set1_pd(lo)); }
template <class D>
inline D at_most_d(D v, double hi) { return (D)_mm_min_pd((__m128d)v, _mm_set1_pd(hi)); }
#include "crush_lanes.inc"
}  // namespace lanes4

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QTZ_CRUSH_AVX2 1
#pragma GCC push_options
#pragma GCC target("avx2")
namespace lanes8 {
constexpr int W = 8;
template <class M>
inline int sign_mask(M m) { return _mm256_movemask_ps((__m256)m); }
template <class D>
inline D at_least_d(D v, double lo) { return (D)_mm256_max_pd((__m256d)v, _mm256_set1_pd(lo)); }
template <class D>
inline D at_most_d(D v, double hi) { return (D)_mm256_min_pd((__m256d)v, _mm256_set1_pd(hi)); }
#include "crush_lanes.inc"
}  // namespace lanes8
#pragma GCC pop_options
#endif

namespace {
#ifdef QTZ_CRUSH_AVX2
// Read once: whether this processor runs the eight-lane form.
const bool WIDE = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#else
constexpr bool WIDE = false;
#endif
}  // namespace

void crush_mix(const crush::Prepared& p, const CrushJob& job) noexcept {
    if (!(WIDE && crush_mix_wide(p, job))) crush_mix_narrow(p, job);
}

void crush_mix_narrow(const crush::Prepared& p, const CrushJob& job) noexcept {
    if (job.n != 0) lanes4::crush_mix(p, job);
}

bool crush_mix_wide(const crush::Prepared& p, const CrushJob& job) noexcept {
#ifdef QTZ_CRUSH_AVX2
    if (!WIDE) return false;
    if (job.n != 0) lanes8::crush_mix(p, job);
    return true;
#else
    (void)p;
    (void)job;
    return false;
#endif
}

void power_narrow(const float* x, std::size_t n, float y, float* out) noexcept { lanes4::power_run(x, n, y, out); }

bool power_wide(const float* x, std::size_t n, float y, float* out) noexcept {
#ifdef QTZ_CRUSH_AVX2
    if (!WIDE) return false;
    lanes8::power_run(x, n, y, out);
    return true;
#else
    (void)x;
    (void)n;
    (void)y;
    (void)out;
    return false;
#endif
}

}  // namespace qtz_free_dsp::detail
