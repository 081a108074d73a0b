#include "fade.hpp"

#include <immintrin.h>

#include <cstddef>

// (d × 102 + k × 154 + 128) >> 8 equals (d × 51 + k × 77 + 64) >> 7 (both halves are even), and
// d × 51 + k × 77 + 64 is at most 255 × 128 + 64: one multiply-add of unsigned bytes by signed
// ones sums a byte pair into a 16-bit lane without saturating, so the drawn and kept bytes are
// interleaved and weighed together, 8 pixels a step, on processors with AVX2; the others take 4
// a step in the same arithmetic on 16-bit lanes.

namespace skeinframe::detail {

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
#define SKEINFRAME_FADE_AVX2 1

__attribute__((target("avx2"))) std::size_t fade_wide(std::uint32_t* drawn, const std::uint32_t* kept, std::size_t n) {
    const __m256i weights = _mm256_set1_epi16(77 << 8 | 51), half = _mm256_set1_epi16(64);
    std::size_t x = 0;
    for (; x + 8 <= n; x += 8) {
        auto* at = reinterpret_cast<__m256i*>(drawn + x);
        const __m256i d = _mm256_loadu_si256(at), k = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kept + x));
        // Within each 128-bit half, as the pack below undoes it.
        const __m256i lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(d, k), weights);
        const __m256i hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(d, k), weights);
        _mm256_storeu_si256(at, _mm256_packus_epi16(_mm256_srli_epi16(_mm256_add_epi16(lo, half), 7),
                                                    _mm256_srli_epi16(_mm256_add_epi16(hi, half), 7)));
    }
    return x;
}

// Read once: whether this processor runs the eight-pixel form.
const bool WIDE = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

}  // namespace

void fade(std::span<std::uint32_t> drawn, const std::uint32_t* kept) {
    std::uint32_t* d = drawn.data();
    const std::size_t n = drawn.size();
    std::size_t x = 0;
#ifdef SKEINFRAME_FADE_AVX2
    if (WIDE) x = fade_wide(d, kept, n);
#endif
    const __m128i zero = _mm_setzero_si128(), of_drawn = _mm_set1_epi16(51), of_kept = _mm_set1_epi16(77),
                  half = _mm_set1_epi16(64);
    auto mix = [&](__m128i d16, __m128i k16) {
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(d16, of_drawn), _mm_mullo_epi16(k16, of_kept)), half), 7);
    };
    for (; x + 4 <= n; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(d + x);
        const __m128i a = _mm_loadu_si128(at), b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept + x));
        _mm_storeu_si128(at, _mm_packus_epi16(mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
                                              mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero))));
    }
    for (; x < n; ++x) {
        const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d[x])), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(kept[x])), zero);
        d[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mix(a, b), zero)));
    }
}

}  // namespace skeinframe::detail
