#pragma once
// The audio-ports extension: the plug-in lists its audio inputs and outputs; the host rescans
// them on request.

#include "platform_clap/host.hpp"
#include "platform_clap/id.hpp"
#include "platform_clap/plugin.hpp"

#include <cstdint>

namespace skeinframe::clap {

/// The id of the audio-ports extension, on both sides.
inline constexpr char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";

/// Channel layouts by the names `clap_audio_port_info::port_type` carries.
inline constexpr char CLAP_PORT_MONO[] = "mono";
inline constexpr char CLAP_PORT_STEREO[] = "stereo";

/// Port flags: the main port of its direction; 64-bit samples taken, preferred; both
/// directions must use the same sample size.
inline constexpr std::uint32_t CLAP_AUDIO_PORT_IS_MAIN = 1u << 0;
inline constexpr std::uint32_t CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1u << 1;
inline constexpr std::uint32_t CLAP_AUDIO_PORT_PREFERS_64BITS = 1u << 2;
inline constexpr std::uint32_t CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1u << 3;

/// What changed, for `clap_host_audio_ports::rescan`.
inline constexpr std::uint32_t CLAP_AUDIO_PORTS_RESCAN_NAMES = 1u << 0;
inline constexpr std::uint32_t CLAP_AUDIO_PORTS_RESCAN_FLAGS = 1u << 1;
inline constexpr std::uint32_t CLAP_AUDIO_PORTS_RESCAN_CHANNEL_COUNT = 1u << 2;
inline constexpr std::uint32_t CLAP_AUDIO_PORTS_RESCAN_PORT_TYPE = 1u << 3;
inline constexpr std::uint32_t CLAP_AUDIO_PORTS_RESCAN_IN_PLACE_PAIR = 1u << 4;
inline constexpr std::uint32_t CLAP_AUDIO_PORTS_RESCAN_LIST = 1u << 5;

extern "C" {

/// One audio port.
struct clap_audio_port_info {
    /// Stable within its direction.
    clap_id id;
    char name[CLAP_NAME_SIZE];
    std::uint32_t flags;
    std::uint32_t channel_count;
    /// A layout name such as `CLAP_PORT_STEREO`, or null when it has none.
    const char* port_type;
    /// The port of the other direction that may share this one's buffers, or CLAP_INVALID_ID.
    clap_id in_place_pair;
};

/// The plug-in's side. Main thread.
struct clap_plugin_audio_ports {
    std::uint32_t (*count)(const clap_plugin* plugin, bool is_input);
    /// Fills the info of the port at `index` of that direction; false when there is none.
    bool (*get)(const clap_plugin* plugin, std::uint32_t index, bool is_input, clap_audio_port_info* info);
};

/// The host's side. Main thread.
struct clap_host_audio_ports {
    bool (*is_rescan_flag_supported)(const clap_host* host, std::uint32_t flag);
    /// Reads the ports again as `flags` says.
    void (*rescan)(const clap_host* host, std::uint32_t flags);
};

}  // extern "C"

}  // namespace skeinframe::clap
