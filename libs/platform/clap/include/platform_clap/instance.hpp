#pragma once
// The one class between the C interface and a plug-in shell (the `Shell` concept says what a
// shell provides): the instance record the host drives, its static trampolines, and the
// lifecycle and thread checks they make before the shell is called. Everything here is noexcept;
// no exception reaches the host.
//
// Threads and lifetimes of the shell's halves:
//   Shared      made first in `init`; read from every thread until `destroy`, which drops it last.
//   MainThread  made in `init` over Shared; its calls come on the main thread only.
//   Processor   made by MainThread::activate on the main thread and handed back to
//               MainThread::deactivate before it is dropped (in `deactivate`, or in `destroy` of an
//               active instance); in between its calls come on the audio thread, the parameter
//               flush of an active instance included. Each of those calls, and the main thread's
//               taking it down, holds the processor claim, so a host that lets them overlap gets
//               a refused call, never two threads in the processor.
//
// A deactivate (or destroy) that comes while processing, with no audio-thread call running, first
// stops processing on the host's behalf; a deactivate says so once per instance.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "platform_clap/audio_pair.hpp"
#include "platform_clap/audio_ports.hpp"
#include "platform_clap/extension_info.hpp"
#include "platform_clap/fixed_text.hpp"
#include "platform_clap/gui.hpp"
#include "platform_clap/host_handle.hpp"
#include "platform_clap/latency.hpp"
#include "platform_clap/lifecycle.hpp"
#include "platform_clap/note_ports.hpp"
#include "platform_clap/params.hpp"
#include "platform_clap/plugin.hpp"
#include "platform_clap/process_block.hpp"
#include "platform_clap/processor_claim.hpp"
#include "platform_clap/shell.hpp"
#include "platform_clap/state.hpp"
#include "platform_clap/streams.hpp"
#include "platform_clap/timer_support.hpp"
#include "skeinframe_base/result.hpp"

namespace skeinframe::clap {

/// One plug-in instance over the shell S.
template <Shell S>
class Instance {
public:
    using Shared = typename S::Shared;
    using MainThread = typename S::MainThread;
    using Processor = typename S::Processor;

    /// A new, not yet initialised instance for `host`, presenting `descriptor`; null when it
    /// cannot be made.
    static const clap_plugin* create(const clap_host* host, const clap_plugin_descriptor* descriptor) noexcept {
        try {
            return &(new Instance(host, descriptor))->plugin_;
        } catch (...) {
            return nullptr;
        }
    }

    /// The instance behind a record this layer made; null for a null record.
    static Instance* from(const clap_plugin* plugin) noexcept {
        return plugin ? static_cast<Instance*>(plugin->plugin_data) : nullptr;
    }

    /// Where the instance is in its life.
    Lifecycle state() const noexcept { return state_.load(std::memory_order_acquire); }
    const HostHandle& host() const noexcept { return host_; }
    /// The main-thread half once initialised, else null (for the shell's tests and diagnostics).
    MainThread* main_thread() const noexcept { return main_.get(); }

    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

private:
    Instance(const clap_host* host, const clap_plugin_descriptor* descriptor) noexcept
        : plugin_{descriptor,       this,   &init,    &destroy,       &activate,      &deactivate, &start_processing,
                  &stop_processing, &reset, &process, &get_extension, &on_main_thread},
          host_(host) {}

    ~Instance() {
        processor_.reset();
        main_.reset();
        shared_.reset();
    }

    bool admit(const CallRule& rule) const noexcept { return clap::admit(rule, state(), host_); }
    void set_state(Lifecycle s) noexcept { state_.store(s, std::memory_order_release); }

    // Runs a shell call, turning an escaping exception into a report and the fallback.
    template <class R, class F>
    R guarded(std::string_view call, R fallback, F&& f) noexcept {
        try {
            return f();
        } catch (const std::exception& e) {
            report_exception(host_, call, e.what());
        } catch (...) {
            report_exception(host_, call, nullptr);
        }
        return fallback;
    }

    // A shell answer that may have failed: the failure's message goes to the host's log.
    bool reported(const Result<void>& r) const noexcept {
        if (r) return true;
        return failed(r.error());
    }
    bool failed(const Error& error) const noexcept {
        host_.log(CLAP_LOG_ERROR, error.message);
        return false;
    }

