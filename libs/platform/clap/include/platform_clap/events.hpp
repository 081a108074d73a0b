#pragma once
// Timed events between host and plug-in: the common header, the core event kinds and the
// two event lists that `process` and the parameter flush receive.

#include "platform_clap/id.hpp"

#include <cstdint>

namespace skeinframe::clap {

/// Musical time in beats, fixed point with 31 fraction bits.
using clap_beattime = std::int64_t;
/// Time in seconds, fixed point with 31 fraction bits.
using clap_sectime = std::int64_t;

/// One beat (or one second) in the fixed-point times above.
inline constexpr std::int64_t CLAP_BEATTIME_FACTOR = std::int64_t{1} << 31;
inline constexpr std::int64_t CLAP_SECTIME_FACTOR = std::int64_t{1} << 31;

/// The event space of every kind declared here.
inline constexpr std::uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

/// Header flags: a live user action; an event that automation recording should skip.
inline constexpr std::uint32_t CLAP_EVENT_IS_LIVE = 1u << 0;
inline constexpr std::uint32_t CLAP_EVENT_DONT_RECORD = 1u << 1;

/// Event kinds of the core space (the header's `type`).
inline constexpr std::uint16_t CLAP_EVENT_NOTE_ON = 0;
inline constexpr std::uint16_t CLAP_EVENT_NOTE_OFF = 1;
inline constexpr std::uint16_t CLAP_EVENT_NOTE_CHOKE = 2;
inline constexpr std::uint16_t CLAP_EVENT_NOTE_END = 3;
inline constexpr std::uint16_t CLAP_EVENT_NOTE_EXPRESSION = 4;
inline constexpr std::uint16_t CLAP_EVENT_PARAM_VALUE = 5;
inline constexpr std::uint16_t CLAP_EVENT_PARAM_MOD = 6;
inline constexpr std::uint16_t CLAP_EVENT_PARAM_GESTURE_BEGIN = 7;
inline constexpr std::uint16_t CLAP_EVENT_PARAM_GESTURE_END = 8;
inline constexpr std::uint16_t CLAP_EVENT_TRANSPORT = 9;
inline constexpr std::uint16_t CLAP_EVENT_MIDI = 10;
inline constexpr std::uint16_t CLAP_EVENT_MIDI_SYSEX = 11;
inline constexpr std::uint16_t CLAP_EVENT_MIDI2 = 12;

/// Transport flags: which fields of `clap_event_transport` hold something, and the play state.
inline constexpr std::uint32_t CLAP_TRANSPORT_HAS_TEMPO = 1u << 0;
inline constexpr std::uint32_t CLAP_TRANSPORT_HAS_BEATS_TIMELINE = 1u << 1;
inline constexpr std::uint32_t CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 1u << 2;
inline constexpr std::uint32_t CLAP_TRANSPORT_HAS_TIME_SIGNATURE = 1u << 3;
inline constexpr std::uint32_t CLAP_TRANSPORT_IS_PLAYING = 1u << 4;
inline constexpr std::uint32_t CLAP_TRANSPORT_IS_RECORDING = 1u << 5;
inline constexpr std::uint32_t CLAP_TRANSPORT_IS_LOOP_ACTIVE = 1u << 6;
inline constexpr std::uint32_t CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL = 1u << 7;

extern "C" {

/// The start of every event: its whole size in bytes, its sample time in the block, its
/// space and kind, and the flags above.
struct clap_event_header {
    std::uint32_t size;
    std::uint32_t time;
    std::uint16_t space_id;
    std::uint16_t type;
    std::uint32_t flags;
};

/// Note on, off, choke and end. Port, channel, key and note id are -1 as wildcards.
struct clap_event_note {
    clap_event_header header;
    std::int32_t note_id;
    std::int16_t port_index;
    std::int16_t channel;  ///< 0..15
    std::int16_t key;      ///< 0..127
    double velocity;       ///< 0..1
};

/// A parameter's new plain value, optionally aimed at one note, port, channel or key.
struct clap_event_param_value {
    clap_event_header header;
    clap_id param_id;
    /// The cookie the plug-in gave in the parameter's info, or null.
    void* cookie;
    std::int32_t note_id;
    std::int16_t port_index;
    std::int16_t channel;
    std::int16_t key;
    double value;
};

/// A modulation amount added to a parameter's value, addressed like a value event.
struct clap_event_param_mod {
    clap_event_header header;
    clap_id param_id;
    void* cookie;
    std::int32_t note_id;
    std::int16_t port_index;
    std::int16_t channel;
    std::int16_t key;
    double amount;
};

/// The start or end of a user's adjustment of one parameter.
struct clap_event_param_gesture {
    clap_event_header header;
    clap_id param_id;
};

/// The transport at an instant: positions, tempo, loop, bar and time signature.
struct clap_event_transport {
    clap_event_header header;
    std::uint32_t flags;
    clap_beattime song_pos_beats;
    clap_sectime song_pos_seconds;
    double tempo;      ///< beats per minute
    double tempo_inc;  ///< tempo change per sample until the next transport event
    clap_beattime loop_start_beats;
    clap_beattime loop_end_beats;
    clap_sectime loop_start_seconds;
    clap_sectime loop_end_seconds;
    clap_beattime bar_start;
    std::int32_t bar_number;
    std::uint16_t tsig_num;
    std::uint16_t tsig_denom;
};

/// One MIDI 1.0 message of three bytes on a note port.
struct clap_event_midi {
    clap_event_header header;
    std::uint16_t port_index;
    std::uint8_t data[3];
};

/// A MIDI system-exclusive message; the bytes live only as long as the call that carries them.
struct clap_event_midi_sysex {
    clap_event_header header;
    std::uint16_t port_index;
    const std::uint8_t* buffer;
    std::uint32_t size;
};

/// One MIDI 2.0 universal packet of four words.
struct clap_event_midi2 {
    clap_event_header header;
    std::uint16_t port_index;
    std::uint32_t data[4];
};

/// The host's events for a block, sorted by time.
struct clap_input_events {
    /// The host's own pointer.
    void* ctx;
    std::uint32_t (*size)(const clap_input_events* list);
    /// The event at `index`; the list keeps ownership.
    const clap_event_header* (*get)(const clap_input_events* list, std::uint32_t index);
};

/// Where the plug-in puts its events, in time order.
struct clap_output_events {
    /// The host's own pointer.
    void* ctx;
    /// Copies the event into the list; false when the host could not take it.
    bool (*try_push)(const clap_output_events* list, const clap_event_header* event);
};

}  // extern "C"

}  // namespace skeinframe::clap
