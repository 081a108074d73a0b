#pragma once
// The timer extension: the host calls the plug-in back periodically on its main thread.

#include "platform_clap/host.hpp"
#include "platform_clap/id.hpp"
#include "platform_clap/plugin.hpp"

#include <cstdint>

namespace skeinframe::clap {

/// The id of the timer extension, on both sides.
inline constexpr char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";

extern "C" {

/// The plug-in's side. Main thread.
struct clap_plugin_timer_support {
    /// One tick of the timer `timer_id`.
    void (*on_timer)(const clap_plugin* plugin, clap_id timer_id);
};

/// The host's side. Main thread.
struct clap_host_timer_support {
    /// Starts a timer of about `period_ms` milliseconds and gives its id.
    bool (*register_timer)(const clap_host* host, std::uint32_t period_ms, clap_id* timer_id);
    bool (*unregister_timer)(const clap_host* host, clap_id timer_id);
};

}  // extern "C"

}  // namespace skeinframe::clap
