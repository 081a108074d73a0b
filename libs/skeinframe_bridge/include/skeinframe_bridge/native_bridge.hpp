#pragma once
// Building the native engine bridge: both ends over one ring, one value block and one
// telemetry block.

#include <cstddef>
#include <span>

#include "skeinframe_bridge/engine_end.hpp"
#include "skeinframe_bridge/ui_link.hpp"

namespace skeinframe::native {

/// The two ends of one bridge: the engine's (for the shell's `Link`) and the editor's.
struct Bridge {
    EngineEnd engine_end;
    UiLink ui_link;
};

/// A bridge over n parameters starting at `defaults` (exactly n of them, else the program stops),
/// with a ring of `capacity` events and a telemetry block whose frames hold `frame` words.
Bridge bridge_with_frame(std::span<const float> defaults, std::size_t count, std::size_t capacity, std::size_t frame);
/// The same with frames of 0 words.
Bridge bridge(std::span<const float> defaults, std::size_t count, std::size_t capacity);

}  // namespace skeinframe::native
