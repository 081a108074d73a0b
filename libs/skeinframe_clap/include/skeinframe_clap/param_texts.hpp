#pragma once
// The parameter extension's answers that depend only on a parameter's spec.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "platform_clap/extension_info.hpp"
#include "skeinframe_model/param_spec.hpp"

namespace skeinframe {

/// The host's description of a parameter: its id; stepped and enum for the discrete kinds;
/// automatable when it is, else hidden; no module; min, max and default.
clap::ParamInfo param_info_of(const ParamSpec& spec) noexcept;

/// The value (as f32, saturating beyond its range) in the spec's text, written into `out` cut to
/// its capacity less one byte (never inside a UTF-8 sequence) and zero-terminated. False, writing
/// nothing, for an empty buffer.
bool value_to_text(const ParamSpec& spec, double value, std::span<char> out);

/// The value a typed text stands for, clamped; none for text that is not UTF-8 or that the spec
/// cannot read.
std::optional<double> text_to_value(const ParamSpec& spec, std::string_view text) noexcept;

/// A double as f32: beyond the f32 range it saturates to the largest finite value of its sign;
/// infinities and NaN stay what they are. Inline: the audio thread converts every host value
/// through it.
inline float to_f32(double value) noexcept {
    if (!std::isfinite(value)) return static_cast<float>(value);
    constexpr double top = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -top, top));
}

}  // namespace skeinframe
