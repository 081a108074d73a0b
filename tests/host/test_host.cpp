#include "test_host.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {
thread_local int audio_marks = 0;

[[noreturn]] void die(const char* what) {
    std::fprintf(stderr, "test host: %s\n", what);
    std::abort();
}
} // namespace

const clap_plugin_entry& entry_at(const char* path) {
    // The library stays loaded: dlopen counts its own references and nothing here closes it.
    void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!lib) die(dlerror());
    auto* e = static_cast<const clap_plugin_entry*>(dlsym(lib, "clap_entry"));
    if (!e) die("no clap_entry in the library");
    return *e;
}

const clap_plugin_entry& entry() {
    static const clap_plugin_entry& found = entry_at(TALLOWIN_CLAP_PATH);
    return found;
}

Source tallowin() { return {TALLOWIN_CLAP_PATH, "labs.ostrel.tallowin"}; }

const clap_plugin_factory& factory() {
    const void* f = entry().get_factory(CLAP_PLUGIN_FACTORY_ID);
    if (!f) die("no plug-in factory");
    // Callers hold their own init, so the lookup leaves the count alone.
    return *static_cast<const clap_plugin_factory*>(f);
}

AudioThread::AudioThread() { ++audio_marks; }
AudioThread::~AudioThread() { --audio_marks; }
bool AudioThread::here() { return audio_marks > 0; }

TestHost::TestHost() : main_(std::this_thread::get_id()) {
    host_.clap_version = CLAP_VERSION;
    host_.host_data = this;
    host_.name = "skeinframe test host";
    host_.vendor = "skeinframe";
    host_.url = "";
    host_.version = "1.0";
    host_.get_extension = &get_extension;
    host_.request_restart = [](const clap_host*) {};
    host_.request_process = [](const clap_host*) {};
    host_.request_callback = [](const clap_host*) {};
}

std::vector<std::string> TestHost::log() const {
    const std::lock_guard lock(mutex_);
    return log_;
}

bool TestHost::logged(const std::string& message) const {
    const auto lines = log();
    return std::find(lines.begin(), lines.end(), message) != lines.end();
}

void TestHost::clear_log() {
    const std::lock_guard lock(mutex_);
    log_.clear();
}

const void* TestHost::get_extension(const clap_host*, const char* id) {
    static const clap_host_log LOG{[](const clap_host* h, clap_log_severity, const char* msg) {
        TestHost& me = self(h);
        const std::lock_guard lock(me.mutex_);
        me.log_.emplace_back(msg);
    }};
    static const clap_host_thread_check THREADS{
        [](const clap_host* h) { return std::this_thread::get_id() == self(h).main_ && !AudioThread::here(); },
        [](const clap_host*) { return AudioThread::here(); }};
    static const clap_host_params PARAMS{[](const clap_host* h, clap_param_rescan_flags) { ++self(h).rescans; },
                                         [](const clap_host*, clap_id, clap_param_clear_flags) {},
                                         [](const clap_host* h) { ++self(h).flush_requests; }};
    static const clap_host_state STATE{[](const clap_host* h) { ++self(h).dirty_marks; }};
    if (std::strcmp(id, CLAP_EXT_LOG) == 0) return &LOG;
    if (std::strcmp(id, CLAP_EXT_THREAD_CHECK) == 0) return &THREADS;
    if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &PARAMS;
    if (std::strcmp(id, CLAP_EXT_STATE) == 0) return &STATE;
    return nullptr;
}

InputList::InputList() {
    list_.ctx = this;
    list_.size = [](const clap_input_events* l) {
        return static_cast<std::uint32_t>(static_cast<const InputList*>(l->ctx)->events_.size());
    };
    list_.get = [](const clap_input_events* l, std::uint32_t i) -> const clap_event_header* {
        const auto& events = static_cast<const InputList*>(l->ctx)->events_;
        return i < events.size() ? &events[i].header : nullptr;
    };
}

