#pragma once
// The plug-in's descriptor and the record through which the host drives an instance.

#include "platform_clap/host.hpp"
#include "platform_clap/process.hpp"
#include "platform_clap/version.hpp"

#include <cstdint>

namespace skeinframe::clap {

extern "C" {

/// What the host may know of a plug-in before creating it. Texts are UTF-8; the feature
/// list ends with a null pointer.
struct clap_plugin_descriptor {
    struct clap_version clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    const char** features;
};

/// One plug-in instance as the host sees it.
struct clap_plugin {
    const clap_plugin_descriptor* desc;
    /// The plug-in's own pointer; the host leaves it alone.
    void* plugin_data;
    /// Second construction step, once the host may be called. Main thread.
    bool (*init)(const clap_plugin* plugin);
    /// Frees the instance (deactivating it first when needed). Main thread.
    void (*destroy)(const clap_plugin* plugin);
    /// Prepares for processing at a rate with block sizes in [min, max]. Main thread.
    bool (*activate)(const clap_plugin* plugin, double sample_rate, std::uint32_t min_frames_count,
                     std::uint32_t max_frames_count);
    /// Ends processing; undoes `activate`. Main thread.
    void (*deactivate)(const clap_plugin* plugin);
    /// Audio thread, before the first `process` of a run.
    bool (*start_processing)(const clap_plugin* plugin);
    /// Audio thread, after the last `process` of a run.
    void (*stop_processing)(const clap_plugin* plugin);
    /// Clears buffers and tails, as after activation. Audio thread.
    void (*reset)(const clap_plugin* plugin);
    /// One block of audio and events. Audio thread.
    clap_process_status (*process)(const clap_plugin* plugin, const clap_process* process);
    /// The plug-in's extension registered under `id`, or null. Any thread.
    const void* (*get_extension)(const clap_plugin* plugin, const char* id);
    /// Answers the host's `request_callback`. Main thread.
    void (*on_main_thread)(const clap_plugin* plugin);
};

}  // extern "C"

}  // namespace skeinframe::clap
