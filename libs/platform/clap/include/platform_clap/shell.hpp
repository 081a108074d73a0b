#pragma once
// What a plug-in shell provides for `clap::Instance`: three halves and the calls the host's
// requests become. A shell that offers an extension in `declare_extensions` must answer its
// calls; the others need not exist.

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "platform_clap/event_lists.hpp"
#include "platform_clap/extension_info.hpp"
#include "platform_clap/gui.hpp"
#include "platform_clap/host_handle.hpp"
#include "platform_clap/process_block.hpp"
#include "platform_clap/streams.hpp"
#include "skeinframe_base/result.hpp"

namespace skeinframe::clap {

/// The audio-thread half; every call is noexcept (and allocates nothing).
template <class P>
concept ShellProcessor = requires(P& p, const ProcessBlock& block, const InputEvents& in, const OutputEvents& out) {
    { p.start_processing() }
    noexcept;
    { p.stop_processing() }
    noexcept;
    { p.reset() }
    noexcept;
    { p.process(block) }
    noexcept->std::same_as<ProcessAnswer>;
    { p.flush(in, out) }
    noexcept;
};

/// The main-thread half's lifecycle: activate makes the processor, deactivate takes back what
/// it held.
template <class M, class P>
concept ShellMainThread = requires(M& m, P& processor, double rate, std::uint32_t frames) {
    { m.activate(rate, frames, frames) } -> std::same_as<Result<std::unique_ptr<P>>>;
    { m.deactivate(processor) }
    noexcept;
    m.on_main_thread();
};

/// "clap.params" on the main thread; `flush` is the parameter flush while inactive.
template <class M>
concept ShellParams = requires(M& m, std::uint32_t index, clap_id id, double value, std::span<char> out,
                               std::string_view text, const InputEvents& in, const OutputEvents& events) {
    { m.param_count() } -> std::convertible_to<std::uint32_t>;
    { m.param_info(index) } -> std::same_as<std::optional<ParamInfo>>;
    { m.param_value(id) } -> std::same_as<std::optional<double>>;
    { m.value_to_text(id, value, out) } -> std::same_as<bool>;
    { m.text_to_value(id, text) } -> std::same_as<std::optional<double>>;
    m.flush(in, events);
};

/// "clap.state".
template <class M>
concept ShellState = requires(M& m, const OutStream& out, const InStream& in) {
    { m.save(out) } -> std::same_as<Result<void>>;
    { m.load(in) } -> std::same_as<Result<void>>;
};

/// "clap.audio-ports".
template <class M>
concept ShellAudioPorts = requires(M& m, std::uint32_t index, bool input) {
    { m.audio_port_count(input) } -> std::convertible_to<std::uint32_t>;
    { m.audio_port_info(index, input) } -> std::same_as<std::optional<AudioPortInfo>>;
};

/// "clap.note-ports".
template <class M>
concept ShellNotePorts = requires(M& m, std::uint32_t index, bool input) {
    { m.note_port_count(input) } -> std::convertible_to<std::uint32_t>;
    { m.note_port_info(index, input) } -> std::same_as<std::optional<NotePortInfo>>;
};

/// "clap.latency".
template <class M>
concept ShellLatency = requires(M& m) {
    { m.latency() } -> std::convertible_to<std::uint32_t>;
};

/// "clap.gui" on the main thread; `gui_set_parent`'s failure message goes to the host's log.
template <class M>
concept ShellGui = requires(M& m, const char* api, bool floating, double scale, std::uint32_t size,
                            const HostWindow& window, std::string_view title) {
    { m.gui_is_api_supported(api, floating) } -> std::same_as<bool>;
    { m.gui_preferred_api() } -> std::same_as<std::optional<GuiApi>>;
    { m.gui_create(api, floating) } -> std::same_as<bool>;
    m.gui_destroy();
    { m.gui_set_scale(scale) } -> std::same_as<bool>;
    { m.gui_get_size() } -> std::same_as<std::optional<GuiSize>>;
    { m.gui_can_resize() } -> std::same_as<bool>;
    { m.gui_resize_hints() } -> std::same_as<std::optional<clap_gui_resize_hints>>;
    { m.gui_adjust_size(size, size) } -> std::same_as<std::optional<GuiSize>>;
    { m.gui_set_size(size, size) } -> std::same_as<bool>;
    { m.gui_set_parent(window) } -> std::same_as<Result<void>>;
    { m.gui_set_transient(window) } -> std::same_as<bool>;
    m.gui_suggest_title(title);
    { m.gui_show() } -> std::same_as<bool>;
    { m.gui_hide() } -> std::same_as<bool>;
};

/// "clap.timer-support": one tick of a timer the shell registered with the host.
template <class M>
concept ShellTimerSupport = requires(M& m, clap_id id) {
    m.on_timer(id);
};

/// A shell: `Shared` (made first), `MainThread` (made over it) and `Processor`, the factories of
/// the first two, the extensions it offers as a constant, and the calls of each offered one.
template <class S>
concept Shell = requires(const HostHandle& host, typename S::Shared& shared) {
    typename S::Processor;
    { S::new_shared(host) } -> std::same_as<Result<std::unique_ptr<typename S::Shared>>>;
    { S::new_main_thread(host, shared) } -> std::same_as<Result<std::unique_ptr<typename S::MainThread>>>;
    { S::declare_extensions() } -> std::same_as<ExtensionSet>;
    typename std::bool_constant<S::declare_extensions().params>;  // known at compile time
}
&&ShellProcessor<typename S::Processor>&& ShellMainThread<typename S::MainThread, typename S::Processor> &&
    (!S::declare_extensions().params || ShellParams<typename S::MainThread>)&&(!S::declare_extensions().state || ShellState<typename S::MainThread>)&&(
        !S::declare_extensions().audio_ports ||
        ShellAudioPorts<
            typename S::
                MainThread>)&&(!S::declare_extensions().note_ports ||
                               ShellNotePorts<
                                   typename S::
                                       MainThread>)&&(!S::declare_extensions().latency ||
                                                      ShellLatency<
                                                          typename S::
                                                              MainThread>)&&(!S::declare_extensions().gui ||
                                                                             ShellGui<
                                                                                 typename S::
                                                                                     MainThread>)&&(!S::declare_extensions()
                                                                                                         .timer_support ||
                                                                                                    ShellTimerSupport<
                                                                                                        typename S::
                                                                                                            MainThread>);

}  // namespace skeinframe::clap
