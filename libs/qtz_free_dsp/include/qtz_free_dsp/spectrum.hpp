#pragma once
// Sinusoidal peaks of one packed spectrum (layout of fft.hpp), without state: the strongest
// local maxima of the power standing above the band's mean power by a threshold, their
// frequencies and amplitudes refined by a parabola through the log magnitudes of three bins.
// Amplitudes are those of a Hann-windowed sinusoid. Nothing is allocated: the caller's list
// receives the peaks.

#include <cstddef>
#include <span>

namespace qtz_free_dsp::spectrum {

/// One peak: frequency in Hz and linear amplitude.
struct Peak {
    float frequency = 0.0f;
    float amplitude = 0.0f;
};

/// The power of bin k of a packed spectrum of n floats: s[0]^2 for DC, s[1]^2 for the Nyquist
/// bin n/2, s[2k]^2 + s[2k + 1]^2 otherwise.
float power(std::span<const float> spectrum, std::size_t k) noexcept;

/// The strongest peaks from low to high Hz (bins ceil(low / b) .. ceil(high / b) - 1, within
/// 1 .. n/2 - 1, b = sample_rate / n) whose power exceeds the band's mean power by threshold_db,
/// loudest first, at most out.size() of them; an equal amplitude keeps the lower frequency
/// ahead. Answers how many were written.
std::size_t peaks_between(std::span<const float> spectrum, std::span<Peak> out, float sample_rate, float low,
                          float high, float threshold_db) noexcept;

/// peaks_between over the whole spectrum.
std::size_t peaks(std::span<const float> spectrum, std::span<Peak> out, float sample_rate, float threshold_db) noexcept;

}  // namespace qtz_free_dsp::spectrum
