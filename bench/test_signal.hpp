#pragma once
// The benchmarks' material: a stereo test signal (two detuned tones per side under a slow swell,
// the level of busy music that sits mostly below full scale) and the automation of every
// parameter at once.

#include <array>
#include <cmath>
#include <cstddef>

#include "tallowin/params.hpp"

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

/// Each parameter's value (by its PARAMS position) in control block `tick` of the automated
/// cases: triangles and square waves of different periods, so that every control block brings
/// changes of all ten.
inline std::array<double, tallowin::param::COUNT> automation(std::size_t tick) {
    using namespace tallowin::param;
    using skeinframe::index_of;
    // A triangle from 0 to 1 over `period` control blocks.
    const auto tri = [tick](std::size_t period) {
        const double phase = static_cast<double>(tick % period) / static_cast<double>(period);
        return phase < 0.5 ? phase * 2.0 : 2.0 - phase * 2.0;
    };
    std::array<double, COUNT> v{};
    v[index_of(GAIN)] = 20.0 * tri(97);
    v[index_of(AUTO_GAIN)] = static_cast<double>((tick / 8) % 2);
    v[index_of(GAMMA)] = 2.0 * tri(131) - 1.0;
    v[index_of(BIT_DEPTH)] = 1.0 + 15.0 * tri(173);
    v[index_of(SMOOTHING)] = 100.0 * tri(59);
    v[index_of(CRUSH_MODE)] = static_cast<double>((tick / 16) % 2);
    v[index_of(MIX)] = 100.0 * tri(43);
    v[index_of(STEREO)] = static_cast<double>((tick / 5) % 3);
    v[index_of(DECAY)] = 1.0 + 4999.0 * tri(211);
    v[index_of(DETECT)] = static_cast<double>((tick / 3) % 2);
    return v;
}

}  // namespace bench
