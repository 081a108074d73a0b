#pragma once
// The host's thread check: which of the host's threads the caller is on.

#include "platform_clap/host.hpp"

namespace skeinframe::clap {

/// The id of the thread-check extension (host side only).
inline constexpr char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";

extern "C" {

/// The host's side. Any thread.
struct clap_host_thread_check {
    bool (*is_main_thread)(const clap_host* host);
    bool (*is_audio_thread)(const clap_host* host);
};

}  // extern "C"

}  // namespace skeinframe::clap
