#pragma once
// The entry record a CLAP library exports under the symbol `clap_entry`.

#include "platform_clap/version.hpp"

namespace skeinframe::clap {

extern "C" {

/// What the host finds at `clap_entry`: the version, then the library's three entry points.
struct clap_plugin_entry {
    struct clap_version clap_version;
    /// Readies the library; `plugin_path` is where it was loaded from. Any thread; may repeat.
    bool (*init)(const char* plugin_path);
    /// Undoes one `init`.
    void (*deinit)();
    /// The factory registered under `factory_id`, or null.
    const void* (*get_factory)(const char* factory_id);
};

}  // extern "C"

}  // namespace skeinframe::clap
