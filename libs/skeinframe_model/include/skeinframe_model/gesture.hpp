#pragma once
// An open gesture on one parameter.

#include "skeinframe_model/origin.hpp"

namespace skeinframe {

/// Who opened the gesture and the value it opened on (re-anchored when the history is cleared).
struct Gesture {
    Origin origin = Origin::Ui;
    float before = 0.0f;
    friend constexpr bool operator==(const Gesture&, const Gesture&) = default;
};

}  // namespace skeinframe
