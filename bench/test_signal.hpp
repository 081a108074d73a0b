#pragma once
// The benchmarks' stereo test signal: two detuned tones per side under a slow swell, the level
// of busy music that sits mostly below full scale.

#include <cmath>
#include <cstddef>

namespace bench {

inline constexpr float SAMPLE_RATE = 48000.0f;

/// Sample i of the left or right side.
inline float test_signal(std::size_t i, bool right) {
    const double t = static_cast<double>(i) / SAMPLE_RATE;
    const double swell = 0.55 + 0.45 * std::sin(2.0 * M_PI * 1.5 * t);
    const double tones = right ? 0.5 * std::sin(2.0 * M_PI * 331.0 * t) + 0.25 * std::sin(2.0 * M_PI * 2470.0 * t)
                               : 0.6 * std::sin(2.0 * M_PI * 220.0 * t) + 0.2 * std::sin(2.0 * M_PI * 1870.0 * t);
    return static_cast<float>(swell * tones);
}

}  // namespace bench
