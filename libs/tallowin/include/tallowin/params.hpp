#pragma once
// Tallowin's parameter table: positions 0..9 are the parameters' indices everywhere,
// ids 1..10 what hosts, states and presets store.

#include <array>
#include <cstddef>
#include <string_view>

#include "skeinframe_model/param_index.hpp"
#include "skeinframe_model/param_spec.hpp"

namespace tallowin {

/// Gamma's shown exponent from its stored base-10 logarithm: 10^v.
float gamma_from_knob(float v);
/// Gamma's stored logarithm from a typed exponent: log10(max(x, 0.000001)), NaN as 0.000001.
float gamma_to_knob(float x);

/// Positions of the parameters in PARAMS.
namespace param {
inline constexpr skeinframe::ParamIndex GAIN{0};
inline constexpr skeinframe::ParamIndex AUTO_GAIN{1};
inline constexpr skeinframe::ParamIndex GAMMA{2};
inline constexpr skeinframe::ParamIndex BIT_DEPTH{3};
inline constexpr skeinframe::ParamIndex SMOOTHING{4};
inline constexpr skeinframe::ParamIndex CRUSH_MODE{5};
inline constexpr skeinframe::ParamIndex MIX{6};
inline constexpr skeinframe::ParamIndex STEREO{7};
inline constexpr skeinframe::ParamIndex DECAY{8};
inline constexpr skeinframe::ParamIndex DETECT{9};
/// The number of parameters.
inline constexpr std::size_t COUNT = 10;
}  // namespace param

/// Labels of Crush Mode, Stereo and Detect.
inline constexpr std::string_view CRUSH_MODE_LABELS[2] = {"Asymmetric", "Symmetric"};
inline constexpr std::string_view STEREO_LABELS[3] = {"Mono", "Separate", "Linked"};
inline constexpr std::string_view DETECT_LABELS[2] = {"Peak", "Range"};

/// Stereo's values.
inline constexpr float STEREO_MONO = 0.0f, STEREO_SEPARATE = 1.0f, STEREO_LINKED = 2.0f;

namespace detail {
using skeinframe::ParamKind;
using skeinframe::ParamSpec;
using skeinframe::Taper;

constexpr ParamSpec continuous(std::string_view name, std::string_view unit, float min, float max, float default_value,
                               Taper taper, std::uint8_t decimals, std::uint32_t id) {
    ParamSpec s;
    s.name = name;
    s.min = min;
    s.max = max;
    s.default_value = default_value;
    s.taper = taper;
    s.kind = ParamKind::continuous();
    s.unit = unit;
    s.decimals = decimals;
    s.id = skeinframe::ParamId{id};
    return s;
}

constexpr ParamSpec gamma_spec() {
    ParamSpec s = continuous("Gamma", "", -1.0f, 1.0f, 0.0f, Taper::bipolar(), 2, 3);
    s.display = skeinframe::Display{&gamma_from_knob, &gamma_to_knob};
    return s;
}

/// √5000 rounded to single precision: Decay's geometric middle.
inline constexpr float DECAY_MID = 70.71067811865476f;
}  // namespace detail

/// The product's ten parameters, in index order.
inline constexpr std::array<skeinframe::ParamSpec, param::COUNT> PARAMS = {
    detail::continuous("Gain", "dB", 0.0f, 20.0f, 0.0f, skeinframe::Taper::linear(), 1, 1),
    skeinframe::ParamSpec::toggle("Auto Gain").with_id(2),
    detail::gamma_spec(),
    detail::continuous("Bit Depth", "bits", 1.0f, 16.0f, 4.0f, skeinframe::Taper::exp(4.0f), 1, 4),
    detail::continuous("Smoothing", "%", 0.0f, 100.0f, 0.0f, skeinframe::Taper::exp(20.0f), 0, 5),
    skeinframe::ParamSpec::toggle("Crush Mode").labels(CRUSH_MODE_LABELS).with_id(6),
    detail::continuous("Mix", "%", 0.0f, 100.0f, 100.0f, skeinframe::Taper::linear(), 0, 7),
    skeinframe::ParamSpec::stepped("Stereo", STEREO_LABELS, 2).with_id(8),
    detail::continuous("Decay", "ms", 1.0f, 5000.0f, 115.0f, skeinframe::Taper::exp(detail::DECAY_MID), 0, 9),
    skeinframe::ParamSpec::toggle("Detect", true).labels(DETECT_LABELS).with_id(10),
};

}  // namespace tallowin
