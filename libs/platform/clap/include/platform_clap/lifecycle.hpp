#pragma once
// The life of an instance and the rule each host call must meet: the states it is allowed in
// and the host thread it must come from.

#include <cstdint>
#include <string_view>

#include "platform_clap/host_handle.hpp"

namespace skeinframe::clap {

/// Where an instance is in its life.
enum class Lifecycle : std::uint8_t {
    Created,     ///< made by the factory, `init` not yet called
    Failed,      ///< `init` failed: it can only be destroyed
    Inactive,    ///< initialised, not active
    Active,      ///< between `activate` and `deactivate`, not processing
    Processing,  ///< between `start_processing` and `stop_processing`
};

/// The state's text in refusals ("inactive", "processing", ...).
std::string_view lifecycle_text(Lifecycle state) noexcept;

/// The thread a call belongs to.
enum class CallThread : std::uint8_t { Main, Audio, Any };

/// The bit of one state in a `CallRule`'s set.
constexpr std::uint8_t state_bit(Lifecycle s) noexcept {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(s));
}

/// Every initialised state.
inline constexpr std::uint8_t INITIALISED =
    state_bit(Lifecycle::Inactive) | state_bit(Lifecycle::Active) | state_bit(Lifecycle::Processing);
/// Active, processing or not.
inline constexpr std::uint8_t ACTIVE = state_bit(Lifecycle::Active) | state_bit(Lifecycle::Processing);

/// One host call: its name in reports, the states it is accepted in and its thread.
struct CallRule {
    std::string_view name;
    std::uint8_t states;
    CallThread thread;
};

/// The calls of the plug-in record and of the extensions.
namespace calls {
inline constexpr CallRule INIT{"init", state_bit(Lifecycle::Created), CallThread::Main};
inline constexpr CallRule DESTROY{"destroy", 0xFF, CallThread::Main};
inline constexpr CallRule ACTIVATE{"activate", state_bit(Lifecycle::Inactive), CallThread::Main};
/// Also taken while processing: the binding layer stops processing first, as some hosts expect.
inline constexpr CallRule DEACTIVATE{"deactivate", ACTIVE, CallThread::Main};
inline constexpr CallRule START_PROCESSING{"start_processing", state_bit(Lifecycle::Active), CallThread::Audio};
inline constexpr CallRule STOP_PROCESSING{"stop_processing", state_bit(Lifecycle::Processing), CallThread::Audio};
inline constexpr CallRule RESET{"reset", ACTIVE, CallThread::Audio};
inline constexpr CallRule PROCESS{"process", state_bit(Lifecycle::Processing), CallThread::Audio};
inline constexpr CallRule ON_MAIN_THREAD{"on_main_thread", INITIALISED, CallThread::Main};
/// The parameter flush: the processor's while active, the main thread's while inactive.
inline constexpr CallRule FLUSH_ACTIVE{"params.flush", ACTIVE, CallThread::Audio};
inline constexpr CallRule FLUSH_INACTIVE{"params.flush", state_bit(Lifecycle::Inactive), CallThread::Main};
/// A main-thread extension call of an initialised instance.
constexpr CallRule main_extension(std::string_view name) noexcept { return {name, INITIALISED, CallThread::Main}; }
}  // namespace calls

/// Whether a call may run: `state` is one of the rule's states and, where the host offers a
/// thread check, the caller is on the rule's thread. A refusal is reported to the host as host
/// misbehaviour ("activate: refused while the plug-in is active", "process: refused outside the
/// host's audio thread"). Any thread; allocates nothing.
bool admit(const CallRule& rule, Lifecycle state, const HostHandle& host) noexcept;

/// Reports a deactivate that came while processing, which the binding layer took after stopping
/// processing itself: "deactivate: called while the plug-in is processing; processing stopped on
/// the host's behalf", as host misbehaviour.
void report_unstopped_deactivate(const HostHandle& host) noexcept;

/// Reports a call refused because one from the other thread used the processor at that moment,
/// as host misbehaviour: "deactivate: refused while an audio-thread call is running" from the
/// main thread, "process: refused while the main thread deactivates the plug-in" from the audio
/// thread. Any thread; allocates nothing.
void report_race(const HostHandle& host, std::string_view call, CallThread caller) noexcept;

/// Reports an exception that a shell call let out (its text when it has one) as an error.
void report_exception(const HostHandle& host, std::string_view call, const char* what) noexcept;
/// Reports a call that came without a usable instance record (to standard error: there is no host).
void report_no_instance(std::string_view call) noexcept;

}  // namespace skeinframe::clap