    // Finds the instance and admits the call; null when refused.
    static Instance* admitted(const clap_plugin* plugin, const CallRule& rule) noexcept {
        Instance* self = from(plugin);
        if (!self) {
            report_no_instance(rule.name);
            return nullptr;
        }
        return self->admit(rule) ? self : nullptr;
    }

    // Runs an audio-thread call of the processor: takes the claim, then admits the call, so the
    // state it is admitted in holds until it returns; the fallback when refused.
    template <class R, class F>
    static R audio_call(const clap_plugin* plugin, const CallRule& rule, R fallback, F&& f) noexcept {
        Instance* self = from(plugin);
        if (!self) {
            report_no_instance(rule.name);
            return fallback;
        }
        const ClaimScope claim(self->claim_);
        if (!claim) {
            report_race(self->host_, rule.name, CallThread::Audio);
            return fallback;
        }
        if (!self->admit(rule)) return fallback;
        return f(*self);
    }

    // Stops processing when the host did not, hands the processor back to the main-thread half
    // and drops it. Main thread, holding the claim, on an active instance.
    void take_down(bool report_unstopped) noexcept {
        if (state() == Lifecycle::Processing) {
            if (report_unstopped && !unstopped_reported_) {
                report_unstopped_deactivate(host_);
                unstopped_reported_ = true;
            }
            processor_->stop_processing();
            set_state(Lifecycle::Active);
        }
        main_->deactivate(*processor_);
        processor_.reset();
        set_state(Lifecycle::Inactive);
    }

    // ---- the plug-in record ----

    static bool init(const clap_plugin* plugin) noexcept {
        Instance* self = from(plugin);
        if (!self) {
            report_no_instance(calls::INIT.name);
            return false;
        }
        if (self->state() == Lifecycle::Created) self->host_.query_extensions();
        if (!self->admit(calls::INIT)) return false;
        const bool ok = self->guarded(calls::INIT.name, false, [&] {
            auto shared = S::new_shared(self->host_);
            if (!shared) return self->failed(shared.error());
            auto main = S::new_main_thread(self->host_, **shared);
            if (!main) return self->failed(main.error());
            self->shared_ = std::move(*shared);
            self->main_ = std::move(*main);
            return true;
        });
        self->set_state(ok ? Lifecycle::Inactive : Lifecycle::Failed);
        return ok;
    }

    static void destroy(const clap_plugin* plugin) noexcept {
        Instance* self = admitted(plugin, calls::DESTROY);
        if (!self) return;
        // Taken for good: the claim goes with the instance. While an audio-thread call runs, the
        // instance stays, for the host to destroy once that call is over.
        if (!self->claim_.try_take()) {
            report_race(self->host_, calls::DESTROY.name, CallThread::Main);
            return;
        }
        if (self->processor_) self->take_down(false);
        delete self;
    }

    static bool activate(const clap_plugin* plugin, double rate, std::uint32_t min_frames,
                         std::uint32_t max_frames) noexcept {
        Instance* self = admitted(plugin, calls::ACTIVATE);
        if (!self) return false;
        const bool ok = self->guarded(calls::ACTIVATE.name, false, [&] {
            auto processor = self->main_->activate(rate, min_frames, max_frames);
            if (!processor) return self->failed(processor.error());
            self->processor_ = std::move(*processor);
            return true;
        });
        if (ok) self->set_state(Lifecycle::Active);
        return ok;
    }

    static void deactivate(const clap_plugin* plugin) noexcept {
        Instance* self = admitted(plugin, calls::DEACTIVATE);
        if (!self) return;
        const ClaimScope claim(self->claim_);
        if (!claim) {
            report_race(self->host_, calls::DEACTIVATE.name, CallThread::Main);
            return;
        }
        self->take_down(true);
    }

    static bool start_processing(const clap_plugin* plugin) noexcept {
        return audio_call(plugin, calls::START_PROCESSING, false, [](Instance& self) {
            self.processor_->start_processing();
            self.set_state(Lifecycle::Processing);
            return true;
        });
    }

