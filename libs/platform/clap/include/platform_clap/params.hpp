#pragma once
// The parameter extension: the plug-in describes, reads, formats and flushes its parameters;
// the host rescans and forgets them on request.

#include "platform_clap/events.hpp"
#include "platform_clap/host.hpp"
#include "platform_clap/id.hpp"
#include "platform_clap/plugin.hpp"

#include <cstdint>

namespace skeinframe::clap {

/// The id of the parameter extension, on both sides.
inline constexpr char CLAP_EXT_PARAMS[] = "clap.params";

/// What a parameter is and allows (`clap_param_info::flags`).
using clap_param_info_flags = std::uint32_t;

/// Whole values only; the host truncates.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_STEPPED = 1u << 0;
/// The range wraps around (a phase).
inline constexpr clap_param_info_flags CLAP_PARAM_IS_PERIODIC = 1u << 1;
/// Not shown to the user.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_HIDDEN = 1u << 2;
/// The host cannot change it.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_READONLY = 1u << 3;
/// The plug-in's bypass switch (0 off, 1 on); implies stepped.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_BYPASS = 1u << 4;
/// Automation may be recorded and played back.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_AUTOMATABLE = 1u << 5;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID = 1u << 6;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_AUTOMATABLE_PER_KEY = 1u << 7;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL = 1u << 8;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_AUTOMATABLE_PER_PORT = 1u << 9;
/// Takes modulation events.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_MODULATABLE = 1u << 10;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_MODULATABLE_PER_NOTE_ID = 1u << 11;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_MODULATABLE_PER_KEY = 1u << 12;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_MODULATABLE_PER_CHANNEL = 1u << 13;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_MODULATABLE_PER_PORT = 1u << 14;
/// Changes must go through `process` while the plug-in is active.
inline constexpr clap_param_info_flags CLAP_PARAM_REQUIRES_PROCESS = 1u << 15;
/// A choice among named values (every value from min to max has a text); set with stepped.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_ENUM = 1u << 16;

/// What the host should read again (`clap_host_params::rescan`).
using clap_param_rescan_flags = std::uint32_t;

/// The values changed (a loaded state); not recorded as automation.
inline constexpr clap_param_rescan_flags CLAP_PARAM_RESCAN_VALUES = 1u << 0;
/// The value texts changed.
inline constexpr clap_param_rescan_flags CLAP_PARAM_RESCAN_TEXT = 1u << 1;
/// Names, modules, periodic or hidden flags changed.
inline constexpr clap_param_rescan_flags CLAP_PARAM_RESCAN_INFO = 1u << 2;
/// Everything, parameters added or removed included; only while inactive.
inline constexpr clap_param_rescan_flags CLAP_PARAM_RESCAN_ALL = 1u << 3;

/// What the host should forget about one parameter (`clap_host_params::clear`).
using clap_param_clear_flags = std::uint32_t;

inline constexpr clap_param_clear_flags CLAP_PARAM_CLEAR_ALL = 1u << 0;
inline constexpr clap_param_clear_flags CLAP_PARAM_CLEAR_AUTOMATIONS = 1u << 1;
inline constexpr clap_param_clear_flags CLAP_PARAM_CLEAR_MODULATIONS = 1u << 2;

extern "C" {

/// One parameter's description. Names are zero-terminated UTF-8; values are plain values.
struct clap_param_info {
    /// Stable for the plug-in's lifetime: projects store automation against it.
    clap_id id;
    clap_param_info_flags flags;
    /// Handed back in the parameter's events, or null.
    void* cookie;
    char name[CLAP_NAME_SIZE];
    /// Where it sits in a tree, parts separated by "/"; may be empty.
    char module[CLAP_PATH_SIZE];
    double min_value;
    double max_value;
    double default_value;
};

/// The plug-in's side. All main thread except `flush`.
struct clap_plugin_params {
    std::uint32_t (*count)(const clap_plugin* plugin);
    /// Fills the description of the parameter at `param_index`; false when there is none.
    bool (*get_info)(const clap_plugin* plugin, std::uint32_t param_index, clap_param_info* param_info);
    /// The parameter's current plain value.
    bool (*get_value)(const clap_plugin* plugin, clap_id param_id, double* out_value);
    /// Writes the value's text, zero-terminated, into `out_buffer` of `out_buffer_capacity` bytes.
    bool (*value_to_text)(const clap_plugin* plugin, clap_id param_id, double value, char* out_buffer,
                          std::uint32_t out_buffer_capacity);
    /// Reads a user's text (zero-terminated UTF-8) as a plain value.
    bool (*text_to_value)(const clap_plugin* plugin, clap_id param_id, const char* param_value_text, double* out_value);
    /// Takes and sends parameter events outside `process`: on the audio thread while active,
    /// else on the main thread; never during `process`.
    void (*flush)(const clap_plugin* plugin, const clap_input_events* in, const clap_output_events* out);
};

/// The host's side. Main thread except `request_flush`.
struct clap_host_params {
    /// Reads the parameters again as `flags` says.
    void (*rescan)(const clap_host* host, clap_param_rescan_flags flags);
    /// Forgets automation or modulation of one parameter.
    void (*clear)(const clap_host* host, clap_id param_id, clap_param_clear_flags flags);
    /// Asks for a `flush` (or a `process`) soon. Any thread.
    void (*request_flush)(const clap_host* host);
};

}  // extern "C"

}  // namespace skeinframe::clap
