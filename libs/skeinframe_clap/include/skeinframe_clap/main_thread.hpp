#pragma once
// The main-thread half of an instance: it owns the editor state and answers the parameter,
// state, port and latency extensions, and holds the engine link while the instance is inactive.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform_clap/event_lists.hpp"
#include "platform_clap/extension_info.hpp"
#include "platform_clap/gui.hpp"
#include "platform_clap/host_handle.hpp"
#include "platform_clap/streams.hpp"
#include "skeinframe/preset_store.hpp"
#include "skeinframe_base/cell.hpp"
#include "skeinframe_base/result.hpp"
#include "skeinframe_bridge/link.hpp"
#include "skeinframe_bridge/native_bridge.hpp"
#include "skeinframe_clap/clap_shared.hpp"
#include "skeinframe_clap/gui.hpp"
#include "skeinframe_clap/host_event_sink.hpp"
#include "skeinframe_clap/param_texts.hpp"
#include "skeinframe_clap/param_value.hpp"
#include "skeinframe_clap/ports.hpp"
#include "skeinframe_clap/processor.hpp"
#include "skeinframe_clap/skeinframe_plugin.hpp"
#include "skeinframe_clap/state.hpp"
#include "skeinframe_host_native/embedded_window.hpp"
#include "skeinframe_model/host_update.hpp"

namespace skeinframe {

/// Events the event ring holds.
inline constexpr std::size_t RING_CAPACITY = 1024;

/// Host-facing failure texts of the main-thread half.
inline constexpr std::string_view ACTIVATED_TWICE = "activated twice";
inline constexpr std::string_view EDITOR_BUSY = "editor state is busy";
inline constexpr std::string_view INVALID_STATE = "invalid state (details on stderr)";
inline constexpr std::string_view COULD_NOT_READ = "could not read state";
inline constexpr std::string_view COULD_NOT_WRITE = "could not write state";

/// The on-disk user preset store of a product, or none when no data folder is known.
std::unique_ptr<PresetStore> default_preset_store(std::string_view vendor, std::string_view product);

/// Everything of an instance that lives on the host's main thread, for the product P.
template <class P>
class ClapMainThread {
public:
    using EditorState = typename P::EditorState;
    using Processor = ClapProcessor<P>;

    /// Builds the half: the parameter defaults, the bridge over them, the editor state made by the
    /// product's builder over the editor's end (with the preset version and the user store), and
    /// the link over the engine's end; zoom and host scale 1.
    static Result<std::unique_ptr<ClapMainThread>> make(const clap::HostHandle& host, ClapShared& shared) {
        std::vector<float> defaults;
        defaults.reserve(P::PARAMS.size());
        for (const ParamSpec& spec : P::PARAMS) defaults.push_back(spec.default_value);
        native::Bridge bridge = native::bridge_with_frame(defaults, defaults.size(), RING_CAPACITY, P::TELEMETRY_FRAME);
        std::unique_ptr<EngineLink> ui_link = std::make_unique<UiLink>(std::move(bridge.ui_link));
        EditorState state = P::state(std::move(ui_link));
        state.set_app_version(AppVersion{P::NAME, P::VERSION});
        if (auto store = default_preset_store(P::VENDOR, P::NAME))
            state.set_presets(std::move(store), P::FACTORY_PRESETS);
        auto editor = skeinframe::Shared<EditorState>::make(std::move(state));
        return std::unique_ptr<ClapMainThread>(
            new ClapMainThread(host, shared, std::move(editor), Link(std::move(bridge.engine_end))));
    }

    ClapMainThread(const ClapMainThread&) = delete;
    ClapMainThread& operator=(const ClapMainThread&) = delete;
    ~ClapMainThread() { close_editor(); }

    // ---- lifecycle ----

    /// Builds and seeds the engine at the rate and hands it, with the link, to a new processor.
    Result<std::unique_ptr<Processor>> activate(double rate, std::uint32_t, std::uint32_t) {
        if (!link_) return fail(std::string(ACTIVATED_TWICE));
        typename P::Engine engine = P::engine(to_f32(rate));
        for (std::size_t i = 0; i < P::PARAMS.size(); ++i) {
            const ParamIndex index = param_index(i);
            engine.set_param(index, link_->end().seed(index));
        }
        engine.reset();
        auto processor = std::make_unique<Processor>(std::move(engine), std::move(*link_), shared_);
        link_.reset();
        return processor;
    }

    /// Takes the link back from the processor about to be dropped.
    void deactivate(Processor& processor) noexcept {
        if (auto link = processor.take_link()) link_.emplace(std::move(*link));
    }

    /// Ticks the editor for a host without timers, whose callback thread asked for this call.
    void on_main_thread() {
        if (callbacks_) tick();
    }

