#pragma once
// The first input and output port of a block, checked and sorted by sample width before the
// processor sees them.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform_clap/process.hpp"

namespace skeinframe::clap {

/// The audio of one block as the processor can take it.
struct AudioPair {
    enum class Kind : std::uint8_t {
        NoPorts,  ///< the block has no input port and no output port
        F32,      ///< served as 32-bit buffers (a missing or channel-less port is empty)
        F64,      ///< only 64-bit buffers serve the pair
    };
    Kind kind = Kind::NoPorts;
    /// F32: the channels of the first input port (maybe none); every pointer is non-null.
    std::span<const float* const> inputs{};
    /// F32: the channels of the first output port (maybe none); every pointer is non-null.
    std::span<float* const> outputs{};
};

/// The pair of a block, or the reason the binding layer refuses it.
struct AudioPairing {
    AudioPair pair;
    /// Empty when the pair is served; else a static text.
    std::string_view refusal;
};

/// Refusal texts of `pair_audio`.
inline constexpr std::string_view MIXED_WIDTHS = "audio ports mix 32-bit and 64-bit buffers";
inline constexpr std::string_view NO_BUFFERS = "audio port has channels but no buffers";
inline constexpr std::string_view NO_SAMPLES = "audio channel has no samples";

/// Sorts the first input and output port of `process`. A side with 64-bit buffers only, the
/// other side offering 64-bit buffers too (or being empty), gives F64; 32-bit only against
/// 64-bit only, a port with channels and neither kind of buffer, or a null channel pointer are
/// refused. Reads nothing of the samples.
AudioPairing pair_audio(const clap_process& process) noexcept;

}  // namespace skeinframe::clap
