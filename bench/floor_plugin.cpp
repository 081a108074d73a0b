// Floor.clap: the least a stereo CLAP effect can do, the baseline of clap_bench. One stereo port
// in and out and one Gain parameter (a linear factor, read from the block's events); each block
// is the input times the gain. Built on our own CLAP declarations only.

#include <cstdint>
#include <cstring>

#include "platform_clap/clap.hpp"

namespace {

using namespace skeinframe::clap;

// The id of the one parameter; process, the params extension and its value getter all match
// against it.
constexpr clap_id GAIN_ID = 0;
const char* FEATURES[] = {"audio-effect", "stereo", nullptr};

// The factory lists this descriptor, and create compares the requested id with its id field.
const clap_plugin_descriptor DESCRIPTOR{CLAP_VERSION, "bench.floor.gain", "Floor", "bench", "", "", "",
                                        "1.0",        "a stereo gain",    FEATURES};

// The plugin record is the first member, and plugin_data points back to this Floor so that self
// can recover it. gain stays between blocks and starts at the parameter's default of 1.
struct Floor {
    clap_plugin plugin{};
    float gain = 1.0f;
};

// Only valid on a plugin made by create, which sets plugin_data.
Floor& self(const clap_plugin* p) { return *static_cast<Floor*>(p->plugin_data); }

clap_process_status process(const clap_plugin* p, const clap_process* block) {
    Floor& me = self(p);
    const clap_input_events* in = block->in_events;
    // A null event list counts as zero events.
    const std::uint32_t count = in ? in->size(in) : 0;
    for (std::uint32_t e = 0; e < count; ++e) {
        const clap_event_header* h = in->get(in, e);
        if (h->space_id != CLAP_CORE_EVENT_SPACE_ID || h->type != CLAP_EVENT_PARAM_VALUE) continue;
        const auto* v = reinterpret_cast<const clap_event_param_value*>(h);
        // The double value is narrowed to float. The last Gain event in the list wins and applies
        // to the whole block, whatever its sample time. For example, events setting 0.5 at time 0
        // and 1.5 at time 100 give a gain of 1.5 for every frame.
        if (v->param_id == GAIN_ID) me.gain = static_cast<float>(v->value);
    }
    // Events are still taken in when a block has no ports, so the gain is ready for the next
    // block.
    if (block->audio_inputs_count < 1 || block->audio_outputs_count < 1) return CLAP_PROCESS_CONTINUE;
    const clap_audio_buffer& from = block->audio_inputs[0];
    const clap_audio_buffer& to = block->audio_outputs[0];
    const float gain = me.gain;
    // At most two channels are processed, and only as many as both ports have. A one-channel input
    // writes only channel 0 and leaves output channel 1 as the host gave it.
    for (std::uint32_t c = 0; c < 2 && c < from.channel_count && c < to.channel_count; ++c) {
        const float* x = from.data32[c];
        float* y = to.data32[c];
        for (std::uint32_t i = 0; i < block->frames_count; ++i) y[i] = x[i] * gain;
    }
    return CLAP_PROCESS_CONTINUE;
}

const clap_plugin_audio_ports PORTS{
    [](const clap_plugin*, bool) -> std::uint32_t { return 1; },
    [](const clap_plugin*, std::uint32_t index, bool is_input, clap_audio_port_info* info) {
        // Each direction has exactly one port, at index 0.
        if (index != 0) return false;
        *info = {};
        info->id = 0;
        std::strcpy(info->name, is_input ? "in" : "out");
        info->flags = CLAP_AUDIO_PORT_IS_MAIN;
        info->channel_count = 2;
        info->port_type = CLAP_PORT_STEREO;
        // This names the port with id 0 in the other direction, so input and output may share
        // buffers.
        info->in_place_pair = 0;
        return true;
    }};

// The parameter's range is 0 to 2, and its default of 1 matches the gain Floor starts with.
const clap_plugin_params PARAMS{[](const clap_plugin*) -> std::uint32_t { return 1; },
                                [](const clap_plugin*, std::uint32_t index, clap_param_info* info) {
                                    if (index != 0) return false;
                                    *info = {};
                                    info->id = GAIN_ID;
                                    info->flags = CLAP_PARAM_IS_AUTOMATABLE;
                                    std::strcpy(info->name, "Gain");
                                    info->min_value = 0.0;
                                    info->max_value = 2.0;
                                    info->default_value = 1.0;
                                    return true;
                                },
                                [](const clap_plugin* p, clap_id id, double* out) {
                                    // Reports the gain as process last left it, or 1 before any
                                    // event.
                                    if (id != GAIN_ID) return false;
                                    *out = self(p).gain;
                                    return true;
                                },
                                [](const clap_plugin*, clap_id, double, char*, std::uint32_t) { return false; },
                                [](const clap_plugin*, clap_id, const char*, double*) { return false; },
                                [](const clap_plugin*, const clap_input_events*, const clap_output_events*) {}};

// Nothing worth keeping: the benchmark never saves a state.
const clap_plugin_state STATE{[](const clap_plugin*, const clap_ostream*) { return true; },
                              [](const clap_plugin*, const clap_istream*) { return true; }};

// Returns the static extension records by their id string. Any other id gives null.
const void* extension(const clap_plugin*, const char* id) {
    if (std::strcmp(id, CLAP_EXT_AUDIO_PORTS) == 0) return &PORTS;
    if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &PARAMS;
    if (std::strcmp(id, CLAP_EXT_STATE) == 0) return &STATE;
    return nullptr;
}

// An unknown id gives null. The Floor made here is owned by the host's plugin handle until destroy
// deletes it.
const clap_plugin* create(const clap_plugin_factory*, const clap_host*, const char* id) {
    if (std::strcmp(id, DESCRIPTOR.id) != 0) return nullptr;
    auto* floor = new Floor;
    clap_plugin& p = floor->plugin;
    p.desc = &DESCRIPTOR;
    p.plugin_data = floor;
    p.init = [](const clap_plugin*) { return true; };
    // destroy frees the Floor that create allocated, found through plugin_data.
    p.destroy = [](const clap_plugin* q) { delete &self(q); };
    p.activate = [](const clap_plugin*, double, std::uint32_t, std::uint32_t) { return true; };
    p.deactivate = [](const clap_plugin*) {};
    p.start_processing = [](const clap_plugin*) { return true; };
    p.stop_processing = [](const clap_plugin*) {};
    p.reset = [](const clap_plugin*) {};
    p.process = &process;
    p.get_extension = &extension;
    p.on_main_thread = [](const clap_plugin*) {};
    return &p;
}

// The factory offers one plugin, whose descriptor sits at index 0.
const clap_plugin_factory FACTORY{
    [](const clap_plugin_factory*) -> std::uint32_t { return 1; },
    [](const clap_plugin_factory*, std::uint32_t index) { return index == 0 ? &DESCRIPTOR : nullptr; }, &create};

}  // namespace

// clap_entry is exported by name. init always succeeds, and get_factory returns null for a null id
// as well as for an unknown one.
extern "C" __attribute__((visibility("default")))
const clap_plugin_entry clap_entry{CLAP_VERSION, [](const char*) { return true; }, [] {},
                                   [](const char* id) -> const void* {
                                       return id && std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &FACTORY : nullptr;
                                   }};