    // ---- "clap.params" ----

    std::uint32_t param_count() const { return static_cast<std::uint32_t>(P::PARAMS.size()); }

    std::optional<clap::ParamInfo> param_info(std::uint32_t index) const {
        if (index >= P::PARAMS.size()) return std::nullopt;
        return param_info_of(P::PARAMS[index]);
    }

    /// The editor model's value, after pumping the editor state when nobody borrows it; none for
    /// an unknown id or while the editor state is held mutably elsewhere.
    std::optional<double> param_value(clap::clap_id id) {
        const std::optional<ParamIndex> index = shared_.ids.index(ParamId{id});
        if (!index) return std::nullopt;
        pump_if_free();
        const auto editor = editor_.try_borrow();
        if (!editor) return std::nullopt;
        return static_cast<double>((*editor)->model().value(*index));
    }

    bool value_to_text(clap::clap_id id, double value, std::span<char> out) const {
        const std::optional<ParamIndex> index = shared_.ids.index(ParamId{id});
        return index && skeinframe::value_to_text(P::PARAMS[index_of(*index)], value, out);
    }

    std::optional<double> text_to_value(clap::clap_id id, std::string_view text) const {
        const std::optional<ParamIndex> index = shared_.ids.index(ParamId{id});
        if (!index) return std::nullopt;
        return skeinframe::text_to_value(P::PARAMS[index_of(*index)], text);
    }

    /// The parameter flush while inactive: the editor's waiting edits go to the host, the host's
    /// accepted values to the editor; then the editor state is pumped when nobody borrows it.
    void flush(const clap::InputEvents& in, const clap::OutputEvents& out) {
        shared_.drains.fetch_add(1, std::memory_order_relaxed);
        if (link_) {
            HostEventSink to_host(out, P::PARAMS);
            link_->ui_to_host(to_host);
            for (std::uint32_t i = 0; i < in.size(); ++i) {
                const auto event = in.param_value(i);
                if (!event) continue;
                if (const auto change = skeinframe::param_value(*event, shared_.ids, P::PARAMS))
                    link_->end().publish_host(change->first, change->second);
            }
        }
        pump_if_free();
    }

    // ---- "clap.state" ----

    /// Writes the state blob: the editor model's values, the zoom and the UI-state pairs.
    Result<void> save(const clap::OutStream& stream) {
        pump_if_free();
        std::vector<std::uint8_t> bytes;
        {
            const auto editor = editor_.try_borrow();
            if (!editor) return fail(std::string(EDITOR_BUSY));
            const EditorState& e = **editor;
            bytes = state::encode(P::PARAMS, e.model().values(), zoom_, e.ui_state());
        }
        if (!stream.write_all(bytes)) return fail(std::string(COULD_NOT_WRITE));
        return ok();
    }

    /// Reads a state blob into the editor state (a whole-state host update and the UI-state
    /// pairs), takes its zoom, and asks the host to rescan values and, while it is not processing,
    /// to flush. A blob that cannot be read, or is larger than the state limits allow, changes
    /// nothing.
    Result<void> load(const clap::InStream& stream) {
        // A blob over the limit is read no further than one byte past it; decode refuses it.
        const clap::StreamRead read = stream.read_all(state::MAX_BLOB);
        if (read.outcome == clap::StreamRead::Outcome::Failed) return fail(std::string(COULD_NOT_READ));
        auto decoded = state::decode(read.bytes, shared_.ids);
        if (!decoded) {
            write_detail(P::ID, decoded.error().message);
            return fail(std::string(INVALID_STATE));
        }
        {
            auto editor = editor_.try_borrow_mut();
            if (!editor) return fail(std::string(EDITOR_BUSY));
            EditorState& e = **editor;
            e.pump();
            HostState whole;
            whole.pairs.reserve(decoded->values.size());
            for (const auto& [index, value] : decoded->values) whole.pairs.push_back(HostValue{index, value});
            e.handle_host(HostUpdate{std::move(whole)});
            e.restore_ui_state(decoded->ui);
        }
        host_.rescan_params(clap::CLAP_PARAM_RESCAN_VALUES);
        if (decoded->zoom && *decoded->zoom != zoom_) adopt_zoom(*decoded->zoom);
        request_flush_if_changed();
        return ok();
    }

    // ---- "clap.audio-ports", "clap.note-ports", "clap.latency" ----

    std::uint32_t audio_port_count(bool) const { return ports::AUDIO_PORTS; }
    std::optional<clap::AudioPortInfo> audio_port_info(std::uint32_t index, bool) const {
        return ports::audio_port(index);
    }
    std::uint32_t note_port_count(bool) const { return ports::NOTE_PORTS; }
    std::optional<clap::NotePortInfo> note_port_info(std::uint32_t, bool) const { return std::nullopt; }
    std::uint32_t latency() const { return ports::LATENCY; }

