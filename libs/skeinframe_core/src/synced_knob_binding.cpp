/*
 * Binds a knob that drives either a free parameter or, while a sync toggle is on, a stepped
 * division parameter. The divisions are ordered by their given lengths, so turning the knob walks
 * them from shortest to longest. A drag keeps the mode it began in, even if the toggle changes.
 * attach checks that there is one length per division, then defers to the free knob's own attach.
 */
#include "skeinframe_core/synced_knob_binding.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>

#include "drag_position.hpp"
#include "skeinframe_base/numeric.hpp"
#include "skeinframe_core/binding_checks.hpp"
#include "wheel_step.hpp"

namespace skeinframe {

namespace {

// A sort key in total order: NaN of either sign after every number; otherwise the float bits
// with the magnitude flipped for negative values, so −0 comes before +0.
std::pair<bool, std::int32_t> length_key(float length) {
    if (std::isnan(length)) return {true, 0};
    const auto bits = std::bit_cast<std::int32_t>(length);
    // For example, −0 has bits 0x80000000, and the XOR gives −1, which sorts just before +0's 0.
    return {false, bits ^ ((bits >> 31) & 0x7FFFFFFF)};
}

// These are indexes into params_, where index 0 is the free parameter.
constexpr std::size_t DIVISION = 1, SYNC = 2;  // positions in params_, after the free parameter

}  // namespace

SyncedKnob::SyncedKnob(ParamIndex free, ParamIndex division, ParamIndex sync, std::span<const float> lengths)
    : order(lengths.size()), knob(free), params_{free, division, sync} {
    // The sort is stable, so divisions of equal length keep their index order. For example,
    // lengths {0.5, 0.25, 1} give the order {1, 0, 2}.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, {}, [&](std::size_t i) { return length_key(lengths[i]); });
}

float SyncedKnob::position_of(std::span<const std::size_t> order, float value) {
    if (order.empty()) return 0.0f;
    // The value is rounded to a division index and kept to a valid one. Its rank in the order is
    // then spread over [0, 1]. With the order {1, 0, 2}, value 0 has rank 1 and position 0.5.
    const std::size_t d = std::min(num::round_saturate<std::size_t>(value), order.size() - 1);
    const auto at = std::ranges::find(order, d);
    if (at == order.end()) return 0.0f;
    // With a single division, the divisor is 1, so its position is 0.
    const float last = static_cast<float>(std::max<std::size_t>(order.size() - 1, 1));
    return static_cast<float>(at - order.begin()) / last;
}

float SyncedKnob::division_at(std::span<const std::size_t> order, float position) {
    if (order.empty()) return 0.0f;
    const float p = num::clamp_keep_nan(position, 0.0f, 1.0f);  // NaN rounds to the first rank
    const float last = static_cast<float>(order.size() - 1);
    // This is the inverse of position_of. With the order {1, 0, 2}, position 0.5 rounds to rank 1,
    // which is division 0.
    const auto rank = std::min(num::round_saturate<std::size_t>(last * p), order.size() - 1);
    return static_cast<float>(order[rank]);
}

void SyncedKnob::set_division(ParamIndex division, Edit& edit, float value) {
    // The parameter is written only on a real change, so repeated drag steps at the same rank add
    // no edits. A NaN current value always counts as a change.
    if (!(value == edit.model().value(division))) edit.set(division, value);
}

// Sync is on from a toggle value of 0.5 upward.
bool SyncedKnob::sync_on(const Model& model) const { return model.value(params_[SYNC]) >= 0.5f; }

void SyncedKnob::on_event(const ControlEvent& event, Edit& edit) {
    // A drag finishes on the parameter it began on, whatever the sync toggle does meanwhile.
    if (knob.dragging || (!dragging && !sync_on(edit.model()))) {
        knob.on_event(event, edit);
        return;
    }
    const ParamIndex division = params_[DIVISION];
    const auto change = [&](const control::DragMove& move) -> std::optional<float> {
        const float k = move.modifiers.shift ? knob.fine : 1.0f;
        // One unit of position per knob.drag of vertical movement, scaled by the knob's fine
        // factor while shift is held.
        return move.delta.y / knob.drag * k;
    };
    const auto start = [&] { return position_of(order, edit.model().value(division)); };
    const auto apply = [&](float p) { set_division(division, edit, division_at(order, p)); };
    // A division drag starts from the current division's position, and each new position is
    // snapped to a division before it is written.
    if (on_track_drag(dragging, position, division, event, edit, change, start, apply)) return;
    if (const auto* click = std::get_if<control::Click>(&event)) {
        // A double click or a shortcut click returns the division to its default.
        if (click->count >= 2 || click->modifiers.shortcut) edit.reset(division);
    } else if (const auto* scroll = std::get_if<control::Scroll>(&event)) {
        const int sign = wheel_sign(*scroll);
        if (sign == 0) return;
        // Each notch moves one rank. Four divisions give a step of 1/3, and a single division
        // gives a step of 1.
        const float step = 1.0f / static_cast<float>(std::max<std::size_t>(order.size(), 2) - 1);
        const float v = division_at(order, start() + (sign > 0 ? step : -step));
        edit.begin(division);
        set_division(division, edit, v);
        edit.end(division);
    }
}

WidgetState SyncedKnob::display(const Model& model) const {
    // When sync is off, the display is the free knob's own. When it is on, the display shows the
    // division's rank position.
    if (!sync_on(model)) return knob.display(model);
    WidgetState state;
    state.value = position_of(order, model.value(params_[DIVISION]));
    return state;
}

std::optional<std::string> SyncedKnob::describe(const Model& model) const {
    if (!sync_on(model)) return std::nullopt;
    const ParamSpec& spec = model.specs()[index_of(params_[DIVISION])];
    // The text is the division's name, two spaces, then its formatted value.
    return std::string(spec.name) + "  " + spec.format(model.value(params_[DIVISION]));
}

Result<void> SyncedKnob::attach(const Control& control, std::span<const ParamSpec> specs, const Layout& layout) {
    auto found = spec_of(specs, params_[DIVISION]);
    if (!found) return fail(found.error());
    const ParamSpec& spec = **found;
    const std::string name(spec.name);
    // A continuous param has no divisions, and an empty length list leaves nothing to order.
    if (spec.kind.tag == ParamKind::Continuous || order.empty()) {
        return fail("is bound with SyncedKnob over " + name +
                    ", which must be a stepped param with at least one division, given one length each");
    }
    // A toggle counts as two positions. Other stepped params have one position per label.
    const std::size_t positions = spec.kind.tag == ParamKind::Toggle ? 2 : spec.kind.labels.size();
    if (order.size() != positions) {
        return fail("is bound with SyncedKnob over " + name + ", which has " + std::to_string(positions) +
                    " positions but " + std::to_string(order.size()) +
                    " lengths were given. Give one length per "
                    "division");
    }
    // After these checks, the free knob's attach decides the result.
    return knob.attach(control, specs, layout);
}

}  // namespace skeinframe
