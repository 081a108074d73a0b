#pragma once
// A plug-in's state saved to and loaded from memory through the host's stream records.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "platform_clap/plugin.hpp"
#include "platform_clap/state.hpp"

namespace skeinframe::clap::testing {

/// No limit on the bytes one stream call moves.
inline constexpr std::size_t WHOLE = std::numeric_limits<std::size_t>::max();

/// The saved state, each write taking at most `chunk` bytes (so the plug-in must repeat its
/// writes); none when save fails.
std::optional<std::vector<std::uint8_t>> save_state(const clap_plugin* plugin, const clap_plugin_state& state,
                                                    std::size_t chunk = WHOLE);
/// Loads `bytes`, each read giving at most `chunk` of them; the plug-in's answer.
bool load_state(const clap_plugin* plugin, const clap_plugin_state& state, std::span<const std::uint8_t> bytes,
                std::size_t chunk = WHOLE);

}  // namespace skeinframe::clap::testing