    // ---- "clap.gui" (products with an editor) ----

    bool gui_is_api_supported(const char* api, bool floating) const requires WithEditor<P> {
        return gui::supported_api(api, floating);
    }
    std::optional<clap::GuiApi> gui_preferred_api() const requires WithEditor<P> {
        return clap::GuiApi{clap::CLAP_WINDOW_API_X11, false};
    }
    /// Nothing is built before `gui_set_parent`.
    bool gui_create(const char* api, bool floating) const requires WithEditor<P> {
        return gui::supported_api(api, floating);
    }

    /// Stops the timer, closes the window (ending a gesture under way) and asks for the flush
    /// that delivers what the editor changed.
    void gui_destroy() requires WithEditor<P> {
        close_editor();
        request_flush_if_changed();
    }

    /// A scale that is not a positive number is refused and the old one kept.
    bool gui_set_scale(double scale) requires WithEditor<P> {
        if (!(scale > 0.0) || !std::isfinite(scale)) return false;
        host_scale_ = scale;
        return true;
    }

    std::optional<clap::GuiSize> gui_get_size() const requires WithEditor<P> {
        return gui::physical_size(panel_w_, panel_h_, zoom_, host_scale_);
    }
    bool gui_can_resize() const requires WithEditor<P> { return true; }
    std::optional<clap::clap_gui_resize_hints> gui_resize_hints() const requires WithEditor<P> {
        return gui::resize_hints(panel_w_, panel_h_);
    }
    std::optional<clap::GuiSize> gui_adjust_size(std::uint32_t width,
                                                 std::uint32_t height) const requires WithEditor<P> {
        const gui::Snapped s = gui::snap(width, height, panel_w_, panel_h_, host_scale_);
        return clap::GuiSize{s.width, s.height};
    }
    /// Adopts the zoom step nearest to the size; an open window follows it.
    bool gui_set_size(std::uint32_t width, std::uint32_t height) requires WithEditor<P> {
        zoom_ = gui::snap(width, height, panel_w_, panel_h_, host_scale_).zoom;
        if (window_) window_->set_zoom(zoom_);
        return true;
    }

    /// Opens the editor as a child of the host's X11 window; a window opened before is closed
    /// first. Registers the 16 ms host timer, or starts the callback thread for a host without one.
    Result<void> gui_set_parent(const clap::HostWindow& parent) requires WithEditor<P> {
        if (parent.api != clap::CLAP_WINDOW_API_X11) return fail(std::string(gui::NO_USABLE_HANDLE));
        // Two views over one editor state would share its view reader: the old window goes first.
        window_.reset();
        EditorSettings settings;
        settings.title = std::string(P::NAME);
        settings.base_width = panel_w_;
        settings.base_height = panel_h_;
        settings.zoom = zoom_;
        settings.digit_zoom_keys = false;
        settings.keys_only_for_text = true;
        settings.host_scale = host_scale_;
        Result<EmbeddedWindow> opened =
            window::open_embedded(window::ParentWindow::xlib(parent.handle), settings, editor_, P::UI.raster());
        if (!opened) {
            close_editor();  // no window: nothing for a timer to tick
            write_detail(P::ID, "could not open the editor: " + opened.error().message);
            return fail(std::string(gui::COULD_NOT_OPEN));
        }
        window_.emplace(std::move(*opened));
        window_->set_badge(badge());
        badge_pending_ = false;
        if (!timer_) {
            if (auto registered = gui::HostTimer::make(host_, gui::TIMER_PERIOD_MS))
                timer_.emplace(std::move(*registered));
        }
        if (!timer_ && !callbacks_) {
            callbacks_.emplace(host_.raw(), std::chrono::milliseconds(gui::TIMER_PERIOD_MS));
        }
        return ok();
    }

    bool gui_set_transient(const clap::HostWindow&) const requires WithEditor<P> { return true; }
    void gui_suggest_title(std::string_view) const requires WithEditor<P> {}
    bool gui_show() requires WithEditor<P> {
        if (window_) window_->show();
        return true;
    }
    bool gui_hide() requires WithEditor<P> {
        if (window_) window_->hide();
        return true;
    }

    // ---- "clap.timer-support" ----

    /// The host timer's tick; the id is not compared with the registered one.
    void on_timer(clap::clap_id) requires WithEditor<P> { tick(); }

    /// The version badge on the editor.
    static std::string badge() { return gui::badge(P::VERSION); }

    // ---- for the shell's own use and tests ----

