/*
 * Declares one audio port. Index 0 is the main stereo port named "main", with two channels; every
 * other index gets nothing.
 */
#include "skeinframe_clap/ports.hpp"

#include "platform_clap/audio_ports.hpp"

namespace skeinframe::ports {

std::optional<clap::AudioPortInfo> audio_port(std::uint32_t index) noexcept {
    if (index != 0) return std::nullopt;
    return clap::AudioPortInfo{0, "main", clap::CLAP_AUDIO_PORT_IS_MAIN, 2, clap::CLAP_PORT_STEREO, 0};
}

}  // namespace skeinframe::ports
