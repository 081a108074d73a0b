// Our CLAP declarations compiled beside the reference C headers (Debian's dpf-source, CLAP
// 1.1): every struct both declare has the same size, alignment, field offsets and field types
// (with our structs standing for theirs), and every id and constant both declare agrees. What
// the reference lacks (the log and file-descriptor extensions, what 1.2 added) is checked
// against the standard's layout on x86-64, written out as numbers. A broken layout fails the
// build.

// The reference headers come first, so that their macros are defined while ours are read.
#include <clap/audio-buffer.h>
#include <clap/entry.h>
#include <clap/events.h>
#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/note-ports.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>
#include <clap/ext/timer-support.h>
#include <clap/fixedpoint.h>
#include <clap/host.h>
#include <clap/id.h>
#include <clap/plugin-factory.h>
#include <clap/plugin.h>
#include <clap/process.h>
#include <clap/stream.h>
#include <clap/string-sizes.h>
#include <clap/version.h>

#include "platform_clap/clap.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ours = skeinframe::clap;

// official_t<T>: T with each of our structs replaced by the reference struct of that name, so
// that a field's type (a function pointer taking our records) compares with the reference's.
template <class T>
struct official {
    using type = T;
};
// The alias is declared before the partial specializations below because each of them names it,
// peeling one layer off a type and handing the inside back to official_t.
template <class T>
using official_t = typename official<T>::type;
// A pointer maps its pointee, so const ours::clap_host* becomes const ::clap_host*. Together with
// the const rule, const char* const* comes out unchanged.
template <class T>
struct official<T*> {
    using type = official_t<T>*;
};
// The top-level const is removed, the inner type is mapped, and the const is put back, so const
// records and const pointers keep their qualifier.
template <class T>
struct official<const T> {
    using type = const official_t<T>;
};
// Arrays keep their length, so char[256] stays char[256]. A field array of another length fails
// the type check as well as the offset check.
template <class T, std::size_t N>
struct official<T[N]> {
    using type = official_t<T>[N];
};
// A function type maps its return type and every parameter. Reached through the pointer rule, this
// turns a callback taking const ours::clap_plugin* into one taking const ::clap_plugin*.
template <class R, class... A>
struct official<R(A...)> {
    using type = official_t<R>(official_t<A>...);
};

// Each listed struct of ours stands for the reference struct of the same name in the global
// namespace. A struct of ours that appears inside a field's type but is not listed stays in ours,
// and that field's type check fails.
#define PAIR(s)                \
    template <>                \
    struct official<ours::s> { \
        using type = ::s;      \
    }
PAIR(clap_version);
PAIR(clap_plugin_entry);
PAIR(clap_plugin_factory);
PAIR(clap_plugin_descriptor);
PAIR(clap_plugin);
PAIR(clap_host);
PAIR(clap_event_header);
PAIR(clap_event_note);
PAIR(clap_event_param_value);
PAIR(clap_event_param_mod);
PAIR(clap_event_param_gesture);
PAIR(clap_event_transport);
PAIR(clap_event_midi);
PAIR(clap_event_midi_sysex);
PAIR(clap_event_midi2);
PAIR(clap_input_events);
PAIR(clap_output_events);
PAIR(clap_audio_buffer);
PAIR(clap_process);
PAIR(clap_istream);
PAIR(clap_ostream);
PAIR(clap_param_info);
PAIR(clap_plugin_params);
PAIR(clap_host_params);
PAIR(clap_plugin_state);
PAIR(clap_host_state);
PAIR(clap_window);
PAIR(clap_gui_resize_hints);
PAIR(clap_plugin_gui);
PAIR(clap_host_gui);
PAIR(clap_audio_port_info);
PAIR(clap_plugin_audio_ports);
PAIR(clap_host_audio_ports);
PAIR(clap_note_port_info);
PAIR(clap_plugin_note_ports);
PAIR(clap_host_note_ports);
PAIR(clap_plugin_latency);
PAIR(clap_host_latency);
PAIR(clap_plugin_timer_support);
PAIR(clap_host_timer_support);
PAIR(clap_host_thread_check);
#undef PAIR