    const skeinframe::Shared<EditorState>& editor() const noexcept { return editor_; }
    float zoom() const noexcept { return zoom_; }
    /// Whether the link sits here (the instance is inactive).
    bool holds_link() const noexcept { return link_.has_value(); }
    /// The open editor window, if any.
    const std::optional<EmbeddedWindow>& window() const noexcept { return window_; }
    double host_scale() const noexcept { return host_scale_; }
    /// Whether a host timer is registered; whether the callback thread stands in for one.
    bool has_host_timer() const noexcept { return timer_.has_value(); }
    bool has_callback_timer() const noexcept { return callbacks_.has_value(); }

private:
    ClapMainThread(const clap::HostHandle& host, ClapShared& shared, skeinframe::Shared<EditorState> editor, Link link)
        : host_(host), shared_(shared), editor_(std::move(editor)), link_(std::move(link)) {
        if constexpr (WithEditor<P>) {
            const Size panel = editor_.borrow()->layout().size;
            panel_w_ = panel.w;
            panel_h_ = panel.h;
        }
    }

    // Stops the timers, then closes the window: no tick may come for a window that is gone, nor
    // for a destroyed instance.
    void close_editor() noexcept {
        timer_.reset();
        callbacks_.reset();
        window_.reset();
    }

    // One tick of the editor's timer: the state's pump, the badge when it is still to be set, the
    // window's frame step, then the flush request for what reached the engine link.
    void tick() {
        check_flush_answered();
        pump_if_free();
        if (window_) {
            if (badge_pending_) {
                badge_pending_ = false;
                window_->set_badge(badge());
            }
            window_->tick();
        }
        request_flush_if_changed();
    }

    // A zoom from a loaded state: taken as it is without a window; with one, only when the host
    // agrees to resize the window to it.
    void adopt_zoom(float zoom) {
        if (!window_) {
            zoom_ = zoom;
            return;
        }
        const auto* host_gui = static_cast<const clap::clap_host_gui*>(host_.extension(clap::CLAP_EXT_GUI));
        if (!host_gui || !host_gui->request_resize) return;
        const clap::GuiSize size = gui::physical_size(panel_w_, panel_h_, zoom, host_scale_);
        if (!host_gui->request_resize(host_.raw(), size.width, size.height)) return;
        zoom_ = zoom;
        window_->set_zoom(zoom);
    }

    // Pumps the editor state unless someone borrows it now.
    void pump_if_free() {
        if (auto editor = editor_.try_borrow_mut()) (*editor)->pump();
    }

    // Takes the params-changed mark when the editor state is free; asks the host for a
    // parameter flush when it was set and the host is not processing. The borrow ends before the
    // request: a host may run the flush inside it.
    void request_flush_if_changed() {
        bool changed = false;
        if (auto editor = editor_.try_borrow_mut()) changed = (*editor)->take_params_changed();
        if (!changed || shared_.processing.get()) return;
        if (!flush_asked_) {
            flush_asked_ = shared_.drains.load(std::memory_order_relaxed);
            flush_waited_ = 0;
        }
        host_.request_param_flush();
    }

    // Some hosts put a requested flush off until their transport next runs, while the instance is
    // active (Qtractor 0.9.31); their parameter display would lag behind the editor until then.
    // When neither a flush nor a process call came within FLUSH_PATIENCE ticks of the request,
    // the host is asked to read the values again; the flush that comes later still delivers the
    // gestures.
    void check_flush_answered() {
        if (!flush_asked_) return;
        if (shared_.drains.load(std::memory_order_relaxed) != *flush_asked_) {
            flush_asked_.reset();
            return;
        }
        if (++flush_waited_ < FLUSH_PATIENCE) return;
        flush_asked_.reset();
        host_.rescan_params(clap::CLAP_PARAM_RESCAN_VALUES);
    }
    static constexpr int FLUSH_PATIENCE = 2;

    // All main thread; only `shared_` is read by the other halves too.
    const clap::HostHandle& host_;
    ClapShared& shared_;
    skeinframe::Shared<EditorState> editor_;  // shared with an open editor window
    std::optional<Link> link_;                // here while the instance is inactive
    float zoom_ = 1.0f;                       // the editor's zoom step
    double host_scale_ = 1.0;                 // set by the GUI extension
    bool badge_pending_ = true;               // the version badge still to be set on a window
    float panel_w_ = 0.0f;                    // the panel's logical size (products with an editor)
    float panel_h_ = 0.0f;
    std::optional<EmbeddedWindow> window_;         // the open editor window
    std::optional<gui::HostTimer> timer_;          // the host's 16 ms timer while registered
    std::optional<gui::CallbackTimer> callbacks_;  // stands in for the host timer of a host without one
    std::optional<std::uint32_t> flush_asked_;     // the drain count when a flush was asked for, until one came
    int flush_waited_ = 0;                         // ticks since then
};

}  // namespace skeinframe
