#pragma once
// Who made a change to the model's values.

#include <cstdint>

namespace skeinframe {

/// The stamp every change carries: the editor's controls, panels and preset loads (Ui), the
/// host (Host), or an undo or redo replaying the history (Undo).
enum class Origin : std::uint8_t {
    Ui = 0,
    Host = 1,
    Undo = 2,
};

}  // namespace skeinframe