// A plain C record: no constructors, no hidden members.
#define C_RECORD(s) \
    static_assert(std::is_standard_layout_v<ours::s> && std::is_trivial_v<ours::s>, #s ": plain C record")

// A struct both declare, then each of its fields.
#define SAME_STRUCT(s)                                          \
    C_RECORD(s);                                                \
    static_assert(sizeof(ours::s) == sizeof(::s), #s ": size"); \
    static_assert(alignof(ours::s) == alignof(::s), #s ": alignment")
// decltype of a member named through its class gives the declared type, arrays and function
// pointers included. official_t maps that type before comparing it with the reference field.
// offsetof is well defined here only because C_RECORD has already required standard layout.
#define SAME_FIELD(s, f)                                                           \
    static_assert(offsetof(ours::s, f) == offsetof(::s, f), #s "." #f ": offset"); \
    static_assert(std::is_same_v<official_t<decltype(ours::s::f)>, decltype(::s::f)>, #s "." #f ": type")

// A struct the reference lacks: size and alignment, then each field's offset and type.
#define STRUCT_IS(s, size, align)                          \
    C_RECORD(s);                                           \
    static_assert(sizeof(ours::s) == (size), #s ": size"); \
    static_assert(alignof(ours::s) == (align), #s ": alignment")
// The expected type goes last, as __VA_ARGS__, because a function pointer type holds commas that
// would otherwise split it into several macro arguments.
#define FIELD_IS(s, f, offset, ...)                                        \
    static_assert(offsetof(ours::s, f) == (offset), #s "." #f ": offset"); \
    static_assert(std::is_same_v<official_t<decltype(ours::s::f)>, __VA_ARGS__>, #s "." #f ": type")

// Ids and constants.
#define SAME_ID(name)                                                                                               \
    static_assert(sizeof(ours::name) == sizeof(::name) && std::string_view(ours::name) == std::string_view(::name), \
                  #name)
// sizeof a string literal counts its terminating zero, so "clap.log" gives 9. string_view reads
// only up to the first zero, so the size check adds the declared array length to what is compared.
// SAME_ID does the same against the reference array.
#define ID_IS(name, text) \
    static_assert(sizeof(ours::name) == sizeof(text) && std::string_view(ours::name) == (text), #name)
// std::cmp_equal compares integers by value whatever their signedness, so an unsigned 0xFFFFFFFF
// and a signed -1 differ. It accepts neither enumerations nor bool or character types, so the
// unary plus promotes a reference enumerator to an integer, while ours must already be of an
// integer type.
#define SAME_CONSTANT(name) static_assert(std::cmp_equal(ours::name, +::name), #name)
// This pins a value as a number, both for constants the reference lacks and to catch a change made
// on both sides at once.
#define CONSTANT_IS(name, value) static_assert(std::cmp_equal(ours::name, (value)), #name)

// ---- version, ids, sizes ------------------------------------------------------------------

SAME_STRUCT(clap_version);
SAME_FIELD(clap_version, major);
SAME_FIELD(clap_version, minor);
SAME_FIELD(clap_version, revision);
// Ours declares 1.2.2 while the reference headers are 1.1, so CLAP_VERSION is pinned here rather
// than compared.
static_assert(ours::CLAP_VERSION.major == 1 && ours::CLAP_VERSION.minor == 2 && ours::CLAP_VERSION.revision == 2,
              "CLAP_VERSION is 1.2.2");

// is_same sees through typedefs, so two aliases agree only if they name one and the same integer
// type.
static_assert(std::is_same_v<ours::clap_id, ::clap_id>, "clap_id");
SAME_CONSTANT(CLAP_INVALID_ID);
SAME_CONSTANT(CLAP_NAME_SIZE);
SAME_CONSTANT(CLAP_PATH_SIZE);
// These sizes set the lengths of the name and path arrays in the info records. They account for
// 256 and 1024 of the 1320 bytes pinned for clap_param_info at the end.
CONSTANT_IS(CLAP_NAME_SIZE, 256);
CONSTANT_IS(CLAP_PATH_SIZE, 1024);

// ---- entry, factory, plug-in, host --------------------------------------------------------

SAME_STRUCT(clap_plugin_entry);
// clap_version is itself a record of ours, mapped through its PAIR entry. Its three 32-bit fields
// take 12 bytes, padded to 16 before the three 8-byte callbacks, which gives the 40 bytes pinned
// at the end.
SAME_FIELD(clap_plugin_entry, clap_version);
SAME_FIELD(clap_plugin_entry, init);
SAME_FIELD(clap_plugin_entry, deinit);
SAME_FIELD(clap_plugin_entry, get_factory);

// Like every SAME_ID below, this compares both the text of the id and the length of its array.
SAME_ID(CLAP_PLUGIN_FACTORY_ID);
SAME_STRUCT(clap_plugin_factory);
SAME_FIELD(clap_plugin_factory, get_plugin_count);
SAME_FIELD(clap_plugin_factory, get_plugin_descriptor);
SAME_FIELD(clap_plugin_factory, create_plugin);

// Every field here but features is a const char*. features is const char* const*, which passes
// through the pointer and const rules unchanged.
SAME_STRUCT(clap_plugin_descriptor);
SAME_FIELD(clap_plugin_descriptor, clap_version);
SAME_FIELD(clap_plugin_descriptor, id);
SAME_FIELD(clap_plugin_descriptor, name);
SAME_FIELD(clap_plugin_descriptor, vendor);
SAME_FIELD(clap_plugin_descriptor, url);
SAME_FIELD(clap_plugin_descriptor, manual_url);
SAME_FIELD(clap_plugin_descriptor, support_url);
SAME_FIELD(clap_plugin_descriptor, version);
SAME_FIELD(clap_plugin_descriptor, description);
SAME_FIELD(clap_plugin_descriptor, features);

// desc is mapped to a pointer to the reference descriptor. Each callback takes const clap_plugin*,
// so this record's own PAIR entry is what lets its callback types compare at all.
SAME_STRUCT(clap_plugin);
SAME_FIELD(clap_plugin, desc);
SAME_FIELD(clap_plugin, plugin_data);
SAME_FIELD(clap_plugin, init);
SAME_FIELD(clap_plugin, destroy);
SAME_FIELD(clap_plugin, activate);
SAME_FIELD(clap_plugin, deactivate);
SAME_FIELD(clap_plugin, start_processing);
SAME_FIELD(clap_plugin, stop_processing);
SAME_FIELD(clap_plugin, reset);
SAME_FIELD(clap_plugin, process);
SAME_FIELD(clap_plugin, get_extension);
SAME_FIELD(clap_plugin, on_main_thread);

// As with clap_plugin, the callbacks take our clap_host, so each type check here depends on its
// PAIR entry.
SAME_STRUCT(clap_host);
SAME_FIELD(clap_host, clap_version);
SAME_FIELD(clap_host, host_data);
SAME_FIELD(clap_host, name);
SAME_FIELD(clap_host, vendor);
SAME_FIELD(clap_host, url);
SAME_FIELD(clap_host, version);
SAME_FIELD(clap_host, get_extension);
SAME_FIELD(clap_host, request_restart);
SAME_FIELD(clap_host, request_process);
SAME_FIELD(clap_host, request_callback);

// ---- events ---------------------------------------------------------------------------------

static_assert(std::is_same_v<ours::clap_beattime, ::clap_beattime>, "clap_beattime");
static_assert(std::is_same_v<ours::clap_sectime, ::clap_sectime>, "clap_sectime");
// The factors scale the fixed-point clap_beattime and clap_sectime values used in transport
// fields, so both the alias types and the factors have to agree.
SAME_CONSTANT(CLAP_BEATTIME_FACTOR);
SAME_CONSTANT(CLAP_SECTIME_FACTOR);
SAME_CONSTANT(CLAP_CORE_EVENT_SPACE_ID);
SAME_CONSTANT(CLAP_EVENT_IS_LIVE);
SAME_CONSTANT(CLAP_EVENT_DONT_RECORD);
SAME_CONSTANT(CLAP_EVENT_NOTE_ON);
SAME_CONSTANT(CLAP_EVENT_NOTE_OFF);
SAME_CONSTANT(CLAP_EVENT_NOTE_CHOKE);
SAME_CONSTANT(CLAP_EVENT_NOTE_END);
SAME_CONSTANT(CLAP_EVENT_NOTE_EXPRESSION);
SAME_CONSTANT(CLAP_EVENT_PARAM_VALUE);
SAME_CONSTANT(CLAP_EVENT_PARAM_MOD);
SAME_CONSTANT(CLAP_EVENT_PARAM_GESTURE_BEGIN);
SAME_CONSTANT(CLAP_EVENT_PARAM_GESTURE_END);
SAME_CONSTANT(CLAP_EVENT_TRANSPORT);
SAME_CONSTANT(CLAP_EVENT_MIDI);
SAME_CONSTANT(CLAP_EVENT_MIDI_SYSEX);
SAME_CONSTANT(CLAP_EVENT_MIDI2);
SAME_CONSTANT(CLAP_TRANSPORT_HAS_TEMPO);
SAME_CONSTANT(CLAP_TRANSPORT_HAS_BEATS_TIMELINE);
SAME_CONSTANT(CLAP_TRANSPORT_HAS_SECONDS_TIMELINE);
SAME_CONSTANT(CLAP_TRANSPORT_HAS_TIME_SIGNATURE);
SAME_CONSTANT(CLAP_TRANSPORT_IS_PLAYING);
SAME_CONSTANT(CLAP_TRANSPORT_IS_RECORDING);
SAME_CONSTANT(CLAP_TRANSPORT_IS_LOOP_ACTIVE);
SAME_CONSTANT(CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL);

// The header is the first field of every event record below and is checked inside each of them
// through its PAIR entry, so a wrong header fails in every one.
SAME_STRUCT(clap_event_header);
SAME_FIELD(clap_event_header, size);
SAME_FIELD(clap_event_header, time);
SAME_FIELD(clap_event_header, space_id);
SAME_FIELD(clap_event_header, type);
SAME_FIELD(clap_event_header, flags);

SAME_STRUCT(clap_event_note);
SAME_FIELD(clap_event_note, header);
SAME_FIELD(clap_event_note, note_id);
SAME_FIELD(clap_event_note, port_index);
SAME_FIELD(clap_event_note, channel);
SAME_FIELD(clap_event_note, key);
SAME_FIELD(clap_event_note, velocity);

// Its x86-64 layout of 56 bytes is also pinned at the end, and the memcpy test below reads it back
// field by field.
SAME_STRUCT(clap_event_param_value);
SAME_FIELD(clap_event_param_value, header);
SAME_FIELD(clap_event_param_value, param_id);
SAME_FIELD(clap_event_param_value, cookie);
SAME_FIELD(clap_event_param_value, note_id);
SAME_FIELD(clap_event_param_value, port_index);
SAME_FIELD(clap_event_param_value, channel);
SAME_FIELD(clap_event_param_value, key);
SAME_FIELD(clap_event_param_value, value);

SAME_STRUCT(clap_event_param_mod);
SAME_FIELD(clap_event_param_mod, header);
SAME_FIELD(clap_event_param_mod, param_id);
SAME_FIELD(clap_event_param_mod, cookie);
SAME_FIELD(clap_event_param_mod, note_id);
SAME_FIELD(clap_event_param_mod, port_index);
SAME_FIELD(clap_event_param_mod, channel);
SAME_FIELD(clap_event_param_mod, key);
SAME_FIELD(clap_event_param_mod, amount);

SAME_STRUCT(clap_event_param_gesture);
SAME_FIELD(clap_event_param_gesture, header);
SAME_FIELD(clap_event_param_gesture, param_id);

// clap_process points at this record, so its PAIR entry also matters to the transport field there.
SAME_STRUCT(clap_event_transport);
SAME_FIELD(clap_event_transport, header);
SAME_FIELD(clap_event_transport, flags);
SAME_FIELD(clap_event_transport, song_pos_beats);
SAME_FIELD(clap_event_transport, song_pos_seconds);
SAME_FIELD(clap_event_transport, tempo);
SAME_FIELD(clap_event_transport, tempo_inc);
SAME_FIELD(clap_event_transport, loop_start_beats);
SAME_FIELD(clap_event_transport, loop_end_beats);
SAME_FIELD(clap_event_transport, loop_start_seconds);
SAME_FIELD(clap_event_transport, loop_end_seconds);
SAME_FIELD(clap_event_transport, bar_start);
SAME_FIELD(clap_event_transport, bar_number);
SAME_FIELD(clap_event_transport, tsig_num);
SAME_FIELD(clap_event_transport, tsig_denom);

SAME_STRUCT(clap_event_midi);
SAME_FIELD(clap_event_midi, header);
SAME_FIELD(clap_event_midi, port_index);
// data is an array, so both its element type and its length are part of the compared type. The
// same holds for data in clap_event_midi2.
SAME_FIELD(clap_event_midi, data);

SAME_STRUCT(clap_event_midi_sysex);
SAME_FIELD(clap_event_midi_sysex, header);
SAME_FIELD(clap_event_midi_sysex, port_index);
SAME_FIELD(clap_event_midi_sysex, buffer);
SAME_FIELD(clap_event_midi_sysex, size);

SAME_STRUCT(clap_event_midi2);
SAME_FIELD(clap_event_midi2, header);
SAME_FIELD(clap_event_midi2, port_index);
SAME_FIELD(clap_event_midi2, data);

// size and get take const clap_input_events*, so these callback types match only because the
// record is in the PAIR list.
SAME_STRUCT(clap_input_events);
SAME_FIELD(clap_input_events, ctx);
SAME_FIELD(clap_input_events, size);
SAME_FIELD(clap_input_events, get);

SAME_STRUCT(clap_output_events);
SAME_FIELD(clap_output_events, ctx);
SAME_FIELD(clap_output_events, try_push);

// ---- process, audio buffers, streams --------------------------------------------------------

static_assert(std::is_same_v<ours::clap_process_status, ::clap_process_status>, "clap_process_status");
SAME_CONSTANT(CLAP_PROCESS_ERROR);
SAME_CONSTANT(CLAP_PROCESS_CONTINUE);
SAME_CONSTANT(CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);
SAME_CONSTANT(CLAP_PROCESS_TAIL);
SAME_CONSTANT(CLAP_PROCESS_SLEEP);

// data32 and data64 are pointers to pointers, mapped by applying the pointer rule twice.
SAME_STRUCT(clap_audio_buffer);
SAME_FIELD(clap_audio_buffer, data32);
SAME_FIELD(clap_audio_buffer, data64);
SAME_FIELD(clap_audio_buffer, channel_count);
SAME_FIELD(clap_audio_buffer, latency);
SAME_FIELD(clap_audio_buffer, constant_mask);

// transport, audio_inputs, audio_outputs, in_events and out_events all point at other records of
// ours, so this struct depends on more PAIR entries than any other. Its size of 64 bytes is pinned
// at the end.
SAME_STRUCT(clap_process);
SAME_FIELD(clap_process, steady_time);
SAME_FIELD(clap_process, frames_count);
SAME_FIELD(clap_process, transport);
SAME_FIELD(clap_process, audio_inputs);
SAME_FIELD(clap_process, audio_outputs);
SAME_FIELD(clap_process, audio_inputs_count);
SAME_FIELD(clap_process, audio_outputs_count);
SAME_FIELD(clap_process, in_events);
SAME_FIELD(clap_process, out_events);

// The read and write callbacks of these two records are what streams_test drives through its
// scripted stream.
SAME_STRUCT(clap_istream);
SAME_FIELD(clap_istream, ctx);
SAME_FIELD(clap_istream, read);

SAME_STRUCT(clap_ostream);
SAME_FIELD(clap_ostream, ctx);
SAME_FIELD(clap_ostream, write);

// ---- parameters -----------------------------------------------------------------------------

SAME_ID(CLAP_EXT_PARAMS);
// The flag aliases are compared as types because the params callbacks and clap_param_info fields
// carry them.
static_assert(std::is_same_v<ours::clap_param_info_flags, ::clap_param_info_flags>, "clap_param_info_flags");
static_assert(std::is_same_v<ours::clap_param_rescan_flags, ::clap_param_rescan_flags>, "clap_param_rescan_flags");
static_assert(std::is_same_v<ours::clap_param_clear_flags, ::clap_param_clear_flags>, "clap_param_clear_flags");
SAME_CONSTANT(CLAP_PARAM_IS_STEPPED);
SAME_CONSTANT(CLAP_PARAM_IS_PERIODIC);
SAME_CONSTANT(CLAP_PARAM_IS_HIDDEN);
SAME_CONSTANT(CLAP_PARAM_IS_READONLY);
SAME_CONSTANT(CLAP_PARAM_IS_BYPASS);
SAME_CONSTANT(CLAP_PARAM_IS_AUTOMATABLE);
SAME_CONSTANT(CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID);
SAME_CONSTANT(CLAP_PARAM_IS_AUTOMATABLE_PER_KEY);
SAME_CONSTANT(CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL);
SAME_CONSTANT(CLAP_PARAM_IS_AUTOMATABLE_PER_PORT);
SAME_CONSTANT(CLAP_PARAM_IS_MODULATABLE);
SAME_CONSTANT(CLAP_PARAM_IS_MODULATABLE_PER_NOTE_ID);
SAME_CONSTANT(CLAP_PARAM_IS_MODULATABLE_PER_KEY);
SAME_CONSTANT(CLAP_PARAM_IS_MODULATABLE_PER_CHANNEL);
SAME_CONSTANT(CLAP_PARAM_IS_MODULATABLE_PER_PORT);
SAME_CONSTANT(CLAP_PARAM_REQUIRES_PROCESS);
// The 1.1 reference has no such constant, so it is pinned as the number 1 << 16.
CONSTANT_IS(CLAP_PARAM_IS_ENUM, 0x10000);  // new in 1.2
SAME_CONSTANT(CLAP_PARAM_RESCAN_VALUES);
SAME_CONSTANT(CLAP_PARAM_RESCAN_TEXT);
SAME_CONSTANT(CLAP_PARAM_RESCAN_INFO);
SAME_CONSTANT(CLAP_PARAM_RESCAN_ALL);
SAME_CONSTANT(CLAP_PARAM_CLEAR_ALL);
SAME_CONSTANT(CLAP_PARAM_CLEAR_AUTOMATIONS);
SAME_CONSTANT(CLAP_PARAM_CLEAR_MODULATIONS);

// name and module are char arrays, so the array rule compares their lengths along with their
// offsets.
SAME_STRUCT(clap_param_info);
SAME_FIELD(clap_param_info, id);
SAME_FIELD(clap_param_info, flags);
SAME_FIELD(clap_param_info, cookie);
SAME_FIELD(clap_param_info, name);
SAME_FIELD(clap_param_info, module);
SAME_FIELD(clap_param_info, min_value);
SAME_FIELD(clap_param_info, max_value);
SAME_FIELD(clap_param_info, default_value);

SAME_STRUCT(clap_plugin_params);
SAME_FIELD(clap_plugin_params, count);
SAME_FIELD(clap_plugin_params, get_info);
SAME_FIELD(clap_plugin_params, get_value);
SAME_FIELD(clap_plugin_params, value_to_text);
SAME_FIELD(clap_plugin_params, text_to_value);
SAME_FIELD(clap_plugin_params, flush);

// rescan and clear take the flag aliases compared above, so a different alias would already fail
// there.
SAME_STRUCT(clap_host_params);
SAME_FIELD(clap_host_params, rescan);
SAME_FIELD(clap_host_params, clear);
SAME_FIELD(clap_host_params, request_flush);

// ---- state ----------------------------------------------------------------------------------

SAME_ID(CLAP_EXT_STATE);
// save and load take our ostream and istream records, which official_t maps to the reference
// streams.
SAME_STRUCT(clap_plugin_state);
SAME_FIELD(clap_plugin_state, save);
SAME_FIELD(clap_plugin_state, load);
SAME_STRUCT(clap_host_state);
SAME_FIELD(clap_host_state, mark_dirty);

// ---- GUI ------------------------------------------------------------------------------------

SAME_ID(CLAP_EXT_GUI);
SAME_ID(CLAP_WINDOW_API_WIN32);
SAME_ID(CLAP_WINDOW_API_COCOA);
SAME_ID(CLAP_WINDOW_API_X11);
SAME_ID(CLAP_WINDOW_API_WAYLAND);
// The handle aliases are compared as types because clap_window holds fields of exactly these
// types.
static_assert(std::is_same_v<ours::clap_hwnd, ::clap_hwnd>, "clap_hwnd");
static_assert(std::is_same_v<ours::clap_nsview, ::clap_nsview>, "clap_nsview");
static_assert(std::is_same_v<ours::clap_xwnd, ::clap_xwnd>, "clap_xwnd");

// The handle fields are named directly on clap_window, so offsetof and decltype reach each of them
// without naming the union around them.
SAME_STRUCT(clap_window);
SAME_FIELD(clap_window, api);
SAME_FIELD(clap_window, cocoa);
SAME_FIELD(clap_window, x11);
SAME_FIELD(clap_window, win32);
SAME_FIELD(clap_window, ptr);
SAME_FIELD(clap_window, uptr);

// bool fields sit beside uint32_t ones, so the padding between them is part of what the offsets
// check.
SAME_STRUCT(clap_gui_resize_hints);
SAME_FIELD(clap_gui_resize_hints, can_resize_horizontally);
SAME_FIELD(clap_gui_resize_hints, can_resize_vertically);
SAME_FIELD(clap_gui_resize_hints, preserve_aspect_ratio);
SAME_FIELD(clap_gui_resize_hints, aspect_ratio_width);
SAME_FIELD(clap_gui_resize_hints, aspect_ratio_height);

SAME_STRUCT(clap_plugin_gui);
SAME_FIELD(clap_plugin_gui, is_api_supported);
SAME_FIELD(clap_plugin_gui, get_preferred_api);
SAME_FIELD(clap_plugin_gui, create);
SAME_FIELD(clap_plugin_gui, destroy);
SAME_FIELD(clap_plugin_gui, set_scale);
SAME_FIELD(clap_plugin_gui, get_size);
SAME_FIELD(clap_plugin_gui, can_resize);
SAME_FIELD(clap_plugin_gui, get_resize_hints);
SAME_FIELD(clap_plugin_gui, adjust_size);
SAME_FIELD(clap_plugin_gui, set_size);
SAME_FIELD(clap_plugin_gui, set_parent);
SAME_FIELD(clap_plugin_gui, set_transient);
SAME_FIELD(clap_plugin_gui, suggest_title);
SAME_FIELD(clap_plugin_gui, show);
SAME_FIELD(clap_plugin_gui, hide);

SAME_STRUCT(clap_host_gui);
SAME_FIELD(clap_host_gui, resize_hints_changed);
SAME_FIELD(clap_host_gui, request_resize);
SAME_FIELD(clap_host_gui, request_show);
SAME_FIELD(clap_host_gui, request_hide);
SAME_FIELD(clap_host_gui, closed);

// ---- audio ports, note ports ----------------------------------------------------------------

SAME_ID(CLAP_EXT_AUDIO_PORTS);
// Port type names are strings, so they are compared like the extension ids, by length and text.
SAME_ID(CLAP_PORT_MONO);
SAME_ID(CLAP_PORT_STEREO);
SAME_CONSTANT(CLAP_AUDIO_PORT_IS_MAIN);
SAME_CONSTANT(CLAP_AUDIO_PORT_SUPPORTS_64BITS);
SAME_CONSTANT(CLAP_AUDIO_PORT_PREFERS_64BITS);
SAME_CONSTANT(CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE);
SAME_CONSTANT(CLAP_AUDIO_PORTS_RESCAN_NAMES);
SAME_CONSTANT(CLAP_AUDIO_PORTS_RESCAN_FLAGS);
SAME_CONSTANT(CLAP_AUDIO_PORTS_RESCAN_CHANNEL_COUNT);
SAME_CONSTANT(CLAP_AUDIO_PORTS_RESCAN_PORT_TYPE);
SAME_CONSTANT(CLAP_AUDIO_PORTS_RESCAN_IN_PLACE_PAIR);
SAME_CONSTANT(CLAP_AUDIO_PORTS_RESCAN_LIST);

// This layout is also pinned at the end as 288 bytes.
SAME_STRUCT(clap_audio_port_info);
SAME_FIELD(clap_audio_port_info, id);
SAME_FIELD(clap_audio_port_info, name);
SAME_FIELD(clap_audio_port_info, flags);
SAME_FIELD(clap_audio_port_info, channel_count);
SAME_FIELD(clap_audio_port_info, port_type);
SAME_FIELD(clap_audio_port_info, in_place_pair);

SAME_STRUCT(clap_plugin_audio_ports);
SAME_FIELD(clap_plugin_audio_ports, count);
SAME_FIELD(clap_plugin_audio_ports, get);

SAME_STRUCT(clap_host_audio_ports);
SAME_FIELD(clap_host_audio_ports, is_rescan_flag_supported);
SAME_FIELD(clap_host_audio_ports, rescan);

SAME_ID(CLAP_EXT_NOTE_PORTS);
SAME_CONSTANT(CLAP_NOTE_DIALECT_CLAP);
SAME_CONSTANT(CLAP_NOTE_DIALECT_MIDI);
SAME_CONSTANT(CLAP_NOTE_DIALECT_MIDI_MPE);
SAME_CONSTANT(CLAP_NOTE_DIALECT_MIDI2);
SAME_CONSTANT(CLAP_NOTE_PORTS_RESCAN_ALL);
SAME_CONSTANT(CLAP_NOTE_PORTS_RESCAN_NAMES);

SAME_STRUCT(clap_note_port_info);
SAME_FIELD(clap_note_port_info, id);
SAME_FIELD(clap_note_port_info, supported_dialects);
SAME_FIELD(clap_note_port_info, preferred_dialect);
SAME_FIELD(clap_note_port_info, name);

SAME_STRUCT(clap_plugin_note_ports);
SAME_FIELD(clap_plugin_note_ports, count);
SAME_FIELD(clap_plugin_note_ports, get);

SAME_STRUCT(clap_host_note_ports);
SAME_FIELD(clap_host_note_ports, supported_dialects);
SAME_FIELD(clap_host_note_ports, rescan);

// ---- latency, timers, thread check ----------------------------------------------------------

SAME_ID(CLAP_EXT_LATENCY);
// Each small extension record is checked the same way: its id, its size and alignment, then each
// callback's offset and mapped type.
SAME_STRUCT(clap_plugin_latency);
SAME_FIELD(clap_plugin_latency, get);
SAME_STRUCT(clap_host_latency);
SAME_FIELD(clap_host_latency, changed);

SAME_ID(CLAP_EXT_TIMER_SUPPORT);
SAME_STRUCT(clap_plugin_timer_support);
SAME_FIELD(clap_plugin_timer_support, on_timer);
SAME_STRUCT(clap_host_timer_support);
SAME_FIELD(clap_host_timer_support, register_timer);
SAME_FIELD(clap_host_timer_support, unregister_timer);

SAME_ID(CLAP_EXT_THREAD_CHECK);
SAME_STRUCT(clap_host_thread_check);
SAME_FIELD(clap_host_thread_check, is_main_thread);
SAME_FIELD(clap_host_thread_check, is_audio_thread);

// ---- what the reference lacks: the standard's layout on x86-64 ------------------------------

ID_IS(CLAP_EXT_LOG, "clap.log");
// The severity alias must be exactly a signed 32-bit integer, the type the log callback's second
// parameter takes. The seven severities are pinned as 0 through 6.
static_assert(std::is_same_v<ours::clap_log_severity, std::int32_t>, "clap_log_severity");
CONSTANT_IS(CLAP_LOG_DEBUG, 0);
CONSTANT_IS(CLAP_LOG_INFO, 1);
CONSTANT_IS(CLAP_LOG_WARNING, 2);
CONSTANT_IS(CLAP_LOG_ERROR, 3);
CONSTANT_IS(CLAP_LOG_FATAL, 4);
CONSTANT_IS(CLAP_LOG_HOST_MISBEHAVING, 5);
CONSTANT_IS(CLAP_LOG_PLUGIN_MISBEHAVING, 6);
// One function pointer gives 8 bytes with 8-byte alignment on x86-64.
STRUCT_IS(clap_host_log, 8, 8);
// The first parameter is our clap_host, mapped through its PAIR entry, which is why the reference
// type appears in the expected signature.
FIELD_IS(clap_host_log, log, 0, void (*)(const ::clap_host*, std::int32_t, const char*));

ID_IS(CLAP_EXT_POSIX_FD_SUPPORT, "clap.posix-fd-support");
static_assert(std::is_same_v<ours::clap_posix_fd_flags, std::uint32_t>, "clap_posix_fd_flags");
// The three flags are the single bits 1, 2 and 4, so any mix of them fits in one
// clap_posix_fd_flags value.
CONSTANT_IS(CLAP_POSIX_FD_READ, 1);
CONSTANT_IS(CLAP_POSIX_FD_WRITE, 2);
CONSTANT_IS(CLAP_POSIX_FD_ERROR, 4);
STRUCT_IS(clap_plugin_posix_fd_support, 8, 8);
FIELD_IS(clap_plugin_posix_fd_support, on_fd, 0, void (*)(const ::clap_plugin*, int, std::uint32_t));
// Three function pointers at offsets 0, 8 and 16 make 24 bytes.
STRUCT_IS(clap_host_posix_fd_support, 24, 8);
FIELD_IS(clap_host_posix_fd_support, register_fd, 0, bool (*)(const ::clap_host*, int, std::uint32_t));
FIELD_IS(clap_host_posix_fd_support, modify_fd, 8, bool (*)(const ::clap_host*, int, std::uint32_t));
// unregister_fd takes no flags, so its expected type has one parameter fewer than register_fd and
// modify_fd.
FIELD_IS(clap_host_posix_fd_support, unregister_fd, 16, bool (*)(const ::clap_host*, int));

// A few of the shared layouts as numbers too, so a change on both sides still shows.
STRUCT_IS(clap_plugin_entry, 40, 8);
// Two pointers, desc and plugin_data, then ten callbacks: 12 × 8 = 96 bytes.
STRUCT_IS(clap_plugin, 96, 8);
// The 12-byte clap_version is padded to 16. Then come host_data, four strings and four callbacks,
// 9 × 8 = 72 bytes, for 88 in all.
STRUCT_IS(clap_host, 88, 8);
// The 16-byte header, then param_id 4 and 4 bytes of padding make 24. cookie 8 makes 32. note_id 4
// and port_index, channel and key at 2 each make 42, padded to 48. value 8 makes 56.
STRUCT_IS(clap_event_param_value, 56, 8);
// steady_time 8 and frames_count 4, padded to 16. Then three pointers make 40, the two 4-byte
// counts make 48, and the two event pointers make 64.
STRUCT_IS(clap_process, 64, 8);
// id 4, flags 4 and cookie 8 make 16. name 256 and module 1024 reach 1296. The three doubles add
// 24, for 1320.
STRUCT_IS(clap_param_info, 1320, 8);
// id 4 and name 256 make 260. flags and channel_count bring it to 268, padded to 272. port_type 8
// makes 280. in_place_pair 4 makes 284, padded to 288.
STRUCT_IS(clap_audio_port_info, 288, 8);

// ---- what the compile-time checks cannot show -----------------------------------------------

TEST(ClapLayout, VersionCompatibilityMatchesTheStandardsRule) {
    // Each case gives a version and whether our rule should accept it. The cases put the cut
    // between major 0 and major 1, whatever the minor.
    struct Case {
        ours::clap_version v;
        bool want;
    };
    const Case cases[] = {
        {{0, 16, 0}, false}, {{0, 0, 0}, false}, {{1, 0, 0}, true},
        {{1, 2, 2}, true},   {{1, 9, 0}, true},  {{2, 0, 0}, true},
    };
    for (const auto& c : cases) {
        // The reference function takes the reference struct, so the same three numbers are copied
        // into one field by field.
        const ::clap_version theirs{c.v.major, c.v.minor, c.v.revision};
        EXPECT_EQ(ours::clap_version_is_compatible(c.v), c.want) << c.v.major << "." << c.v.minor;
        // Beyond the expected answer, ours must give the same answer as the reference's own
        // function in every case.
        EXPECT_EQ(ours::clap_version_is_compatible(c.v), ::clap_version_is_compatible(theirs))
            << c.v.major << "." << c.v.minor;
    }
    // Our 1.2.2 passes our own rule, even though the reference headers are older.
    EXPECT_TRUE(ours::clap_version_is_compatible(ours::CLAP_VERSION));
}

// An event is written through our struct and read through the reference one, checking at run time
// what the offsets promise. Each field gets its own value, so swapped fields show.
TEST(ClapLayout, AnEventWeWriteReadsBackThroughTheReferenceStruct) {
    // Only the address of cookie is used, as a distinct pointer value for the cookie field.
    int cookie = 0;
    // Positional initialization fills the fields in declaration order. The header gets its size,
    // time 17, space id, type and flags, then come param_id 9, the cookie, note_id -1, port_index
    // 2, channel 3, key 64 and value 0.625.
    const ours::clap_event_param_value mine{{sizeof(ours::clap_event_param_value), 17, ours::CLAP_CORE_EVENT_SPACE_ID,
                                             ours::CLAP_EVENT_PARAM_VALUE, ours::CLAP_EVENT_IS_LIVE},
                                            9,
                                            &cookie,
                                            -1,
                                            2,
                                            3,
                                            64,
                                            0.625};
    ::clap_event_param_value theirs;
    // The copy relies on C_RECORD having made ours trivial and on SAME_STRUCT having made both
    // sizes equal, so sizeof theirs bytes is all that mine holds.
    std::memcpy(&theirs, &mine, sizeof theirs);
    // The size written was ours; it reads back as the reference size because the two are equal.
    EXPECT_EQ(theirs.header.size, sizeof(::clap_event_param_value));
    EXPECT_EQ(theirs.header.time, 17u);
    EXPECT_EQ(theirs.header.space_id, CLAP_CORE_EVENT_SPACE_ID);
    EXPECT_EQ(theirs.header.type, CLAP_EVENT_PARAM_VALUE);
    // The cast gives both sides of the comparison the flags field's uint32_t type.
    EXPECT_EQ(theirs.header.flags, static_cast<std::uint32_t>(CLAP_EVENT_IS_LIVE));
    EXPECT_EQ(theirs.param_id, 9u);
    EXPECT_EQ(theirs.cookie, &cookie);
    // -1 checks that note_id keeps its sign through the copy.
    EXPECT_EQ(theirs.note_id, -1);
    EXPECT_EQ(theirs.port_index, 2);
    EXPECT_EQ(theirs.channel, 3);
    EXPECT_EQ(theirs.key, 64);
    // 0.625 is exact in binary floating point, so an exact comparison is fair.
    EXPECT_EQ(theirs.value, 0.625);
}
