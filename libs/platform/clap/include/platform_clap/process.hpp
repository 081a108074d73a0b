#pragma once
// One processing call: the audio buffers, the event lists and what the plug-in answers.

#include "platform_clap/events.hpp"

#include <cstdint>

namespace skeinframe::clap {

/// The answer of `process`.
using clap_process_status = std::int32_t;

/// Failed: the host throws this block's output away.
inline constexpr clap_process_status CLAP_PROCESS_ERROR = 0;
/// Keep calling, whatever the input.
inline constexpr clap_process_status CLAP_PROCESS_CONTINUE = 1;
/// Keep calling while the input is not silent.
inline constexpr clap_process_status CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2;
/// Keep calling for the length of the plug-in's tail.
inline constexpr clap_process_status CLAP_PROCESS_TAIL = 3;
/// The host may stop calling until an event or non-silent input arrives.
inline constexpr clap_process_status CLAP_PROCESS_SLEEP = 4;

extern "C" {

/// One audio port's channels for a block: 32-bit or 64-bit sample pointers, one per channel.
struct clap_audio_buffer {
    float** data32;
    double** data64;
    std::uint32_t channel_count;
    /// Latency to or from the audio interface, in samples.
    std::uint32_t latency;
    /// Bit i set: channel i holds one value for the whole block.
    std::uint64_t constant_mask;
};

/// Everything one `process` call works on.
struct clap_process {
    /// A sample counter that only grows, or -1 when the host has none.
    std::int64_t steady_time;
    std::uint32_t frames_count;
    /// The transport at the block's start, or null (free-running host).
    const clap_event_transport* transport;
    const clap_audio_buffer* audio_inputs;
    clap_audio_buffer* audio_outputs;
    std::uint32_t audio_inputs_count;
    std::uint32_t audio_outputs_count;
    const clap_input_events* in_events;
    const clap_output_events* out_events;
};

}  // extern "C"

}  // namespace skeinframe::clap
