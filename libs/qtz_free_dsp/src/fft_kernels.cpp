#include "fft_kernels.hpp"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define QTZ_FFT_X86 1
#endif

// The complex core works on the buffer as N complex numbers z[j] = (buffer[2j], buffer[2j + 1]).
// Every formula below is written once in scalar form; the vector forms do the same operations
// in the same order lane by lane, except the butterflies' fused multiply-adds.

namespace qtz_free_dsp::detail {

namespace {

enum class Direction { Forward, Inverse };

// Swaps z[i] and z[bitrev[i]] for every i < bitrev[i]. Both slots are always written (with their
// own values when no swap is due), so that the loop has no branch to mispredict.
inline void bit_reverse(const FftTables& t, float* z) noexcept {
    for (std::size_t i = 0; i < t.half; ++i) {
        const std::size_t r = t.bitrev[i];
        std::uint64_t a, b;
        std::memcpy(&a, z + 2 * i, 8);
        std::memcpy(&b, z + 2 * r, 8);
        const bool swap = i < r;
        const std::uint64_t at_i = swap ? b : a;
        const std::uint64_t at_r = swap ? a : b;
        std::memcpy(z + 2 * i, &at_i, 8);
        std::memcpy(z + 2 * r, &at_r, 8);
    }
}

// One radix-2 stage, one complex number at a time: t = w_j z[b + m + j] (conj(w_j) for the
// inverse), z[b + m + j] = z[b + j] - t, z[b + j] = z[b + j] + t.
template <Direction D>
inline void stage_plain(const FftTables& t, float* z, std::size_t s) noexcept {
    const std::size_t m = std::size_t{1} << (s - 1);
    const float* w = t.twiddles + t.offsets[s];
    for (std::size_t b = 0; b < t.half; b += 2 * m) {
        for (std::size_t j = 0; j < m; ++j) {
            const float wr = w[2 * j];
            const float wi = D == Direction::Forward ? w[2 * j + 1] : -w[2 * j + 1];
            float* lo = z + 2 * (b + j);
            float* hi = z + 2 * (b + m + j);
            const float tr = wr * hi[0] - wi * hi[1];
            const float ti = wr * hi[1] + wi * hi[0];
            hi[0] = lo[0] - tr;
            hi[1] = lo[1] - ti;
            lo[0] = lo[0] + tr;
            lo[1] = lo[1] + ti;
        }
    }
}

// The split of bins k and N - k, k = first .. last - 1.
//  forward: with A = Z[k], B = conj Z[N - k]: X[k] = 1/2 (A + B) - 1/2 i W^k (A - B), and the
//           same rule from the other side for X[N - k];
//  inverse: with A = X[k], B = conj X[N - k]: Z[k] = 1/2 (A + B) + 1/2 i conj(W^k) (A - B), and
//           the same rule from the other side for Z[N - k].
struct Half {
    float r, i;
};

template <Direction D>
inline Half split_one(float ar, float ai, float br, float bi, float c, float s) noexcept {
    const float er = ar + br, ei = ai + bi;
    const float dr = ar - br, di = ai - bi;
    if constexpr (D == Direction::Forward) {
        // W D, then -i W D = (Im, -Re).
        const float wdr = c * dr - s * di;
        const float wdi = c * di + s * dr;
        return {0.5f * (er + wdi), 0.5f * (ei + -wdr)};
    } else {
        // conj(W) D, then i conj(W) D = (-Im, Re).
        const float vdr = c * dr + s * di;
        const float vdi = c * di - s * dr;
        return {0.5f * (er + -vdi), 0.5f * (ei + vdr)};
    }
}

template <Direction D>
inline void split_plain(const FftTables& t, float* z, std::size_t first, std::size_t last) noexcept {
    const std::size_t n = t.half;
    for (std::size_t k = first; k < last; ++k) {
        const std::size_t j = n - k;
        const float kr = z[2 * k], ki = z[2 * k + 1];
        const float jr = z[2 * j], ji = z[2 * j + 1];
        const Half xk = split_one<D>(kr, ki, jr, -ji, t.post[2 * k], t.post[2 * k + 1]);
        const Half xj = split_one<D>(jr, ji, kr, -ki, t.post[2 * j], t.post[2 * j + 1]);
        z[2 * k] = xk.r;
        z[2 * k + 1] = xk.i;
        z[2 * j] = xj.r;
        z[2 * j + 1] = xj.i;
    }
}

// DC and Nyquist, and the middle bin's sign.
inline void split_ends_forward(const FftTables& t, float* z) noexcept {
    const float a = z[0], b = z[1];
    z[0] = a + b;
    z[1] = a - b;
    z[t.half + 1] = -z[t.half + 1];
}

inline void split_ends_inverse(const FftTables& t, float* z) noexcept {
    const float dc = z[0], nyquist = z[1];
    z[0] = 0.5f * (dc + nyquist);
    z[1] = 0.5f * (dc - nyquist);
    z[t.half + 1] = -z[t.half + 1];
}

inline void scale_plain(float* z, std::size_t from, std::size_t count, float by) noexcept {
    for (std::size_t i = from; i < count; ++i) z[i] *= by;
}

}  // namespace

void forward_plain(const FftTables& t, float* z) noexcept {
    bit_reverse(t, z);
    for (std::size_t s = 1; s <= t.stages; ++s) stage_plain<Direction::Forward>(t, z, s);
    split_ends_forward(t, z);
    split_plain<Direction::Forward>(t, z, 1, t.half / 2);
}

void inverse_plain(const FftTables& t, float* z) noexcept {
    split_ends_inverse(t, z);
    split_plain<Direction::Inverse>(t, z, 1, t.half / 2);
    bit_reverse(t, z);
    for (std::size_t s = 1; s <= t.stages; ++s) stage_plain<Direction::Inverse>(t, z, s);
    scale_plain(z, 0, 2 * t.half, 1.0f / static_cast<float>(t.half));
}

#ifdef QTZ_FFT_X86

bool fft_cpu_has_avx2_fma() noexcept {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

#define QTZ_AVX2 __attribute__((target("avx2,fma")))

namespace {

// w x for four complex numbers (conj(w) x for the inverse), formed as x * wr -/+ swap(x) * wi
// with one fused multiply-add.
template <Direction D>
QTZ_AVX2 inline __m256 times(__m256 x, __m256 w) noexcept {
    const __m256 cross = _mm256_mul_ps(_mm256_permute_ps(x, 0xB1), _mm256_movehdup_ps(w));
    return D == Direction::Forward ? _mm256_fmaddsub_ps(x, _mm256_moveldup_ps(w), cross)
                                   : _mm256_fmsubadd_ps(x, _mm256_moveldup_ps(w), cross);
}

// Stages 1 and 2 (m = 1 and 2) inside each group of four complex numbers, held in one vector:
// the same butterflies with the same factors, the partners brought together by permutes.
// Needs N >= 4.
template <Direction D>
QTZ_AVX2 inline void stages_1_2_avx2(const FftTables& t, float* z) noexcept {
    const float* w1 = t.twiddles + t.offsets[1];
    const float* w2 = t.twiddles + t.offsets[2];
    const __m256 f1 = _mm256_setr_ps(w1[0], w1[1], w1[0], w1[1], w1[0], w1[1], w1[0], w1[1]);
    const __m256 f2 = _mm256_setr_ps(w2[0], w2[1], w2[2], w2[3], w2[0], w2[1], w2[2], w2[3]);
    // lo + t and lo - t as one multiply-add by +-1 (exact products, one rounding: lo +- t).
    const __m256 pairs = _mm256_setr_ps(1, 1, -1, -1, 1, 1, -1, -1);
    const __m256 halves = _mm256_setr_ps(1, 1, 1, 1, -1, -1, -1, -1);
    for (std::size_t b = 0; b < t.half; b += 4) {
        const __m256d v = _mm256_castps_pd(_mm256_loadu_ps(z + 2 * b));
        const __m256 lo1 = _mm256_castpd_ps(_mm256_permute4x64_pd(v, 0xA0));  // z0 z0 z2 z2
        const __m256 hi1 = _mm256_castpd_ps(_mm256_permute4x64_pd(v, 0xF5));  // z1 z1 z3 z3
        const __m256d u = _mm256_castps_pd(_mm256_fmadd_ps(times<D>(hi1, f1), pairs, lo1));
        const __m256 lo2 = _mm256_castpd_ps(_mm256_permute4x64_pd(u, 0x44));  // u0 u1 u0 u1
        const __m256 hi2 = _mm256_castpd_ps(_mm256_permute4x64_pd(u, 0xEE));  // u2 u3 u2 u3
        _mm256_storeu_ps(z + 2 * b, _mm256_fmadd_ps(times<D>(hi2, f2), halves, lo2));
    }
}

// One radix-2 stage with m >= 4, four complex numbers at a time.
template <Direction D>
QTZ_AVX2 inline void stage_avx2(const FftTables& t, float* z, std::size_t s) noexcept {
    const std::size_t m = std::size_t{1} << (s - 1);
    const float* w = t.twiddles + t.offsets[s];
    for (std::size_t b = 0; b < t.half; b += 2 * m) {
        float* lo = z + 2 * b;
        float* hi = z + 2 * (b + m);
        for (std::size_t j = 0; j < m; j += 4) {
            const __m256 tv = times<D>(_mm256_loadu_ps(hi + 2 * j), _mm256_loadu_ps(w + 2 * j));
            const __m256 u = _mm256_loadu_ps(lo + 2 * j);
            _mm256_storeu_ps(hi + 2 * j, _mm256_sub_ps(u, tv));
            _mm256_storeu_ps(lo + 2 * j, _mm256_add_ps(u, tv));
        }
    }
}

// Stages s and s + 1 (m >= 4) in one pass over the buffer: the same butterflies as two passes
// of stage_avx2, in the same order for every element, with one load and store of each.
template <Direction D>
QTZ_AVX2 inline void stage_pair_avx2(const FftTables& t, float* z, std::size_t s) noexcept {
    const std::size_t m = std::size_t{1} << (s - 1);
    const float* w = t.twiddles + t.offsets[s];
    const float* w_next = t.twiddles + t.offsets[s + 1];
    for (std::size_t b = 0; b < t.half; b += 4 * m) {
        float* p0 = z + 2 * b;
        float* p1 = p0 + 2 * m;
        float* p2 = p1 + 2 * m;
        float* p3 = p2 + 2 * m;
        for (std::size_t j = 0; j < m; j += 4) {
            const __m256 f = _mm256_loadu_ps(w + 2 * j);
            const __m256 a = _mm256_loadu_ps(p0 + 2 * j);
            const __m256 c = _mm256_loadu_ps(p2 + 2 * j);
            const __m256 tb = times<D>(_mm256_loadu_ps(p1 + 2 * j), f);
            const __m256 td = times<D>(_mm256_loadu_ps(p3 + 2 * j), f);
            const __m256 a1 = _mm256_add_ps(a, tb), b1 = _mm256_sub_ps(a, tb);
            const __m256 c1 = _mm256_add_ps(c, td), d1 = _mm256_sub_ps(c, td);
            const __m256 tc = times<D>(c1, _mm256_loadu_ps(w_next + 2 * j));
            const __m256 tdd = times<D>(d1, _mm256_loadu_ps(w_next + 2 * (j + m)));
            _mm256_storeu_ps(p0 + 2 * j, _mm256_add_ps(a1, tc));
            _mm256_storeu_ps(p2 + 2 * j, _mm256_sub_ps(a1, tc));
            _mm256_storeu_ps(p1 + 2 * j, _mm256_add_ps(b1, tdd));
            _mm256_storeu_ps(p3 + 2 * j, _mm256_sub_ps(b1, tdd));
        }
    }
}

// Four complex numbers in reverse order (the last first).
QTZ_AVX2 inline __m256 reverse_complex(__m256 v) noexcept {
    return _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(v), 0x1B));
}

// split_one on four lanes of interleaved (re, im) pairs, operation for operation.
template <Direction D>
QTZ_AVX2 inline __m256 split_four(__m256 a, __m256 b, __m256 w) noexcept {
    const __m256 odd = _mm256_castsi256_ps(_mm256_set_epi32(INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0));
    const __m256 e = _mm256_add_ps(a, b);
    const __m256 d = _mm256_sub_ps(a, b);
    const __m256 c = _mm256_moveldup_ps(w);
    const __m256 s = _mm256_movehdup_ps(w);
    const __m256 cd = _mm256_mul_ps(c, d);                           // (c dr, c di)
    const __m256 sd = _mm256_mul_ps(s, _mm256_permute_ps(d, 0xB1));  // (s di, s dr)
    __m256 turned;
    if constexpr (D == Direction::Forward) {
        const __m256 wd = _mm256_addsub_ps(cd, sd);                // (c dr - s di, c di + s dr)
        turned = _mm256_xor_ps(_mm256_permute_ps(wd, 0xB1), odd);  // (wdi, -wdr)
    } else {
        const __m256 vd = _mm256_addsub_ps(cd, _mm256_xor_ps(sd, _mm256_set1_ps(-0.0f)));  // (c dr + s di, c di - s dr)
        const __m256 even =
            _mm256_castsi256_ps(_mm256_set_epi32(0, INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0, INT32_MIN));
        turned = _mm256_xor_ps(_mm256_permute_ps(vd, 0xB1), even);  // (-vdi, vdr)
    }
    return _mm256_mul_ps(_mm256_set1_ps(0.5f), _mm256_add_ps(e, turned));
}

// The split of bins k .. k + 3 with N - k - 3 .. N - k, while four whole pairs remain; answers
// where the plain split goes on.
template <Direction D>
QTZ_AVX2 inline std::size_t split_avx2(const FftTables& t, float* z) noexcept {
    const std::size_t n = t.half;
    const std::size_t last = n / 2;
    const __m256 odd = _mm256_castsi256_ps(_mm256_set_epi32(INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0));
    std::size_t k = 1;
    for (; k + 4 <= last; k += 4) {
        float* pk = z + 2 * k;
        float* pj = z + 2 * (n - k - 3);
        const __m256 zk = _mm256_loadu_ps(pk);
        const __m256 zj = reverse_complex(_mm256_loadu_ps(pj));
        const __m256 wk = _mm256_loadu_ps(t.post + 2 * k);
        const __m256 wj = reverse_complex(_mm256_loadu_ps(t.post + 2 * (n - k - 3)));
        const __m256 xk = split_four<D>(zk, _mm256_xor_ps(zj, odd), wk);
        const __m256 xj = split_four<D>(zj, _mm256_xor_ps(zk, odd), wj);
        _mm256_storeu_ps(pk, xk);
        _mm256_storeu_ps(pj, reverse_complex(xj));
    }
    return k;
}

QTZ_AVX2 inline void scale_avx2(float* z, std::size_t count, float by) noexcept {
    const __m256 f = _mm256_set1_ps(by);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) _mm256_storeu_ps(z + i, _mm256_mul_ps(_mm256_loadu_ps(z + i), f));
    scale_plain(z, i, count, by);
}

