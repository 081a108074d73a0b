#pragma once
// The audio-port, note-port and latency answers: one stereo port each way, no note ports, no
// latency.

#include <cstdint>
#include <optional>

#include "platform_clap/extension_info.hpp"

namespace skeinframe::ports {

/// Audio ports per direction: 1.
inline constexpr std::uint32_t AUDIO_PORTS = 1;
/// Index 0 in either direction: id 0, "main", the main-port flag only, 2 channels, "stereo",
/// in-place pair 0. None for any other index.
std::optional<clap::AudioPortInfo> audio_port(std::uint32_t index) noexcept;

/// Note ports per direction: 0.
inline constexpr std::uint32_t NOTE_PORTS = 0;
/// Processing delay in samples: 0.
inline constexpr std::uint32_t LATENCY = 0;

}  // namespace skeinframe::ports
