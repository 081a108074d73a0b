/*
 * Turns a ParamSpec into the parameter info reported to the host. It also converts a value to
 * display text and text back to a value through the spec's own format and parse.
 */
#include "skeinframe_clap/param_texts.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform_clap/fixed_text.hpp"
#include "skeinframe_base/utf8.hpp"

namespace skeinframe {

clap::ParamInfo param_info_of(const ParamSpec& spec) noexcept {
    clap::ParamInfo info;
    info.id = id_value(spec.id);
    // Discrete kinds are reported as both stepped and enumerated.
    if (spec.kind.is_discrete()) info.flags |= clap::CLAP_PARAM_IS_STEPPED | clap::CLAP_PARAM_IS_ENUM;
    // A parameter is either automatable or hidden from the host, never both.
    info.flags |= spec.automatable ? clap::CLAP_PARAM_IS_AUTOMATABLE : clap::CLAP_PARAM_IS_HIDDEN;
    info.name = spec.name;
    info.module = "";
    info.min = spec.min;
    info.max = spec.max;
    info.default_value = spec.default_value;
    return info;
}

bool value_to_text(const ParamSpec& spec, double value, std::span<char> out) {
    // A zero-length buffer is refused before anything is written.
    if (out.empty()) return false;
    // The host's double value is narrowed to float before formatting.
    clap::write_text(out, spec.format(to_f32(value)));
    return true;
}

std::optional<double> text_to_value(const ParamSpec& spec, std::string_view text) noexcept {
    // Text that is not valid UTF-8 is refused before parse sees it.
    if (!is_utf8(text)) return std::nullopt;
    const std::optional<float> v = spec.parse(text);
    if (!v) return std::nullopt;
    return static_cast<double>(*v);
}

}  // namespace skeinframe
