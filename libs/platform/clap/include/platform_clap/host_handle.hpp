#pragma once
// The host of one instance as the binding layer and the shell reach it: its record, and the
// host extensions looked up once when the instance is initialised.

#include <optional>
#include <string_view>

#include "platform_clap/host.hpp"
#include "platform_clap/log.hpp"
#include "platform_clap/params.hpp"
#include "platform_clap/thread_check.hpp"

namespace skeinframe::clap {

/// What precedes a message on standard error when the host offers no log.
inline constexpr std::string_view STDERR_PREFIX = "[CLAP_PLUGIN_ERROR] ";

/// The host's record with its log, thread check and parameter extension. The lookups happen in
/// `query_extensions` on the main thread (in the instance's `init`); afterwards every thread
/// reads the handle without changing it.
class HostHandle {
public:
    /// A handle on `host` (may be null) with no extensions looked up yet.
    explicit HostHandle(const clap_host* host) noexcept : host_(host) {}

    /// Looks up "clap.log", "clap.thread-check" and "clap.params" on the host.
    void query_extensions() noexcept;

    const clap_host* raw() const noexcept { return host_; }
    /// The host's extension registered under `id`, or null; any thread.
    const void* extension(const char* id) const noexcept;

    /// Sends the message to the host's log, or else writes it as one line to standard error after
    /// STDERR_PREFIX. Any thread; allocates nothing (a message beyond 2047 bytes is cut).
    void log(clap_log_severity severity, std::string_view message) const noexcept;

    /// Whether the caller runs on the host's main thread; none when the host has no thread check.
    std::optional<bool> on_main_thread() const noexcept;
    /// Whether the caller runs on one of the host's audio threads; none without a thread check.
    std::optional<bool> on_audio_thread() const noexcept;

    /// Asks the host for a parameter flush; false when it has no parameter extension.
    bool request_param_flush() const noexcept;
    /// Asks the host to read parameters again as `flags` says; false without a parameter extension.
    bool rescan_params(clap_param_rescan_flags flags) const noexcept;

private:
    const clap_host* host_;
    const clap_host_log* log_ = nullptr;
    const clap_host_thread_check* thread_check_ = nullptr;
    const clap_host_params* params_ = nullptr;
};

/// Writes the message as one line to standard error after STDERR_PREFIX; allocates nothing.
void log_to_stderr(std::string_view message) noexcept;

}  // namespace skeinframe::clap