template <Direction D>
QTZ_AVX2 inline void butterflies_avx2(const FftTables& t, float* z) noexcept {
    if (t.stages < 2) {
        stage_plain<D>(t, z, 1);
        return;
    }
    stages_1_2_avx2<D>(t, z);
    std::size_t s = 3;
    if ((t.stages - 2) % 2 == 1) stage_avx2<D>(t, z, s++);
    for (; s < t.stages; s += 2) stage_pair_avx2<D>(t, z, s);
}

}  // namespace

QTZ_AVX2 void forward_avx2(const FftTables& t, float* z) noexcept {
    bit_reverse(t, z);
    butterflies_avx2<Direction::Forward>(t, z);
    split_ends_forward(t, z);
    const std::size_t k = split_avx2<Direction::Forward>(t, z);
    split_plain<Direction::Forward>(t, z, k, t.half / 2);
}

QTZ_AVX2 void inverse_avx2(const FftTables& t, float* z) noexcept {
    split_ends_inverse(t, z);
    const std::size_t k = split_avx2<Direction::Inverse>(t, z);
    split_plain<Direction::Inverse>(t, z, k, t.half / 2);
    bit_reverse(t, z);
    butterflies_avx2<Direction::Inverse>(t, z);
    scale_avx2(z, 2 * t.half, 1.0f / static_cast<float>(t.half));
}

#else

bool fft_cpu_has_avx2_fma() noexcept { return false; }
void forward_avx2(const FftTables& t, float* z) noexcept { forward_plain(t, z); }
void inverse_avx2(const FftTables& t, float* z) noexcept { inverse_plain(t, z); }

#endif

}  // namespace qtz_free_dsp::detail
