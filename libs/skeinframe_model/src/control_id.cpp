/*
 * Prints a ControlId as "ControlId(n)" with its control number.
 */
#include "skeinframe_model/control_id.hpp"

#include <ostream>

namespace skeinframe {

std::ostream& operator<<(std::ostream& os, ControlId id) { return os << "ControlId(" << control_number(id) << ")"; }

}  // namespace skeinframe
