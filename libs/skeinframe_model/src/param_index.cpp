/*
 * Stream output for ParamIndex and ParamId, printing the index or id number inside a labelled
 * form.
 */
#include "skeinframe_model/param_index.hpp"

#include <ostream>

namespace skeinframe {

std::ostream& operator<<(std::ostream& os, ParamIndex index) { return os << "ParamIndex(" << index_of(index) << ")"; }

std::ostream& operator<<(std::ostream& os, ParamId id) { return os << "ParamId(" << id_value(id) << ")"; }

}  // namespace skeinframe
