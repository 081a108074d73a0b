/*
 * Gives the binding layer a clap_host whose host_data points back at this object, so its static
 * callbacks recover it and write into its public fields. get_extension reads the offer flags at
 * every call, so a test can withdraw the log or the thread check between calls. The params table
 * is offered regardless of the flags; it counts rescans and flush requests.
 */
#pragma once
// A host record for the binding layer's tests: it keeps every log message and answers the
// thread check as the test says.

#include <cstring>
#include <string>
#include <vector>

#include "platform_clap/clap.hpp"

namespace skeinframe::clap::testing {

struct LogLine {
    clap_log_severity severity;
    std::string message;
};

class FakeHost {
public:
    // While false, get_extension returns null for the log and the thread check, so neither is
    // available to the binding layer.
    bool offer_log = true;
    bool offer_thread_check = true;
    // Answers given by the thread check, read at each call.
    bool main_thread = true;
    bool audio_thread = true;
    int flush_requests = 0;
    int rescans = 0;
    std::vector<LogLine> lines;

    // host_data is set to this; every callback reaches the object through it.
    FakeHost() {
        host_.clap_version = CLAP_VERSION;
        host_.host_data = this;
        host_.name = "fake";
        host_.vendor = "";
        host_.url = "";
        host_.version = "1";
        host_.get_extension = &get_extension;
        host_.request_restart = [](const clap_host*) {};
        host_.request_process = [](const clap_host*) {};
        host_.request_callback = [](const clap_host*) {};
    }
    // A copy would keep host_data pointing at the original, so its callbacks would write into the
    // wrong object.
    FakeHost(const FakeHost&) = delete;

    const clap_host* raw() const { return &host_; }
    bool logged(const std::string& text) const {
        for (const auto& l : lines)
            if (l.message == text) return true;
        return false;
    }

private:
    static FakeHost& self(const clap_host* h) { return *static_cast<FakeHost*>(h->host_data); }
    // Ids are compared exactly with strcmp; any id other than these three gets null.
    static const void* get_extension(const clap_host* h, const char* id) {
        FakeHost& me = self(h);
        if (me.offer_log && std::strcmp(id, CLAP_EXT_LOG) == 0) return &LOG;
        if (me.offer_thread_check && std::strcmp(id, CLAP_EXT_THREAD_CHECK) == 0) return &THREAD_CHECK;
        if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &PARAMS;
        return nullptr;
    }
    // Copies each message into lines with its severity.
    static inline const clap_host_log LOG{[](const clap_host* h, clap_log_severity s, const char* m) {
        self(h).lines.push_back({s, m});
    }};
    // The first function answers is_main_thread and the second answers is_audio_thread.
    static inline const clap_host_thread_check THREAD_CHECK{
        [](const clap_host* h) { return self(h).main_thread; },
        [](const clap_host* h) { return self(h).audio_thread; }};
    // Rescan bumps rescans, clear does nothing and request_flush bumps flush_requests.
    static inline const clap_host_params PARAMS{[](const clap_host* h, clap_param_rescan_flags) { ++self(h).rescans; },
                                                [](const clap_host*, clap_id, clap_param_clear_flags) {},
                                                [](const clap_host* h) { ++self(h).flush_requests; }};
    clap_host host_{};
};

} // namespace skeinframe::clap::testing
