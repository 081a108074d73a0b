#pragma once
// The file-descriptor extension: the plug-in has the host's main-thread event loop watch
// its descriptors (a display connection, a pipe).

#include "platform_clap/host.hpp"
#include "platform_clap/plugin.hpp"

#include <cstdint>

namespace skeinframe::clap {

/// The id of the file-descriptor extension, on both sides.
inline constexpr char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";

/// Readiness of a descriptor: what to watch for, and what happened.
using clap_posix_fd_flags = std::uint32_t;

inline constexpr clap_posix_fd_flags CLAP_POSIX_FD_READ = 1u << 0;
inline constexpr clap_posix_fd_flags CLAP_POSIX_FD_WRITE = 1u << 1;
inline constexpr clap_posix_fd_flags CLAP_POSIX_FD_ERROR = 1u << 2;

extern "C" {

/// The plug-in's side. Main thread.
struct clap_plugin_posix_fd_support {
    /// `fd` is ready as `flags` says; called again for as long as it stays ready.
    void (*on_fd)(const clap_plugin* plugin, int fd, clap_posix_fd_flags flags);
};

/// The host's side. Main thread; each answers true on success.
struct clap_host_posix_fd_support {
    bool (*register_fd)(const clap_host* host, int fd, clap_posix_fd_flags flags);
    bool (*modify_fd)(const clap_host* host, int fd, clap_posix_fd_flags flags);
    bool (*unregister_fd)(const clap_host* host, int fd);
};

}  // extern "C"

}  // namespace skeinframe::clap
