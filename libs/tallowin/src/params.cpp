#include "tallowin/params.hpp"

#include <cmath>

#include "skeinframe_base/numeric.hpp"

namespace tallowin {

float gamma_from_knob(float v) { return std::pow(10.0f, v); }

float gamma_to_knob(float x) { return std::log10(skeinframe::num::max_nan(x, 0.000001f)); }

}  // namespace tallowin
