#pragma once
// The plug-in factory, the one factory a plug-in library must offer.

#include "platform_clap/host.hpp"
#include "platform_clap/plugin.hpp"

#include <cstdint>

namespace skeinframe::clap {

/// The id under which `clap_plugin_entry::get_factory` gives the plug-in factory.
inline constexpr char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

extern "C" {

/// Lists the library's plug-ins and creates instances of them. Any thread.
struct clap_plugin_factory {
    std::uint32_t (*get_plugin_count)(const clap_plugin_factory* factory);
    /// The descriptor at `index`, or null.
    const clap_plugin_descriptor* (*get_plugin_descriptor)(const clap_plugin_factory* factory, std::uint32_t index);
    /// A new, not yet initialised instance of the plug-in `plugin_id`, or null.
    const clap_plugin* (*create_plugin)(const clap_plugin_factory* factory, const clap_host* host,
                                        const char* plugin_id);
};

}  // extern "C"

}  // namespace skeinframe::clap
