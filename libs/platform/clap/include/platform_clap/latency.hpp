#pragma once
// The latency extension: the plug-in reports its processing delay; the host learns it changed.

#include "platform_clap/host.hpp"
#include "platform_clap/plugin.hpp"

#include <cstdint>

namespace skeinframe::clap {

/// The id of the latency extension, on both sides.
inline constexpr char CLAP_EXT_LATENCY[] = "clap.latency";

extern "C" {

/// The plug-in's side. Main thread.
struct clap_plugin_latency {
    /// The delay in samples between input and output.
    std::uint32_t (*get)(const clap_plugin* plugin);
};

/// The host's side. Main thread.
struct clap_host_latency {
    /// The latency changed; the host reads it again (a change while active needs a restart).
    void (*changed)(const clap_host* host);
};

}  // extern "C"

}  // namespace skeinframe::clap
