#pragma once
// A small parameter table, controls and skins for the binding and controller tests.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "skeinframe_core/binding.hpp"
#include "skeinframe_core/control_event.hpp"
#include "skeinframe_core/layout.hpp"
#include "skeinframe_core/skin.hpp"
#include "skeinframe_core/widget_state.hpp"
#include "skeinframe_model/edit.hpp"
#include "skeinframe_model/log_event.hpp"
#include "skeinframe_model/model.hpp"
#include "skeinframe_model/param_spec.hpp"

namespace skeinframe::binding_test {

inline constexpr std::string_view LEVER_LABELS[] = {"Down", "Middle", "Up"};
inline constexpr std::string_view ONE_LABEL[] = {"Only"};

/// 0 Level (0..20 dB), 1 Pan (Bipolar), 2 Mode (three labels, default Middle), 3 Power (toggle),
/// 4 Drive (BipolarExp), 5 Solo (one label).
inline const ParamSpec SPECS[] = {
    ParamSpec{.name = "Level", .min = 0.0f, .max = 20.0f, .default_value = 0.0f, .unit = "dB", .decimals = 1},
    ParamSpec{.name = "Pan", .min = -1.0f, .max = 1.0f, .default_value = 0.0f, .taper = Taper::bipolar()},
    ParamSpec::stepped("Mode", LEVER_LABELS, 1),
    ParamSpec::toggle("Power"),
    ParamSpec{.name = "Drive", .min = -10.0f, .max = 10.0f, .default_value = 0.0f, .taper = Taper::bipolar_exp(1.0f)},
    ParamSpec::stepped("Solo", ONE_LABEL, 0),
};
inline constexpr ParamIndex LEVEL{0}, PAN{1}, MODE{2}, POWER{3}, DRIVE{4}, SOLO{5};

inline const RasterSpec FRAMES[3] = {};
inline const Skin TWO_FRAMES{"toggle2", {FRAMES, 2}, 270.0f, 0.0f};
inline const Skin THREE_FRAMES{"toggle3", {FRAMES, 3}, 270.0f, 0.0f};

/// A control of a kind at a rectangle (id 0, no skin unless given).
inline Control make_control(ControlKind kind, std::string_view key, Rect rect = {0, 0, 64, 64},
                            const Skin* skin = nullptr, ControlId id = {}) {
    return Control{.rect = rect, .key = key, .skin = skin, .kind = kind, .id = id, .page = std::nullopt};
}

/// The product-sized three-position lever: 46 × 46, track 34.5 long, cap 11.5.
inline const Control LEVER = make_control(ControlKind::Toggle, "mode", {1085, 69, 46, 46}, &THREE_FRAMES);
/// A tall selector: 20 × 100, cap 12, travel 88.
inline const Control SELECTOR = make_control(ControlKind::Selector, "mode", {10, 0, 20, 100});

// ---- events ----
inline Modifiers shift() { return {.shift = true}; }
inline Modifiers shortcut() { return {.ctrl = true, .shortcut = true}; }
inline ControlEvent press(float y, Button b = Button::Left) { return control::Press{{}, {1100, y}, b}; }
inline ControlEvent press_at(float x, float y, Button b = Button::Left) { return control::Press{{}, {x, y}, b}; }
inline ControlEvent release(float y, Button b = Button::Left) { return control::Release{{}, {1100, y}, b}; }
inline ControlEvent click(std::uint8_t count = 1, Modifiers m = {}) { return control::Click{m, count}; }
inline ControlEvent drag_start() { return control::DragStart{{}, {0, 0}}; }
inline ControlEvent drag_move(float dy, Modifiers m = {}) { return control::DragMove{m, {0, dy}, {0, 0}}; }
inline ControlEvent drag_end() { return control::DragEnd{std::nullopt, {}}; }
inline ControlEvent scroll(float dy, Modifiers m = {}) { return control::Scroll{m, {0, dy}}; }

// ---- log ----
inline LogEvent gb(ParamIndex p) { return LogEvent::begin(p, Origin::Ui); }
inline LogEvent ge(ParamIndex p) { return LogEvent::end(p, Origin::Ui); }
inline LogEvent chg(ParamIndex p, float v) { return LogEvent::changed(p, v, Origin::Ui); }

/// Every event logged from `cursor` on.
inline std::vector<LogEvent> logged_since(const Model& model, std::uint64_t cursor) {
    std::vector<LogEvent> out;
    for (LogEvent e : model.log().read(cursor)) out.push_back(e);
    return out;
}

/// Equal logs, values within float rounding of the expected ones.
inline ::testing::AssertionResult same_log(const std::vector<LogEvent>& got, const std::vector<LogEvent>& want) {
    auto text = [](const std::vector<LogEvent>& log) {
        static const char* const TAGS[] = {"Changed", "Begin", "End"};
        std::string s;
        for (const LogEvent& e : log) {
            s += std::string(TAGS[e.tag]) + "(p" + std::to_string(index_of(e.param));
            if (e.tag == LogEvent::ParamChanged) s += ", " + std::to_string(e.value);
            s += ", o" + std::to_string(int(e.origin)) + ") ";
        }
        return s;
    };
    bool same = got.size() == want.size();
    for (std::size_t i = 0; same && i < got.size(); ++i) {
        same = got[i].tag == want[i].tag && got[i].param == want[i].param && got[i].origin == want[i].origin &&
               std::fabs(got[i].value - want[i].value) <= 1e-5f * std::fmax(1.0f, std::fabs(want[i].value));
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "logged " << text(got) << "\n  wanted " << text(want);
}

/// A regular expression that matches the text literally, for death tests of stop messages.
inline std::string literally(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

/// What a run of control events did to a model.
struct Driven {
    std::vector<LogEvent> log;      ///< what the events logged
    std::size_t steps = 0;          ///< undo steps recorded
    bool open = false;              ///< a gesture is still open afterwards
    std::vector<Request> requests;  ///< what the binding asked the editor view for
};

/// Hands each event to the binding through an Edit of its own, as the controller does.
inline Driven drive(Binding& binding, Model& model, std::span<const ControlEvent> events) {
    const std::uint64_t cursor = model.log().end();
    for (const ControlEvent& e : events) {
        Edit edit(model, Origin::Ui);
        binding.on_event(e, edit);
    }
    return {logged_since(model, cursor), model.history().done().size(), model.any_gesture_open(),
            model.take_requests()};
}

}  // namespace skeinframe::binding_test

namespace skeinframe {
inline void PrintTo(const Request& r, std::ostream* os) {
    static const char* const NAMES[] = {"Menu",       "Presets",      "Panel",      "ShowPage",        "PresetStep",
                                        "PresetSave", "PresetSaveAs", "PresetInit", "PresetRandomise", "MatchLevel"};
    *os << NAMES[r.what.index()];
    if (const auto* m = std::get_if<Request::Menu>(&r.what)) *os << "(" << m->control << ", " << m->param << ")";
    if (const auto* p = std::get_if<Request::Presets>(&r.what)) *os << "(" << p->control << ")";
    if (const auto* p = std::get_if<Request::Panel>(&r.what)) *os << "(" << p->control << ")";
    if (const auto* p = std::get_if<Request::ShowPage>(&r.what)) *os << "(" << p->control << ")";
    if (const auto* p = std::get_if<Request::PresetStep>(&r.what)) *os << (p->forward ? "(forward)" : "(back)");
    if (const auto* m = std::get_if<Request::MatchLevel>(&r.what))
        *os << "(" << m->meter << ", " << m->param << ", " << m->target_db << ")";
}
inline void PrintTo(const WidgetState& s, std::ostream* os) {
    *os << "{value " << s.value << ", origin " << s.origin << ", steps " << s.steps << (s.dimmed ? ", dimmed" : "")
        << (s.hovered || s.pressed || s.focused || s.selected ? ", view flags set" : "") << "}";
}
}  // namespace skeinframe