    static void stop_processing(const clap_plugin* plugin) noexcept {
        audio_call(plugin, calls::STOP_PROCESSING, false, [](Instance& self) {
            self.processor_->stop_processing();
            self.set_state(Lifecycle::Active);
            return true;
        });
    }

    static void reset(const clap_plugin* plugin) noexcept {
        audio_call(plugin, calls::RESET, false, [](Instance& self) {
            self.processor_->reset();
            return true;
        });
    }

    static clap_process_status process(const clap_plugin* plugin, const clap_process* process) noexcept {
        return audio_call(plugin, calls::PROCESS, clap_process_status{CLAP_PROCESS_ERROR},
                          [process](Instance& self) -> clap_process_status {
                              if (!process) {
                                  self.host_.log(CLAP_LOG_HOST_MISBEHAVING, "process: called without a process record");
                                  return CLAP_PROCESS_ERROR;
                              }
                              const AudioPairing pairing = pair_audio(*process);
                              if (!pairing.refusal.empty()) {
                                  self.host_.log(CLAP_LOG_HOST_MISBEHAVING, pairing.refusal);
                                  return CLAP_PROCESS_ERROR;
                              }
                              const ProcessBlock block{process->frames_count, pairing.pair,
                                                       InputEvents(process->in_events),
                                                       OutputEvents(process->out_events)};
                              const ProcessAnswer answer = self.processor_->process(block);
                              if (!answer.ok()) {
                                  self.host_.log(CLAP_LOG_ERROR, answer.error);
                                  return CLAP_PROCESS_ERROR;
                              }
                              return answer.status;
                          });
    }

    static const void* get_extension(const clap_plugin* plugin, const char* id) noexcept {
        if (!from(plugin) || !id) return nullptr;
        constexpr ExtensionSet offered = S::declare_extensions();
        const auto is = [id](const char* name) { return std::strcmp(id, name) == 0; };
        if constexpr (offered.params) {
            if (is(CLAP_EXT_PARAMS)) return &PARAMS_EXT;
        }
        if constexpr (offered.state) {
            if (is(CLAP_EXT_STATE)) return &STATE_EXT;
        }
        if constexpr (offered.audio_ports) {
            if (is(CLAP_EXT_AUDIO_PORTS)) return &AUDIO_PORTS_EXT;
        }
        if constexpr (offered.note_ports) {
            if (is(CLAP_EXT_NOTE_PORTS)) return &NOTE_PORTS_EXT;
        }
        if constexpr (offered.latency) {
            if (is(CLAP_EXT_LATENCY)) return &LATENCY_EXT;
        }
        if constexpr (offered.gui) {
            if (is(CLAP_EXT_GUI)) return &GUI_EXT;
        }
        if constexpr (offered.timer_support) {
            if (is(CLAP_EXT_TIMER_SUPPORT)) return &TIMER_EXT;
        }
        return nullptr;
    }

    static void on_main_thread(const clap_plugin* plugin) noexcept {
        if (Instance* self = admitted(plugin, calls::ON_MAIN_THREAD)) {
            self->guarded(calls::ON_MAIN_THREAD.name, 0, [&] {
                self->main_->on_main_thread();
                return 0;
            });
        }
    }

    // Runs a main-thread extension call of an initialised instance; the fallback when refused.
    template <class R, class F>
    static R main_call(const clap_plugin* plugin, std::string_view name, R fallback, F&& f) noexcept {
        Instance* self = admitted(plugin, calls::main_extension(name));
        if (!self) return fallback;
        return self->guarded(name, fallback, [&] { return f(*self, *self->main_); });
    }

    // ---- "clap.params" ----

    static std::uint32_t params_count(const clap_plugin* plugin) noexcept {
        return main_call(plugin, "params.count", std::uint32_t{0},
                         [](Instance&, MainThread& m) { return m.param_count(); });
    }

