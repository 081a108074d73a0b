#pragma once
// The main-thread half of an instance: it owns the editor state and answers the parameter,
// state, port and latency extensions, and holds the engine link while the instance is inactive.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform_clap/event_lists.hpp"
#include "platform_clap/extension_info.hpp"
#include "platform_clap/host_handle.hpp"
#include "platform_clap/streams.hpp"
#include "skeinframe/preset_store.hpp"
#include "skeinframe_base/cell.hpp"
#include "skeinframe_base/result.hpp"
#include "skeinframe_bridge/link.hpp"
#include "skeinframe_bridge/native_bridge.hpp"
#include "skeinframe_clap/clap_shared.hpp"
#include "skeinframe_clap/host_event_sink.hpp"
#include "skeinframe_clap/param_texts.hpp"
#include "skeinframe_clap/param_value.hpp"
#include "skeinframe_clap/ports.hpp"
#include "skeinframe_clap/processor.hpp"
#include "skeinframe_clap/skeinframe_plugin.hpp"
#include "skeinframe_clap/state.hpp"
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
        native::Bridge bridge =
            native::bridge_with_frame(defaults, defaults.size(), RING_CAPACITY, P::TELEMETRY_FRAME);
        std::unique_ptr<EngineLink> ui_link = std::make_unique<UiLink>(std::move(bridge.ui_link));
        EditorState state = P::state(std::move(ui_link));
        state.set_app_version(AppVersion{P::NAME, P::VERSION});
        if (auto store = default_preset_store(P::VENDOR, P::NAME)) state.set_presets(std::move(store), P::FACTORY_PRESETS);
        auto editor = skeinframe::Shared<EditorState>::make(std::move(state));
        return std::unique_ptr<ClapMainThread>(
            new ClapMainThread(host, shared, std::move(editor), Link(std::move(bridge.engine_end))));
    }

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

    void on_main_thread() {}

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
        if (decoded->zoom && *decoded->zoom != zoom_) zoom_ = *decoded->zoom;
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

    // ---- for the shell's own use and tests ----

    const skeinframe::Shared<EditorState>& editor() const noexcept { return editor_; }
    float zoom() const noexcept { return zoom_; }
    /// Whether the link sits here (the instance is inactive).
    bool holds_link() const noexcept { return link_.has_value(); }

private:
    ClapMainThread(const clap::HostHandle& host, ClapShared& shared, skeinframe::Shared<EditorState> editor, Link link)
        : host_(host), shared_(shared), editor_(std::move(editor)), link_(std::move(link)) {}

    // Pumps the editor state unless someone borrows it now.
    void pump_if_free() {
        if (auto editor = editor_.try_borrow_mut()) (*editor)->pump();
    }

    // Takes the params-changed mark when the editor state is free; asks the host for a
    // parameter flush when it was set and the host is not processing.
    void request_flush_if_changed() {
        auto editor = editor_.try_borrow_mut();
        if (!editor) return;
        if ((*editor)->take_params_changed() && !shared_.processing.get()) host_.request_param_flush();
    }

    // All main thread; only `shared_` is read by the other halves too.
    const clap::HostHandle& host_;
    ClapShared& shared_;
    skeinframe::Shared<EditorState> editor_;      // shared with an open editor window
    std::optional<Link> link_;                    // here while the instance is inactive
    float zoom_ = 1.0f;                           // the editor's zoom step
    [[maybe_unused]] double host_scale_ = 1.0;    // set by the GUI extension
    [[maybe_unused]] bool badge_pending_ = true;  // the version badge still to be set on a window
};

} // namespace skeinframe
