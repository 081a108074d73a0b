#pragma once
// A small panel, parameter table, binding and engine link for the editor state's tests.

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "skeinframe/editor_state.hpp"
#include "skeinframe_bridge/engine_event.hpp"
#include "skeinframe_bridge/engine_link.hpp"
#include "skeinframe_bridge/telemetry_reader.hpp"
#include "skeinframe_core/unbound_binding.hpp"

namespace fixture {

using namespace skeinframe;

inline constexpr std::string_view SHAPES[3] = {"Sine", "Saw", "Square"};

constexpr ParamSpec level_spec() {
    ParamSpec s;
    s.name = "Level";
    s.min = 0.0f;
    s.max = 10.0f;
    s.default_value = 2.0f;
    s.unit = "dB";
    s.decimals = 1;
    s.id = skeinframe::ParamId{11};
    return s;
}

/// Level 0..10 dB (default 2), Mode toggle, Shape with three labels (default Saw), Tone 0..1.
inline constexpr std::array<ParamSpec, 4> PARAMS = {
    level_spec(),
    ParamSpec::toggle("Mode").with_id(12),
    ParamSpec::stepped("Shape", SHAPES, 1).with_id(13),
    [] {
        ParamSpec s;
        s.name = "Tone";
        s.decimals = 2;
        s.default_value = 0.5f;
        s.id = skeinframe::ParamId{14};
        return s;
    }(),
};
inline constexpr ParamIndex LEVEL{0}, MODE{1}, SHAPE{2}, TONE{3};

inline constexpr RasterSpec NO_PICTURE{};
inline constexpr RasterSpec THREE_PAGES[3] = {NO_PICTURE, NO_PICTURE, NO_PICTURE};
inline constexpr RasterSpec TWO_PAGES[2] = {NO_PICTURE, NO_PICTURE};
inline constexpr PageGroup GROUPS[2] = {
    {"main", THREE_PAGES, Rect{0, 0, 100, 50}},
    {"side", TWO_PAGES, Rect{100, 0, 100, 50}},
};

/// Controls: 0 knob "level" (Level), 1 knob "tone" (Tone, then Mode), 2 preset "preset",
/// 3 canvas "screen", 4 meter "meter".
inline constexpr Control CONTROLS[5] = {
    {Rect{0, 0, 40, 40}, "level", nullptr, ControlKind(ControlKind::Knob), ControlId{0}, std::nullopt},
    {Rect{40, 0, 40, 40}, "tone", nullptr, ControlKind(ControlKind::Knob), ControlId{1}, std::nullopt},
    {Rect{80, 0, 40, 20}, "preset", nullptr, ControlKind(ControlKind::Preset), ControlId{2}, std::nullopt},
    {Rect{120, 0, 60, 40}, "screen", nullptr, ControlKind(ControlKind::Canvas), ControlId{3}, std::nullopt},
    {Rect{180, 0, 10, 40}, "meter", nullptr, ControlKind(ControlKind::Meter), ControlId{4}, std::nullopt},
};
inline constexpr Layout LAYOUT{CONTROLS, GROUPS, Size{200, 50}};
inline constexpr Layout NO_PAGES_LAYOUT{CONTROLS, {}, Size{200, 50}};

/// Lists its parameters; a vertical drag sets the first one to the drag's y delta as one gesture;
/// `own` is its tooltip; `refusal` makes its attach fail with that text.
class TestBinding final : public Binding {
public:
    explicit TestBinding(std::vector<ParamIndex> params, std::optional<std::string> own = std::nullopt,
                         std::optional<std::string> refusal = std::nullopt)
        : params_(std::move(params)), own_(std::move(own)), refusal_(std::move(refusal)) {}

    void on_event(const ControlEvent& event, Edit& edit) override {
        if (const auto* move = std::get_if<control::DragMove>(&event)) {
            edit.begin(params_.front());
            edit.set(params_.front(), move->delta.y);
            edit.end(params_.front());
        }
    }
    WidgetState display(const Model&) const override { return {}; }
    std::span<const ParamIndex> params() const override { return params_; }
    std::optional<std::string> describe(const Model&) const override { return own_; }
    Result<void> attach(const Control&, std::span<const ParamSpec>, const Layout&) override {
        if (refusal_) return fail(*refusal_);
        return ok();
    }

private:
    std::vector<ParamIndex> params_;
    std::optional<std::string> own_;
    std::optional<std::string> refusal_;
};

/// Records what the editor state sends and loads; hands over the host values queued in `host`
/// and offers `telemetry` as its reader.
struct LinkLog {
    std::vector<EngineEvent> events;
    std::vector<std::vector<float>> loads;
    std::vector<std::pair<ParamIndex, float>> host;
    TelemetryReader* telemetry = nullptr;
};

class FakeLink final : public EngineLink {
public:
    explicit FakeLink(std::shared_ptr<LinkLog> log) : log_(std::move(log)) {}
    void send(const EngineEvent& event) override { log_->events.push_back(event); }
    void poll_host(const HostValueFn& callback) override {
        for (const auto& [p, v] : log_->host) callback(p, v);
        log_->host.clear();
    }
    void load(std::span<const float> values) override { log_->loads.emplace_back(values.begin(), values.end()); }
    TelemetryReader* telemetry() override { return log_->telemetry; }

private:
    std::shared_ptr<LinkLog> log_;
};

/// The fixture's bindings in control order.
inline std::vector<std::unique_ptr<Binding>> bindings() {
    std::vector<std::unique_ptr<Binding>> out;
    out.push_back(std::make_unique<TestBinding>(std::vector<ParamIndex>{LEVEL}));
    out.push_back(std::make_unique<TestBinding>(std::vector<ParamIndex>{TONE, MODE}));
    out.push_back(std::make_unique<TestBinding>(std::vector<ParamIndex>{}));
    out.push_back(std::make_unique<Unbound>());
    out.push_back(std::make_unique<Unbound>());
    return out;
}

/// An editor state over the fixture, with the link's record.
struct Editor {
    std::shared_ptr<LinkLog> link = std::make_shared<LinkLog>();
    EditorState state;

    explicit Editor(const Layout& layout = LAYOUT)
        : state(layout, PARAMS, bindings(), std::make_unique<FakeLink>(link)) {}

    /// Moves a knob as the editor view would: a drag event through the controller, then a flush.
    void drag(ControlId control, float value) {
        state.controller().handle_control(state.model(), control, control::DragMove{{}, Vec2{0, value}, {}});
        state.flush_engine();
    }
    /// The events sent since the last call.
    std::vector<EngineEvent> take_events() { return std::exchange(link->events, {}); }
};

}  // namespace fixture
