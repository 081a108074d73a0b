#pragma once
// What the shell answers the host's extension queries with, before the binding layer copies it
// into the interface's records.

#include <cstdint>
#include <string_view>

#include "platform_clap/id.hpp"
#include "platform_clap/params.hpp"

namespace skeinframe::clap {

/// The extensions an instance offers (the shell's `declare_extensions`).
struct ExtensionSet {
    bool params = false;
    bool state = false;
    bool audio_ports = false;
    bool note_ports = false;
    bool latency = false;
    bool gui = false;
    bool timer_support = false;
};

/// One parameter's description; the texts are cut to the record's fields when copied.
struct ParamInfo {
    clap_id id = CLAP_INVALID_ID;
    clap_param_info_flags flags = 0;
    std::string_view name{};
    std::string_view module{};
    double min = 0.0;
    double max = 0.0;
    double default_value = 0.0;
};

struct AudioPortInfo {
    clap_id id = 0;
    std::string_view name{};
    std::uint32_t flags = 0;
    std::uint32_t channel_count = 0;
    /// A layout name of static storage ("stereo"), or null.
    const char* port_type = nullptr;
    clap_id in_place_pair = CLAP_INVALID_ID;
};

struct NotePortInfo {
    clap_id id = 0;
    std::uint32_t supported_dialects = 0;
    std::uint32_t preferred_dialect = 0;
    std::string_view name{};
};

}  // namespace skeinframe::clap
