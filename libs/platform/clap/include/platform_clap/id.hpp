#pragma once
// Ids and fixed text sizes shared by every part of the CLAP interface.

#include <cstddef>
#include <cstdint>

namespace skeinframe::clap {

/// An id the plug-in or the host hands out: parameters, ports, timers.
using clap_id = std::uint32_t;

/// The id that names nothing.
inline constexpr clap_id CLAP_INVALID_ID = UINT32_MAX;

/// Capacity, terminating zero included, of a name field (`char[CLAP_NAME_SIZE]`).
inline constexpr std::size_t CLAP_NAME_SIZE = 256;

/// Capacity, terminating zero included, of a path or module field.
inline constexpr std::size_t CLAP_PATH_SIZE = 1024;

}  // namespace skeinframe::clap