    static bool params_get_info(const clap_plugin* plugin, std::uint32_t index, clap_param_info* info) noexcept {
        if (!info) return false;
        return main_call(plugin, "params.get_info", false, [&](Instance&, MainThread& m) {
            const std::optional<ParamInfo> p = m.param_info(index);
            if (!p) return false;
            info->id = p->id;
            info->flags = p->flags;
            info->cookie = nullptr;
            write_text(info->name, p->name);
            write_text(info->module, p->module);
            info->min_value = p->min;
            info->max_value = p->max;
            info->default_value = p->default_value;
            return true;
        });
    }

    static bool params_get_value(const clap_plugin* plugin, clap_id id, double* out) noexcept {
        if (!out) return false;
        return main_call(plugin, "params.get_value", false, [&](Instance&, MainThread& m) {
            const std::optional<double> v = m.param_value(id);
            if (!v) return false;
            *out = *v;
            return true;
        });
    }

    static bool params_value_to_text(const clap_plugin* plugin, clap_id id, double value, char* buffer,
                                     std::uint32_t capacity) noexcept {
        const std::span<char> out(buffer, buffer ? capacity : 0);
        return main_call(plugin, "params.value_to_text", false,
                         [&](Instance&, MainThread& m) { return m.value_to_text(id, value, out); });
    }

    static bool params_text_to_value(const clap_plugin* plugin, clap_id id, const char* text, double* out) noexcept {
        if (!text || !out) return false;
        return main_call(plugin, "params.text_to_value", false, [&](Instance&, MainThread& m) {
            const std::optional<double> v = m.text_to_value(id, std::string_view(text));
            if (!v) return false;
            *out = *v;
            return true;
        });
    }

    static void params_flush(const clap_plugin* plugin, const clap_input_events* in,
                             const clap_output_events* out) noexcept {
        Instance* self = from(plugin);
        if (!self) {
            report_no_instance(calls::FLUSH_ACTIVE.name);
            return;
        }
        const InputEvents inputs(in);
        const OutputEvents outputs(out);
        const Lifecycle now = self->state();
        if (state_bit(now) & ACTIVE) {
            audio_call(plugin, calls::FLUSH_ACTIVE, false, [&](Instance& me) {
                me.processor_->flush(inputs, outputs);
                return true;
            });
            return;
        }
        if (!self->admit(calls::FLUSH_INACTIVE)) return;
        self->guarded(calls::FLUSH_INACTIVE.name, 0, [&] {
            self->main_->flush(inputs, outputs);
            return 0;
        });
    }

    // ---- "clap.state" ----

    static bool state_save(const clap_plugin* plugin, const clap_ostream* stream) noexcept {
        return main_call(plugin, "state.save", false,
                         [&](Instance& self, MainThread& m) { return self.reported(m.save(OutStream(stream))); });
    }

    static bool state_load(const clap_plugin* plugin, const clap_istream* stream) noexcept {
        return main_call(plugin, "state.load", false,
                         [&](Instance& self, MainThread& m) { return self.reported(m.load(InStream(stream))); });
    }

    // ---- "clap.audio-ports" ----

    static std::uint32_t audio_ports_count(const clap_plugin* plugin, bool is_input) noexcept {
        return main_call(plugin, "audio_ports.count", std::uint32_t{0},
                         [&](Instance&, MainThread& m) { return m.audio_port_count(is_input); });
    }

    static bool audio_ports_get(const clap_plugin* plugin, std::uint32_t index, bool is_input,
                                clap_audio_port_info* info) noexcept {
        if (!info) return false;
        return main_call(plugin, "audio_ports.get", false, [&](Instance&, MainThread& m) {
            const std::optional<AudioPortInfo> p = m.audio_port_info(index, is_input);
            if (!p) return false;
            info->id = p->id;
            write_text(info->name, p->name);
            info->flags = p->flags;
            info->channel_count = p->channel_count;
            info->port_type = p->port_type;
            info->in_place_pair = p->in_place_pair;
            return true;
        });
    }

    // ---- "clap.note-ports" ----

    static std::uint32_t note_ports_count(const clap_plugin* plugin, bool is_input) noexcept {
        return main_call(plugin, "note_ports.count", std::uint32_t{0},
                         [&](Instance&, MainThread& m) { return m.note_port_count(is_input); });
    }

