/*
 * Drives a CLAP library as a host would. The library is opened once and its entry cached, the
 * entry is initialised per instance, the factory creates the plug-in, and the parameter and state
 * extensions are required up front. Calls that belong on the audio thread run inside AudioThread
 * scopes so the TestHost's thread check answers as a real host would. active_ tells teardown
 * whether processing must be stopped first.
 */
#include "platform_clap_testing/loaded_plugin.hpp"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform_clap_testing/state_streams.hpp"

namespace skeinframe::clap::testing {

namespace {
// Aborting rather than throwing stops the test binary at the first broken step, with the reason on
// standard error.
[[noreturn]] void die(const char* what) {
    std::fprintf(stderr, "test host: %s\n", what);
    std::abort();
}
}  // namespace

const clap_plugin_entry& load_entry(const char* path) {
    static std::mutex mutex;
    // Keyed by path and never closed, so repeated calls for one library return the same entry and
    // its code stays mapped for every instance.
    static std::map<std::string, const clap_plugin_entry*> loaded;
    const std::lock_guard lock(mutex);
    // operator[] inserts a null pointer on the first lookup of a path, which the check below
    // treats as not yet loaded.
    const clap_plugin_entry*& e = loaded[path];
    if (!e) {
        void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!lib) die(dlerror());
        e = static_cast<const clap_plugin_entry*>(dlsym(lib, "clap_entry"));
        if (!e) die("no clap_entry in the library");
    }
    return *e;
}

const clap_plugin_factory& factory_of(const clap_plugin_entry& entry) {
    const void* f = entry.get_factory(CLAP_PLUGIN_FACTORY_ID);
    if (!f) die("no plug-in factory");
    return *static_cast<const clap_plugin_factory*>(f);
}

StereoBlock::StereoBlock(std::uint32_t n, bool in_place) : frames(n), in_place_(in_place) {
    for (int c = 0; c < 2; ++c) {
        in[c].assign(n, 0.0f);
        out[c].assign(n, 0.0f);
        in_ptrs[c] = in[c].data();
        // In place, both pointer arrays name the input vectors, so the plug-in overwrites its
        // input; result() reads in[] in that case.
        out_ptrs[c] = in_place ? in[c].data() : out[c].data();
    }
    in_port.data32 = in_ptrs;
    in_port.channel_count = 2;
    out_port.data32 = out_ptrs;
    out_port.channel_count = 2;
}

StereoBlock::StereoBlock(StereoBlock&& other) noexcept
    : frames(other.frames),
      in{std::move(other.in[0]), std::move(other.in[1])},
      out{std::move(other.out[0]), std::move(other.out[1])},
      in_ptrs{other.in_ptrs[0], other.in_ptrs[1]},
      out_ptrs{other.out_ptrs[0], other.out_ptrs[1]},
      in_port(other.in_port),
      out_port(other.out_port),
      in_place_(other.in_place_) {
    // The copied port records still point at the other block's pointer arrays; these lines aim
    // them at this block's own.
    in_port.data32 = in_ptrs;
    out_port.data32 = out_ptrs;
}

LoadedPlugin::LoadedPlugin(TestHost& host, const clap_plugin_entry& entry, const char* path, const char* plugin_id)
    : entry_(entry) {
    if (!entry_.init(path)) die("entry init failed");
    const clap_plugin_factory& f = factory_of(entry_);
    raw = f.create_plugin(&f, host.raw(), plugin_id);
    if (!raw) die("create_plugin failed");
    if (!raw->init(raw)) die("plug-in init failed");
    params = static_cast<const clap_plugin_params*>(raw->get_extension(raw, CLAP_EXT_PARAMS));
    state = static_cast<const clap_plugin_state*>(raw->get_extension(raw, CLAP_EXT_STATE));
    if (!params || !state) die("no parameter or state extension");
    gui = static_cast<const clap_plugin_gui*>(raw->get_extension(raw, CLAP_EXT_GUI));
    timer = static_cast<const clap_plugin_timer_support*>(raw->get_extension(raw, CLAP_EXT_TIMER_SUPPORT));
}

LoadedPlugin::~LoadedPlugin() {
    // Processing is stopped and the plug-in deactivated before destroy, and the entry is
    // deinitialised only after the instance is gone.
    if (active_) deactivate();
    raw->destroy(raw);
    entry_.deinit();
}

bool LoadedPlugin::activate(double rate, std::uint32_t max_frames) {
    if (!raw->activate(raw, rate, 1, max_frames)) return false;
    const AudioThread audio;
    // activate runs outside any AudioThread scope and start_processing inside one, matching the
    // thread a host uses for each.
    active_ = raw->start_processing(raw);
    return active_;
}

void LoadedPlugin::deactivate() {
    {
        const AudioThread audio;
        raw->stop_processing(raw);
    }
    raw->deactivate(raw);
    active_ = false;
}

void LoadedPlugin::deactivate_while_processing() {
    raw->deactivate(raw);
    active_ = false;
}

clap_process_status LoadedPlugin::process(StereoBlock& block, const InputList& in, OutputList& out) {
    clap_process p{};
    // -1 tells the plug-in there is no steady sample clock for this block.
    p.steady_time = -1;
    p.frames_count = block.frames;
    p.audio_inputs = &block.in_port;
    p.audio_outputs = &block.out_port;
    p.audio_inputs_count = 1;
    p.audio_outputs_count = 1;
    p.in_events = in.raw();
    p.out_events = out.raw();
    const AudioThread audio;
    return raw->process(raw, &p);
}

void LoadedPlugin::flush(const InputList& in, OutputList& out) {
    if (active_) {
        const AudioThread audio;
        params->flush(raw, in.raw(), out.raw());
    } else {
        params->flush(raw, in.raw(), out.raw());
    }
}

std::optional<double> LoadedPlugin::value(clap_id id) {
    double v = 0.0;
    if (!params->get_value(raw, id, &v)) return std::nullopt;
    return v;
}

std::optional<std::vector<std::uint8_t>> LoadedPlugin::save() { return save_state(raw, *state, 7); }

bool LoadedPlugin::load(const std::vector<std::uint8_t>& bytes) { return load_state(raw, *state, bytes, 5); }

}  // namespace skeinframe::clap::testing
