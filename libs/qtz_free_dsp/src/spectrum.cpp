/*
 * Reads a packed real spectrum and picks its peaks. The packing puts the real DC value at 0, the
 * real Nyquist value at 1, and bin k at 2k and 2k + 1. peaks_between sets a floor at the band's
 * mean power raised by the threshold in dB. It takes each bin louder than that floor and its
 * neighbours, and refines the bin with a parabola through log magnitudes. keep then inserts the
 * result into out, loudest first, dropping the quietest peak when out is full.
 */
#include "qtz_free_dsp/spectrum.hpp"

#include <algorithm>
#include <cmath>

#include "skeinframe_base/numeric.hpp"

namespace qtz_free_dsp::spectrum {

float power(std::span<const float> s, std::size_t k) noexcept {
    const std::size_t half = s.size() / 2;
    // DC and Nyquist are real, so each contributes only one square.
    if (k == 0) return s[0] * s[0];
    if (k == half) return s[1] * s[1];
    return s[2 * k] * s[2 * k] + s[2 * k + 1] * s[2 * k + 1];
}

namespace {

// Places a peak among the `count` kept so far, loudest first; answers the new count.
std::size_t keep(std::span<Peak> out, std::size_t count, Peak peak) noexcept {
    const std::size_t capacity = out.size();
    // A peak no louder than the quietest of a full list is dropped.
    if (count == capacity && !(peak.amplitude > out[capacity - 1].amplitude)) return count;
    // When the list is full, the search starts at the last slot, overwriting the quietest peak.
    std::size_t at = std::min(count, capacity - 1);
    // The strict comparison leaves earlier peaks of equal amplitude ahead.
    while (at > 0 && out[at - 1].amplitude < peak.amplitude) {
        out[at] = out[at - 1];
        --at;
    }
    out[at] = peak;
    return std::min(count + 1, capacity);
}

// The bin index a frequency quotient rounds up to; negative or NaN quotients give 0.
std::size_t bin_above(float quotient) noexcept { return skeinframe::num::saturate<std::size_t>(std::ceil(quotient)); }

}  // namespace

std::size_t peaks_between(std::span<const float> spectrum, std::span<Peak> out, float sample_rate, float low,
                          float high, float threshold_db) noexcept {
    const std::size_t n = spectrum.size();
    // Below 4 values there is no bin between DC and Nyquist.
    if (out.empty() || n < 4) return 0;
    const std::size_t half = n / 2;
    const float b = sample_rate / static_cast<float>(n);
    // At 48000 and n = 1024, b is 46.875; a low of 100 gives 2.13, which rounds up to bin 3.
    const std::size_t first = std::max<std::size_t>(bin_above(low / b), 1);
    // The end is exclusive and capped at half, so k + 1 reaches at most the Nyquist bin.
    const std::size_t end = std::min(bin_above(high / b), half);
    if (end <= first) return 0;

    float sum = 0.0f;
    for (std::size_t k = first; k < end; ++k) sum += power(spectrum, k);
    const float mean = sum / static_cast<float>(end - first);
    // A threshold of 6 dB puts the floor at about 3.98 times the mean.
    const float floor = mean * std::pow(10.0f, threshold_db / 10.0f);

    std::size_t count = 0;
    for (std::size_t k = first; k < end; ++k) {
        const float p = power(spectrum, k);
        const float before = power(spectrum, k - 1);
        const float after = power(spectrum, k + 1);
        if (!(p > floor && p > before && p >= after)) continue;
        // Half the log of a power is the log magnitude; the lower bound keeps a zero neighbour out
        // of log(0).
        const float alpha = 0.5f * std::log(std::max(before, 1e-30f));
        const float beta = 0.5f * std::log(p);
        const float gamma = 0.5f * std::log(std::max(after, 1e-30f));
        const float c = alpha - 2.0f * beta + gamma;
        // A negative c means the three points are strictly concave, so the vertex lies between
        // them; otherwise the bin centre is kept.
        const float d = c < 0.0f ? std::clamp(0.5f * (alpha - gamma) / c, -0.5f, 0.5f) : 0.0f;
        const Peak peak{(static_cast<float>(k) + d) * b,
                        std::exp(beta - 0.25f * (alpha - gamma) * d) * 4.0f / static_cast<float>(n)};
        count = keep(out, count, peak);
    }
    return count;
}

std::size_t peaks(std::span<const float> spectrum, std::span<Peak> out, float sample_rate,
                  float threshold_db) noexcept {
    return peaks_between(spectrum, out, sample_rate, 0.0f, sample_rate, threshold_db);
}

}  // namespace qtz_free_dsp::spectrum