    static bool note_ports_get(const clap_plugin* plugin, std::uint32_t index, bool is_input,
                               clap_note_port_info* info) noexcept {
        if (!info) return false;
        return main_call(plugin, "note_ports.get", false, [&](Instance&, MainThread& m) {
            const std::optional<NotePortInfo> p = m.note_port_info(index, is_input);
            if (!p) return false;
            info->id = p->id;
            info->supported_dialects = p->supported_dialects;
            info->preferred_dialect = p->preferred_dialect;
            write_text(info->name, p->name);
            return true;
        });
    }

    // ---- "clap.latency" ----

    static std::uint32_t latency_get(const clap_plugin* plugin) noexcept {
        return main_call(plugin, "latency.get", std::uint32_t{0}, [](Instance&, MainThread& m) { return m.latency(); });
    }

    // ---- "clap.gui" ----

    // The host's window record as the shell takes it; an empty api for a missing record or name.
    static HostWindow host_window(const clap_window* window) noexcept {
        if (!window) return {};
        return HostWindow{window->api ? std::string_view(window->api) : std::string_view(), window->uptr};
    }

    static bool gui_is_api_supported(const clap_plugin* plugin, const char* api, bool floating) noexcept {
        if (!api) return false;
        return main_call(plugin, "gui.is_api_supported", false,
                         [&](Instance&, MainThread& m) { return m.gui_is_api_supported(api, floating); });
    }

    static bool gui_get_preferred_api(const clap_plugin* plugin, const char** api, bool* floating) noexcept {
        if (!api || !floating) return false;
        return main_call(plugin, "gui.get_preferred_api", false, [&](Instance&, MainThread& m) {
            const std::optional<GuiApi> preferred = m.gui_preferred_api();
            if (!preferred) return false;
            *api = preferred->api;
            *floating = preferred->floating;
            return true;
        });
    }

    static bool gui_create(const clap_plugin* plugin, const char* api, bool floating) noexcept {
        if (!api) return false;
        return main_call(plugin, "gui.create", false,
                         [&](Instance&, MainThread& m) { return m.gui_create(api, floating); });
    }

    static void gui_destroy(const clap_plugin* plugin) noexcept {
        main_call(plugin, "gui.destroy", 0, [](Instance&, MainThread& m) {
            m.gui_destroy();
            return 0;
        });
    }

    static bool gui_set_scale(const clap_plugin* plugin, double scale) noexcept {
        return main_call(plugin, "gui.set_scale", false,
                         [&](Instance&, MainThread& m) { return m.gui_set_scale(scale); });
    }

    // Writes a size the shell answered into the host's two places.
    static bool put_size(const std::optional<GuiSize>& size, std::uint32_t* width, std::uint32_t* height) noexcept {
        if (!size) return false;
        *width = size->width;
        *height = size->height;
        return true;
    }

    static bool gui_get_size(const clap_plugin* plugin, std::uint32_t* width, std::uint32_t* height) noexcept {
        if (!width || !height) return false;
        return main_call(plugin, "gui.get_size", false,
                         [&](Instance&, MainThread& m) { return put_size(m.gui_get_size(), width, height); });
    }

    static bool gui_can_resize(const clap_plugin* plugin) noexcept {
        return main_call(plugin, "gui.can_resize", false, [](Instance&, MainThread& m) { return m.gui_can_resize(); });
    }

    static bool gui_get_resize_hints(const clap_plugin* plugin, clap_gui_resize_hints* hints) noexcept {
        if (!hints) return false;
        return main_call(plugin, "gui.get_resize_hints", false, [&](Instance&, MainThread& m) {
            const std::optional<clap_gui_resize_hints> answer = m.gui_resize_hints();
            if (!answer) return false;
            *hints = *answer;
            return true;
        });
    }

    static bool gui_adjust_size(const clap_plugin* plugin, std::uint32_t* width, std::uint32_t* height) noexcept {
        if (!width || !height) return false;
        return main_call(plugin, "gui.adjust_size", false, [&](Instance&, MainThread& m) {
            return put_size(m.gui_adjust_size(*width, *height), width, height);
        });
    }

    static bool gui_set_size(const clap_plugin* plugin, std::uint32_t width, std::uint32_t height) noexcept {
        return main_call(plugin, "gui.set_size", false,
                         [&](Instance&, MainThread& m) { return m.gui_set_size(width, height); });
    }

