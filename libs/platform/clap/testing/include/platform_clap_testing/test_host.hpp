#pragma once
// A host record for tests: it offers the log, the thread check and the parameter and state host
// sides, keeps what the plug-in tells it, and offers further extension records a test adds.

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform_clap/clap.hpp"

namespace skeinframe::clap::testing {

/// Marks the calling thread as the host's audio thread while it lives.
class AudioThread {
public:
    AudioThread();
    ~AudioThread();
    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;
    static bool here();
};

/// A timer the plug-in registered with the host's timer extension.
struct HostTimer {
    clap_id id;
    std::uint32_t period_ms;
};

struct LogLine {
    clap_log_severity severity;
    std::string message;
};

/// The host. Its main thread is the thread that made it, outside any AudioThread scope; its
/// audio thread is any thread inside one. The plug-in may call it from any thread: the log and
/// the counters are safe to share, the settings are set before the plug-in runs.
class TestHost {
public:
    TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    const clap_host* raw() const noexcept { return &host_; }

    // ---- settings ----
    bool offer_log = true;
    bool offer_thread_check = true;
    /// Forced answers of the thread check, in place of the threads' own.
    std::optional<bool> main_thread;
    std::optional<bool> audio_thread;
    /// Offers "clap.timer-support" (off: a host without timers).
    bool offer_timer = false;
    /// Offers "clap.gui", whose request_resize answers `accept_resize`.
    bool offer_gui = false;
    bool accept_resize = true;
    /// What "clap.timer-support" answers to register_timer.
    bool accept_timer = true;
    /// Offers `record` for extension `id` (the string lives as long as the host), in place of any
    /// record offered under it before; null takes the offer back.
    void offer(const char* id, const void* record);
    /// Runs inside the host's `request_flush`, as hosts that flush at once do.
    std::function<void()> on_flush_request;

    // ---- what the plug-in did ----
    std::atomic<int> rescans{0};
    std::atomic<int> flush_requests{0};
    std::atomic<int> dirty_marks{0};
    std::atomic<int> callback_requests{0};
    /// Main thread: the timers registered and not yet unregistered, and every unregistered id.
    std::vector<HostTimer> timers;
    std::vector<clap_id> unregistered;
    /// Main thread: the sizes asked for through request_resize, accepted or not; the other calls.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> resize_requests;
    int hints_changes = 0;
    int show_requests = 0;
    int hide_requests = 0;
    int closed_calls = 0;

    /// Calls the plug-in's on_timer once for every timer registered now; the number called.
    int fire_timers(const clap_plugin* plugin) const;

    std::vector<LogLine> lines() const;
    /// The log messages alone.
    std::vector<std::string> log() const;
    bool logged(std::string_view message) const;
    void clear_log();

private:
    static TestHost& self(const clap_host* h) { return *static_cast<TestHost*>(h->host_data); }
    static const void* get_extension(const clap_host* host, const char* extension_id);
    bool on_main_thread() const;
    bool on_audio_thread() const;

    clap_host host_{};
    std::thread::id maker_;
    std::vector<std::pair<std::string, const void*>> offered_;
    clap_id next_timer_ = 1;
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;  // guarded by mutex_
};

}  // namespace skeinframe::clap::testing