InputList& InputList::value(std::uint32_t time, clap_id id, double v) {
    clap_event_param_value e{};
    e.header = {sizeof e, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    e.param_id = id;
    e.note_id = -1;
    e.port_index = e.channel = e.key = -1;
    e.value = v;
    events_.push_back(e);
    return *this;
}

InputList& InputList::clear() {
    events_.clear();
    return *this;
}

OutputList::OutputList() {
    list_.ctx = this;
    list_.try_push = [](const clap_output_events* l, const clap_event_header* h) {
        auto& me = *static_cast<OutputList*>(l->ctx);
        if (h->type == CLAP_EVENT_PARAM_VALUE) {
            const auto* e = reinterpret_cast<const clap_event_param_value*>(h);
            me.events.push_back({h->type, e->param_id, e->value});
        } else if (h->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || h->type == CLAP_EVENT_PARAM_GESTURE_END) {
            me.events.push_back({h->type, reinterpret_cast<const clap_event_param_gesture*>(h)->param_id, 0.0});
        }
        return true;
    };
}

StereoBlock::StereoBlock(std::uint32_t n, bool in_place) : frames(n), in_place_(in_place) {
    for (int c = 0; c < 2; ++c) {
        in[c].assign(n, 0.0f);
        out[c].assign(n, 0.0f);
        in_ptrs[c] = in[c].data();
        out_ptrs[c] = in_place ? in[c].data() : out[c].data();
    }
    in_port.data32 = in_ptrs;
    in_port.channel_count = 2;
    out_port.data32 = out_ptrs;
    out_port.channel_count = 2;
}

Plugin::Plugin(TestHost& host, Source from) : host_(host), entry_(entry_at(from.path)) {
    if (!entry_.init(from.path)) die("entry init failed");
    const void* found = entry_.get_factory(CLAP_PLUGIN_FACTORY_ID);
    if (!found) die("no plug-in factory");
    const auto& f = *static_cast<const clap_plugin_factory*>(found);
    raw = f.create_plugin(&f, host.raw(), from.id);
    if (!raw) die("create_plugin failed");
    if (!raw->init(raw)) die("plug-in init failed");
    params = static_cast<const clap_plugin_params*>(raw->get_extension(raw, CLAP_EXT_PARAMS));
    state = static_cast<const clap_plugin_state*>(raw->get_extension(raw, CLAP_EXT_STATE));
    if (!params || !state) die("no parameter or state extension");
}

Plugin::~Plugin() {
    if (active_) deactivate();
    raw->destroy(raw);
    entry_.deinit();
}

bool Plugin::activate(double rate, std::uint32_t max_frames) {
    if (!raw->activate(raw, rate, 1, max_frames)) return false;
    const AudioThread audio;
    active_ = raw->start_processing(raw);
    return active_;
}

void Plugin::deactivate() {
    {
        const AudioThread audio;
        raw->stop_processing(raw);
    }
    raw->deactivate(raw);
    active_ = false;
}

clap_process_status Plugin::process(StereoBlock& block, const InputList& in, OutputList& out) {
    clap_process p{};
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

void Plugin::flush(const InputList& in, OutputList& out) {
    if (active_) {
        const AudioThread audio;
        params->flush(raw, in.raw(), out.raw());
    } else {
        params->flush(raw, in.raw(), out.raw());
    }
}

std::optional<double> Plugin::value(clap_id id) {
    double v = 0.0;
    if (!params->get_value(raw, id, &v)) return std::nullopt;
    return v;
}

std::optional<std::vector<std::uint8_t>> Plugin::save() {
    std::vector<std::uint8_t> bytes;
    const clap_ostream out{&bytes, [](const clap_ostream* s, const void* buf, std::uint64_t n) -> std::int64_t {
                               auto& b = *static_cast<std::vector<std::uint8_t>*>(s->ctx);
                               // Takes at most 7 bytes a call, so the plug-in must repeat its writes.
                               const std::size_t k = std::min<std::uint64_t>(n, 7);
                               b.insert(b.end(), static_cast<const std::uint8_t*>(buf),
                                        static_cast<const std::uint8_t*>(buf) + k);
                               return static_cast<std::int64_t>(k);
                           }};
    if (!state->save(raw, &out)) return std::nullopt;
    return bytes;
}

bool Plugin::load(const std::vector<std::uint8_t>& bytes) {
    struct Source {
        const std::vector<std::uint8_t>& bytes;
        std::size_t pos = 0;
    } src{bytes};
    const clap_istream in{&src, [](const clap_istream* s, void* buf, std::uint64_t n) -> std::int64_t {
                              auto& me = *static_cast<Source*>(s->ctx);
                              // Gives at most 5 bytes a call, so the plug-in must read to the end.
                              const std::size_t k = std::min<std::uint64_t>({n, 5, me.bytes.size() - me.pos});
                              std::memcpy(buf, me.bytes.data() + me.pos, k);
                              me.pos += k;
                              return static_cast<std::int64_t>(k);
                          }};
    return state->load(raw, &in);
}

} // namespace host
