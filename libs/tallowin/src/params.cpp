/*
 * Gamma's display conversions, done by the unit helpers: v = -1 shows 0.1.
 */
#include "tallowin/params.hpp"

#include "skeinframe_base/units.hpp"

namespace tallowin {

float gamma_from_knob(float v) { return skeinframe::units::power_of_ten(v); }

float gamma_to_knob(float x) { return skeinframe::units::log10_floored(x); }

}  // namespace tallowin
