#pragma once
// The note-ports extension: the plug-in lists its note inputs and outputs and the event
// dialects they speak.

#include "platform_clap/host.hpp"
#include "platform_clap/id.hpp"
#include "platform_clap/plugin.hpp"

#include <cstdint>

namespace skeinframe::clap {

/// The id of the note-ports extension, on both sides.
inline constexpr char CLAP_EXT_NOTE_PORTS[] = "clap.note-ports";

/// Note dialects: CLAP note events, MIDI 1.0, MIDI with MPE, MIDI 2.0.
inline constexpr std::uint32_t CLAP_NOTE_DIALECT_CLAP = 1u << 0;
inline constexpr std::uint32_t CLAP_NOTE_DIALECT_MIDI = 1u << 1;
inline constexpr std::uint32_t CLAP_NOTE_DIALECT_MIDI_MPE = 1u << 2;
inline constexpr std::uint32_t CLAP_NOTE_DIALECT_MIDI2 = 1u << 3;

/// What changed, for `clap_host_note_ports::rescan`: everything (only while inactive), names.
inline constexpr std::uint32_t CLAP_NOTE_PORTS_RESCAN_ALL = 1u << 0;
inline constexpr std::uint32_t CLAP_NOTE_PORTS_RESCAN_NAMES = 1u << 1;

extern "C" {

/// One note port.
struct clap_note_port_info {
    clap_id id;
    /// Every dialect it speaks (a set of the flags above).
    std::uint32_t supported_dialects;
    /// The one dialect it would rather get.
    std::uint32_t preferred_dialect;
    char name[CLAP_NAME_SIZE];
};

/// The plug-in's side. Main thread.
struct clap_plugin_note_ports {
    std::uint32_t (*count)(const clap_plugin* plugin, bool is_input);
    /// Fills the info of the port at `index` of that direction; false when there is none.
    bool (*get)(const clap_plugin* plugin, std::uint32_t index, bool is_input, clap_note_port_info* info);
};

/// The host's side. Main thread.
struct clap_host_note_ports {
    /// The dialects the host can send and receive.
    std::uint32_t (*supported_dialects)(const clap_host* host);
    void (*rescan)(const clap_host* host, std::uint32_t flags);
};

}  // extern "C"

}  // namespace skeinframe::clap