    static bool gui_set_parent(const clap_plugin* plugin, const clap_window* window) noexcept {
        return main_call(plugin, "gui.set_parent", false, [&](Instance& self, MainThread& m) {
            return self.reported(m.gui_set_parent(host_window(window)));
        });
    }

    static bool gui_set_transient(const clap_plugin* plugin, const clap_window* window) noexcept {
        return main_call(plugin, "gui.set_transient", false,
                         [&](Instance&, MainThread& m) { return m.gui_set_transient(host_window(window)); });
    }

    static void gui_suggest_title(const clap_plugin* plugin, const char* title) noexcept {
        main_call(plugin, "gui.suggest_title", 0, [&](Instance&, MainThread& m) {
            m.gui_suggest_title(title ? std::string_view(title) : std::string_view());
            return 0;
        });
    }

    static bool gui_show(const clap_plugin* plugin) noexcept {
        return main_call(plugin, "gui.show", false, [](Instance&, MainThread& m) { return m.gui_show(); });
    }

    static bool gui_hide(const clap_plugin* plugin) noexcept {
        return main_call(plugin, "gui.hide", false, [](Instance&, MainThread& m) { return m.gui_hide(); });
    }

    // ---- "clap.timer-support" ----

    static void timer_on_timer(const clap_plugin* plugin, clap_id timer_id) noexcept {
        main_call(plugin, "timer_support.on_timer", 0, [&](Instance&, MainThread& m) {
            m.on_timer(timer_id);
            return 0;
        });
    }

    static const clap_plugin_params PARAMS_EXT;
    static const clap_plugin_state STATE_EXT;
    static const clap_plugin_audio_ports AUDIO_PORTS_EXT;
    static const clap_plugin_note_ports NOTE_PORTS_EXT;
    static const clap_plugin_latency LATENCY_EXT;
    static const clap_plugin_gui GUI_EXT;
    static const clap_plugin_timer_support TIMER_EXT;

    clap_plugin plugin_;
    HostHandle host_;  // its extensions are looked up once, on the main thread in init; read-only after
    // Written by the main thread (init, activate, deactivate) and by the audio thread
    // (start_processing, stop_processing); read by both before every call. The processor's
    // users change it only while they hold claim_.
    std::atomic<Lifecycle> state_{Lifecycle::Created};
    ProcessorClaim claim_;              // any thread
    bool unstopped_reported_ = false;   // main thread: the unstopped deactivate was reported
    std::unique_ptr<Shared> shared_;    // made in init; read by every thread until destroy
    std::unique_ptr<MainThread> main_;  // main thread
    // Made on the main thread in activate, used on the audio thread until deactivate.
    std::unique_ptr<Processor> processor_;
};

template <Shell S>
const clap_plugin_params Instance<S>::PARAMS_EXT{&params_count,         &params_get_info,      &params_get_value,
                                                 &params_value_to_text, &params_text_to_value, &params_flush};
template <Shell S>
const clap_plugin_state Instance<S>::STATE_EXT{&state_save, &state_load};
template <Shell S>
const clap_plugin_audio_ports Instance<S>::AUDIO_PORTS_EXT{&audio_ports_count, &audio_ports_get};
template <Shell S>
const clap_plugin_note_ports Instance<S>::NOTE_PORTS_EXT{&note_ports_count, &note_ports_get};
template <Shell S>
const clap_plugin_latency Instance<S>::LATENCY_EXT{&latency_get};
template <Shell S>
const clap_plugin_gui Instance<S>::GUI_EXT{
    &gui_is_api_supported, &gui_get_preferred_api, &gui_create,           &gui_destroy,     &gui_set_scale,
    &gui_get_size,         &gui_can_resize,        &gui_get_resize_hints, &gui_adjust_size, &gui_set_size,
    &gui_set_parent,       &gui_set_transient,     &gui_suggest_title,    &gui_show,        &gui_hide};
template <Shell S>
const clap_plugin_timer_support Instance<S>::TIMER_EXT{&timer_on_timer};

}  // namespace skeinframe::clap
