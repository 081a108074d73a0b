#pragma once
// The copy of a host's input channel into its output channel before the engine runs in place.

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace skeinframe {

/// Copies `n` samples from `in` to `out`, forwards when the two don't overlap. The C library's
/// memmove copies backwards when the buffers sit a multiple of 4 KiB apart, as page-aligned host
/// buffers often do, and a backward copy of audio that is not in the caches runs well below the
/// speed the processor's forward prefetch gives. Overlapping buffers still go through memmove.
inline void copy_channel(float* out, const float* in, std::size_t n) noexcept {
    const auto o = reinterpret_cast<std::uintptr_t>(out);
    const auto i = reinterpret_cast<std::uintptr_t>(in);
    const std::size_t bytes = n * sizeof(float);
    if (!(o + bytes <= i || i + bytes <= o)) {
        std::memmove(out, in, bytes);
        return;
    }
    std::size_t k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m128 a = _mm_loadu_ps(in + k);
        const __m128 b = _mm_loadu_ps(in + k + 4);
        const __m128 c = _mm_loadu_ps(in + k + 8);
        const __m128 d = _mm_loadu_ps(in + k + 12);
        _mm_storeu_ps(out + k, a);
        _mm_storeu_ps(out + k + 4, b);
        _mm_storeu_ps(out + k + 8, c);
        _mm_storeu_ps(out + k + 12, d);
    }
    for (; k < n; ++k) out[k] = in[k];
}

}  // namespace skeinframe
