#pragma once
// The host's record that a plug-in receives at creation.

#include "platform_clap/version.hpp"

namespace skeinframe::clap {

extern "C" {

/// The host as the plug-in sees it: who it is and the few requests every host answers.
struct clap_host {
    struct clap_version clap_version;
    /// The host's own pointer; the plug-in leaves it alone.
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    /// The host's extension registered under `extension_id`, or null. Any thread.
    const void* (*get_extension)(const clap_host* host, const char* extension_id);
    /// Asks for deactivate and activate again (new latency, ports, ...). Any thread.
    void (*request_restart)(const clap_host* host);
    /// Asks for processing to start even without audio input. Any thread.
    void (*request_process)(const clap_host* host);
    /// Asks for one call of the plug-in's `on_main_thread`. Any thread.
    void (*request_callback)(const clap_host* host);
};

}  // extern "C"

}  // namespace skeinframe::clap
