#pragma once
// A built CLAP library driven only through its exported `clap_entry`, as a host drives it: the
// entry, one instance over a TestHost, stereo blocks to process. Any step that fails stops the
// program with a line on standard error.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform_clap/clap.hpp"
#include "platform_clap_testing/event_lists.hpp"
#include "platform_clap_testing/test_host.hpp"

namespace skeinframe::clap::testing {

/// The entry of the library at `path`, loaded on first use and kept for the process.
const clap_plugin_entry& load_entry(const char* path);
/// The entry's plug-in factory (after the caller's `init`).
const clap_plugin_factory& factory_of(const clap_plugin_entry& entry);

/// Stereo f32 buffers for one block: separate input and output channels, or shared (in place).
struct StereoBlock {
    StereoBlock(std::uint32_t frames, bool in_place);
    StereoBlock(const StereoBlock&) = delete;
    StereoBlock& operator=(const StereoBlock&) = delete;
    /// The ports point at the block's own pointer arrays: a moved block points them at its own.
    StereoBlock(StereoBlock&& other) noexcept;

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

/// One instance from create and init to destroy, with an `init` of the entry held for its life.
/// The calls are made on the threads the host marks: audio-thread calls inside an AudioThread.
class LoadedPlugin {
public:
    LoadedPlugin(TestHost& host, const clap_plugin_entry& entry, const char* path, const char* plugin_id);
    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    const clap_plugin* raw = nullptr;
    const clap_plugin_params* params = nullptr;
    const clap_plugin_state* state = nullptr;
    /// Null when the plug-in does not offer the extension.
    const clap_plugin_gui* gui = nullptr;
    const clap_plugin_timer_support* timer = nullptr;

    /// activate, then start_processing.
    bool activate(double rate, std::uint32_t max_frames = 4096);
    /// stop_processing, then deactivate.
    void deactivate();
    /// deactivate without stop_processing first, as some hosts do.
    void deactivate_while_processing();
    clap_process_status process(StereoBlock& block, const InputList& in, OutputList& out);
    /// The parameter flush: on the audio thread while active, else on this one.
    void flush(const InputList& in, OutputList& out);
    /// The host-visible value; none when get_value refuses.
    std::optional<double> value(clap_id id);
    /// The saved state through writes of at most 7 bytes, so the plug-in must repeat its writes;
    /// none when save fails.
    std::optional<std::vector<std::uint8_t>> save();
    /// Loads a state through reads of at most 5 bytes, so the plug-in must read to the end.
    bool load(const std::vector<std::uint8_t>& bytes);

private:
    const clap_plugin_entry& entry_;
    bool active_ = false;
};

}  // namespace skeinframe::clap::testing
