#pragma once
// The state extension: the plug-in saves and loads its state; the host learns it changed.

#include "platform_clap/host.hpp"
#include "platform_clap/plugin.hpp"
#include "platform_clap/stream.hpp"

namespace skeinframe::clap {

/// The id of the state extension, on both sides.
inline constexpr char CLAP_EXT_STATE[] = "clap.state";

extern "C" {

/// The plug-in's side. Main thread.
struct clap_plugin_state {
    /// Writes the whole state to the stream.
    bool (*save)(const clap_plugin* plugin, const clap_ostream* stream);
    /// Reads a state that `save` wrote.
    bool (*load)(const clap_plugin* plugin, const clap_istream* stream);
};

/// The host's side. Main thread.
struct clap_host_state {
    /// The state changed since the last save: the project needs saving.
    void (*mark_dirty)(const clap_host* host);
};

}  // extern "C"

}  // namespace skeinframe::clap
