#pragma once
// The host's log: messages from the plug-in shown or kept by the host.

#include "platform_clap/host.hpp"

#include <cstdint>

namespace skeinframe::clap {

/// The id of the log extension (host side only).
inline constexpr char CLAP_EXT_LOG[] = "clap.log";

/// How serious a message is.
using clap_log_severity = std::int32_t;

inline constexpr clap_log_severity CLAP_LOG_DEBUG = 0;
inline constexpr clap_log_severity CLAP_LOG_INFO = 1;
inline constexpr clap_log_severity CLAP_LOG_WARNING = 2;
inline constexpr clap_log_severity CLAP_LOG_ERROR = 3;
inline constexpr clap_log_severity CLAP_LOG_FATAL = 4;
/// The host broke a rule of the interface (a call on the wrong thread or in the wrong state).
inline constexpr clap_log_severity CLAP_LOG_HOST_MISBEHAVING = 5;
/// The plug-in broke a rule; for layers that sit between plug-in and host.
inline constexpr clap_log_severity CLAP_LOG_PLUGIN_MISBEHAVING = 6;

extern "C" {

/// The host's side. Any thread.
struct clap_host_log {
    /// Logs one zero-terminated UTF-8 message.
    void (*log)(const clap_host* host, clap_log_severity severity, const char* msg);
};

}  // extern "C"

}  // namespace skeinframe::clap
