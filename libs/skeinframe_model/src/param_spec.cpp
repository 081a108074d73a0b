#include "skeinframe_model/param_spec.hpp"

namespace skeinframe {

float ParamSpec::clamp(float value) const noexcept { return value < min ? min : value > max ? max : value; }
float ParamSpec::normalize(float) const noexcept { return 0.0f; }
float ParamSpec::denormalize(float) const noexcept { return min; }
std::string ParamSpec::format(float) const { return {}; }
std::optional<float> ParamSpec::parse(std::string_view) const noexcept { return std::nullopt; }
std::optional<std::string_view> ParamSpec::label_of(float) const noexcept { return std::nullopt; }

}  // namespace skeinframe
