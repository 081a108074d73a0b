#pragma once
// A small CLAP host for end-to-end tests: it loads Tallowin.clap, offers the log, the parameter
// host side, the state host side and a thread check, and drives an instance through the
// records the library hands out. Nothing of the plug-in's code is linked in.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform_clap/clap.hpp"

namespace host {

using namespace skeinframe::clap;

/// The library's entry record (loaded once, kept for the process).
const clap_plugin_entry& entry();
/// The entry record of the CLAP library at `path` (loaded when first asked for, kept for the process).
const clap_plugin_entry& entry_at(const char* path);

/// Where an instance comes from: a CLAP library and a plug-in id in it.
struct Source {
    const char* path;
    const char* id;
};
/// Tallowin in the built Tallowin.clap.
Source tallowin();
/// The plug-in factory (after the caller's `init`).
const clap_plugin_factory& factory();

/// Marks the calling thread as the host's audio thread while it lives.
class AudioThread {
public:
    AudioThread();
    ~AudioThread();
    AudioThread(const AudioThread&) = delete;
    /// Whether the calling thread is marked.
    static bool here();
};

/// The host record and what the plug-in told it. Its main thread is the one that made it.
class TestHost {
public:
    TestHost();
    TestHost(const TestHost&) = delete;

    const clap_host* raw() const { return &host_; }
    /// Every log message so far.
    std::vector<std::string> log() const;
    bool logged(const std::string& message) const;
    void clear_log();

    std::atomic<int> rescans{0};
    std::atomic<int> flush_requests{0};
    std::atomic<int> dirty_marks{0};

private:
    static TestHost& self(const clap_host* h) { return *static_cast<TestHost*>(h->host_data); }
    static const void* get_extension(const clap_host* h, const char* id);

    clap_host host_{};
    std::thread::id main_;
    mutable std::mutex mutex_;
    std::vector<std::string> log_;
};

/// A host input list of parameter-value events.
class InputList {
public:
    InputList();
    InputList(const InputList&) = delete;
    InputList& value(std::uint32_t time, clap_id id, double v);
    InputList& clear();
    const clap_input_events* raw() const { return &list_; }
    std::size_t size() const { return events_.size(); }

private:
    std::vector<clap_event_param_value> events_;
    clap_input_events list_{};
};

/// What the plug-in pushed: parameter values and gestures, in order.
class OutputList {
public:
    struct Event {
        std::uint16_t type;
        clap_id id;
        double value;
    };
    OutputList();
    OutputList(const OutputList&) = delete;
    const clap_output_events* raw() const { return &list_; }
    std::vector<Event> events;

private:
    clap_output_events list_{};
};

/// Stereo buffers for one block: separate input and output channels, or shared (in place).
struct StereoBlock {
    StereoBlock(std::uint32_t frames, bool in_place);
    std::uint32_t frames;
    std::vector<float> in[2], out[2];
    float* in_ptrs[2];
    float* out_ptrs[2];
    clap_audio_buffer in_port{}, out_port{};
    /// The processed samples of channel c.
    const std::vector<float>& result(int c) const { return in_place_ ? in[c] : out[c]; }

private:
    bool in_place_;
};

/// One instance of the plug-in, from create and init to destroy, with the entry held for its life.
class Plugin {
public:
    explicit Plugin(TestHost& host, Source from = tallowin());
    ~Plugin();
    Plugin(const Plugin&) = delete;

    const clap_plugin* raw = nullptr;
    const clap_plugin_params* params = nullptr;
    const clap_plugin_state* state = nullptr;

    /// activate, then start_processing on an audio thread.
    bool activate(double rate, std::uint32_t max_frames = 4096);
    /// stop_processing on an audio thread, then deactivate.
    void deactivate();
    /// One process call on an audio thread.
    clap_process_status process(StereoBlock& block, const InputList& in, OutputList& out);
    /// The parameter flush: on an audio thread while active, else here.
    void flush(const InputList& in, OutputList& out);
    /// The host-visible value of a parameter; none when get_value refuses.
    std::optional<double> value(clap_id id);
    /// The saved state; none when save failed.
    std::optional<std::vector<std::uint8_t>> save();
    /// Loads a state.
    bool load(const std::vector<std::uint8_t>& bytes);

private:
    TestHost& host_;
    const clap_plugin_entry& entry_;
    bool active_ = false;
};

} // namespace host
