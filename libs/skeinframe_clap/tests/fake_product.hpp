#pragma once
// A small product for the shell's tests: three parameters whose ids are not their positions,
// an engine that adds the Gain value to every sample and keeps a log of what it was asked, and
// an editor state over a model that forwards its edits to the engine link.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "skeinframe/preset_store.hpp"
#include "skeinframe_bridge/engine.hpp"
#include "skeinframe_bridge/engine_link.hpp"
#include "skeinframe_clap/flush_to_zero.hpp"
#include "skeinframe_clap/state.hpp"
#include "skeinframe_model/app_version.hpp"
#include "skeinframe_model/edit.hpp"
#include "skeinframe_model/host_update.hpp"
#include "skeinframe_model/model.hpp"
#include "skeinframe_model/preset.hpp"

namespace skeinframe::testing {

inline constexpr std::string_view MODE_LABELS[3] = {"Mono", "Separate", "Linked"};

inline constexpr ParamSpec gain_spec() {
    ParamSpec s;
    s.name = "Gain";
    s.min = 0.0f;
    s.max = 20.0f;
    s.unit = "dB";
    s.decimals = 1;
    s.id = skeinframe::ParamId{5};
    return s;
}
inline constexpr ParamSpec hidden_spec() {
    ParamSpec s = ParamSpec::toggle("Hidden").with_id(1);
    s.automatable = false;
    return s;
}

inline constexpr std::array<ParamSpec, 3> FAKE_PARAMS = {
    gain_spec(),                                            // position 0, id 5
    ParamSpec::stepped("Mode", MODE_LABELS, 2).with_id(8),  // position 1, id 8
    hidden_spec(),                                          // position 2, id 1
};

inline constexpr std::string_view FAKE_FEATURES[2] = {"audio-effect", "stereo"};

/// What every fake engine was asked, in order, shared so tests read it after the engine moved.
inline std::vector<std::string>& engine_log() {
    static std::vector<std::string> log;
    return log;
}

/// Adds the Gain value to each sample; logs set_param, reset and each run (with its length and
/// whether denormals were flushed during it).
class RecordingEngine : public EngineBase {
public:
    explicit RecordingEngine(float rate) { engine_log().push_back("engine " + std::to_string(int(rate))); }
    void process(EngineChannels channels) noexcept {
        const bool flushed = (FlushToZero::current() & FlushToZero::BITS) == FlushToZero::BITS;
        std::size_t n = channels.empty() ? 0 : channels[0].size();
        for (auto c : channels)
            for (float& x : c) x += gain_;
        engine_log().push_back("run " + std::to_string(channels.size()) + "x" + std::to_string(n) +
                               (flushed ? "" : " denormals kept"));
    }
    void reset() noexcept { engine_log().push_back("reset"); }
    void set_param(ParamIndex index, float value) noexcept {
        if (index == ParamIndex{0}) gain_ = value;
        engine_log().push_back("set " + std::to_string(index_of(index)) + "=" + std::to_string(value).substr(0, 4));
    }

private:
    float gain_ = 0.0f;
};

/// The editor-state surface the shell needs, over a model. `hold()` borrows nothing; tests hold
/// the cell themselves to make it busy.
class FakeEditor {
public:
    explicit FakeEditor(std::unique_ptr<EngineLink> link) : model_(FAKE_PARAMS), link_(std::move(link)) {}

    std::size_t pump() {
        ++pumps;
        std::vector<HostValue> got;
        link_->poll_host([&](ParamIndex i, float v) { got.push_back({i, v}); });
        for (const HostValue& h : got) apply_host_update(model_, HostUpdate{h});
        flush_engine();
        return got.size();
    }
    void handle_host(const HostUpdate& update) {
        apply_host_update(model_, update);
        flush_engine();
        if (std::holds_alternative<HostState>(update)) {
            link_->load(model_.values());
            params_changed_ = true;
        }
    }
    const Model& model() const { return model_; }
    std::vector<state::UiPair> ui_state() const { return ui_; }
    void restore_ui_state(std::span<const state::UiPair> pairs) { ui_.assign(pairs.begin(), pairs.end()); }
    bool take_params_changed() { return std::exchange(params_changed_, false); }
    void set_app_version(AppVersion v) { version = v; }
    void set_presets(std::unique_ptr<PresetStore> s, std::span<const FactoryPreset>) { store = std::move(s); }

    /// A gesture of origin Ui setting one value, forwarded to the link.
    void drag(ParamIndex index, float value) {
        {
            Edit e(model_, Origin::Ui);
            e.begin(index);
            e.set(index, value);
            e.end(index);
        }
        flush_engine();
    }

    /// The editor's end of the bridge.
    EngineLink& link() { return *link_; }

    int pumps = 0;
    AppVersion version{};
    std::unique_ptr<PresetStore> store;

private:
    void flush_engine() {
        for (const LogEvent e : model_.log().read(cursor_)) {
            if (e.origin == Origin::Host) continue;
            params_changed_ = true;
            if (e.tag == LogEvent::ParamChanged) link_->send(EngineEvent::make_value(e.param, e.value));
            if (e.tag == LogEvent::GestureBegin) link_->send(EngineEvent::gesture_begin(e.param));
            if (e.tag == LogEvent::GestureEnd) link_->send(EngineEvent::gesture_end(e.param));
        }
        model_.log().compact({cursor_});
    }

    Model model_;
    std::unique_ptr<EngineLink> link_;
    std::uint64_t cursor_ = 0;
    std::vector<state::UiPair> ui_;
    bool params_changed_ = false;
};

struct FakeProduct {
    static constexpr std::string_view ID = "test.skeinframe.fake";
    static constexpr std::string_view NAME = "Fake";
    static constexpr std::string_view VENDOR = "Skein Tests";
    static constexpr std::string_view VERSION = "1.2.3";
    static constexpr std::span<const std::string_view> FEATURES = FAKE_FEATURES;
    static constexpr std::span<const ParamSpec> PARAMS = FAKE_PARAMS;
    static constexpr std::span<const FactoryPreset> FACTORY_PRESETS{};
    static constexpr std::size_t TELEMETRY_FRAME = 0;

    using Engine = RecordingEngine;
    static Engine engine(float rate) { return Engine(rate); }
    using EditorState = FakeEditor;
    static FakeEditor state(std::unique_ptr<EngineLink> link) { return FakeEditor(std::move(link)); }
};

}  // namespace skeinframe::testing
