#pragma once
// One parameter change of an undo step, and the step itself.

#include <vector>

#include "skeinframe_model/param_index.hpp"

namespace skeinframe {

/// A parameter's value before and after one finished gesture.
struct UndoEntry {
    ParamIndex param{};
    float before = 0.0f;
    float after = 0.0f;
    friend constexpr bool operator==(const UndoEntry&, const UndoEntry&) = default;
};

/// What one undo takes back: entries in the order their gestures ended.
using UndoStep = std::vector<UndoEntry>;

}  // namespace skeinframe
