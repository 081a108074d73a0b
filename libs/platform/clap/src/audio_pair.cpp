/*
 * Checks the first input port and the first output port of one process call and turns them into a
 * single AudioPair of one sample width, or into a pairing that carries a failure text. side_of
 * classifies each side from its port 0 alone. pair_audio combines the two classifications, and for
 * a 32-bit pair it checks every channel pointer before exposing them as spans.
 */
#include "platform_clap/audio_pair.hpp"

namespace skeinframe::clap {

namespace {

// What one side of the pair offers.
enum class Side { Empty, Both, F32, F64, Broken };

// A nonzero count with a null port array is Broken. A port with zero channels counts as Empty
// whatever its pointers hold.
Side side_of(const clap_audio_buffer* ports, std::uint32_t count) {
    if (count == 0) return Side::Empty;
    if (!ports) return Side::Broken;
    const clap_audio_buffer& port = ports[0];
    if (port.channel_count == 0) return Side::Empty;
    // A port offering both widths fits either kind, so it never causes MIXED_WIDTHS on its own.
    if (port.data32 && port.data64) return Side::Both;
    if (port.data32) return Side::F32;
    if (port.data64) return Side::F64;
    return Side::Broken;
}

template <class T>
bool all_present(T* const* channels, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i)
        if (!channels[i]) return false;
    return true;
}

}  // namespace

AudioPairing pair_audio(const clap_process& process) noexcept {
    if (process.audio_inputs_count == 0 && process.audio_outputs_count == 0) return {};
    const Side in = side_of(process.audio_inputs, process.audio_inputs_count);
    const Side out = side_of(process.audio_outputs, process.audio_outputs_count);
    if (in == Side::Broken || out == Side::Broken) return {{}, NO_BUFFERS};
    if ((in == Side::F32 && out == Side::F64) || (in == Side::F64 && out == Side::F32)) return {{}, MIXED_WIDTHS};
    // For example, Both on one side and F64 on the other gives an F64 pair. That pair is returned
    // with empty spans and no channel check.
    if (in == Side::F64 || out == Side::F64) return {{AudioPair::Kind::F64, {}, {}}, {}};

    AudioPair pair{AudioPair::Kind::F32, {}, {}};
    if (in != Side::Empty) {
        const clap_audio_buffer& port = process.audio_inputs[0];
        if (!all_present(port.data32, port.channel_count)) return {{}, NO_SAMPLES};
        pair.inputs = {port.data32, port.channel_count};
    }
    if (out != Side::Empty) {
        const clap_audio_buffer& port = process.audio_outputs[0];
        if (!all_present(port.data32, port.channel_count)) return {{}, NO_SAMPLES};
        pair.outputs = {port.data32, port.channel_count};
    }
    return {pair, {}};
}

}  // namespace skeinframe::clap
