/*
 * Edit applies changes to a Model for one origin, writing directly into the model's values,
 * gestures, event log, undo stack and request list. begin, set and end bracket a gesture: begin
 * stores the value before, set clamps and logs each real change, and end closes the gesture and,
 * for a UI gesture whose value moved, records an undo entry.
 */
#include "skeinframe_model/edit.hpp"

#include <bit>
#include <cstdint>
#include <utility>

namespace skeinframe {

namespace {
// Compares bit patterns, so an identical NaN counts as unchanged while +0 and −0 count as
// different.
bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
}  // namespace

void Edit::begin(ParamIndex index) {
    model_.check(index);
    std::optional<Gesture>& slot = model_.gestures_[index_of(index)];
    // A second begin on an open gesture keeps the first origin and before-value.
    if (slot) return;
    slot = Gesture{origin_, model_.values_[index_of(index)]};
    model_.log_.push(LogEvent::begin(index, origin_));
}

void Edit::set(ParamIndex index, float value) {
    model_.check(index);
    float& stored = model_.values_[index_of(index)];
    const float v = model_.specs_[index_of(index)].clamp(value);
    // A value that clamps to what is stored already pushes no log event.
    if (same_bits(v, stored)) return;
    stored = v;
    model_.log_.push(LogEvent::changed(index, v, origin_));
}

void Edit::set_normalized(ParamIndex index, float position) {
    model_.check(index);
    set(index, model_.specs_[index_of(index)].denormalize(position));
}

void Edit::end(ParamIndex index) {
    model_.check(index);
    std::optional<Gesture>& slot = model_.gestures_[index_of(index)];
    if (!slot) return;
    const Gesture gesture = *slot;
    slot.reset();
    model_.log_.push(LogEvent::end(index, origin_));
    const float after = model_.values_[index_of(index)];
    // Only UI gestures become undo entries; host changes and undo replays never do.
    if (gesture.origin == Origin::Ui && !same_bits(after, gesture.before)) {
        model_.undo_.record(UndoEntry{index, gesture.before, after});
    }
}

// If a gesture was already open, begin does nothing here and the end below closes that gesture
// too.
void Edit::reset(ParamIndex index) {
    begin(index);
    set(index, model_.specs_[index_of(index)].default_value);
    end(index);
}

void Edit::request(Request request) { model_.requests_.push_back(std::move(request)); }

}  // namespace skeinframe
