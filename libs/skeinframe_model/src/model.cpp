/*
 * Model holds each parameter's current value, one optional open gesture per parameter, the undo
 * history, the event log and the pending requests, and Edit writes into these directly. Undo and
 * redo replay stored entries through an Edit with origin Undo and refuse while any gesture is
 * open.
 */
#include "skeinframe_model/model.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "skeinframe_base/fatal.hpp"
#include "skeinframe_model/edit.hpp"

namespace skeinframe {

Model::Model(std::span<const ParamSpec> specs) : specs_(specs), gestures_(specs.size()) {
    values_.reserve(specs.size());
    // Defaults are clamped too, so every stored value lies in its range from the start.
    for (const ParamSpec& spec : specs) values_.push_back(spec.clamp(spec.default_value));
}

// Every accessor here and every Edit method calls this first; an index past the table stops the
// program through fatal.
void Model::check(ParamIndex index) const {
    if (index_of(index) >= specs_.size()) {
        fatal("parameter index " + std::to_string(index_of(index)) + " is beyond the table of " +
              std::to_string(specs_.size()) + " parameters");
    }
}

float Model::value(ParamIndex index) const {
    check(index);
    return values_[index_of(index)];
}

float Model::get_normalized(ParamIndex index) const {
    check(index);
    return specs_[index_of(index)].normalize(values_[index_of(index)]);
}

const std::optional<Gesture>& Model::gesture(ParamIndex index) const {
    check(index);
    return gestures_[index_of(index)];
}

bool Model::any_gesture_open() const {
    return std::any_of(gestures_.begin(), gestures_.end(), [](const auto& g) { return g.has_value(); });
}

// Hands over the pending requests and leaves the list empty.
std::vector<Request> Model::take_requests() { return std::exchange(requests_, {}); }

void Model::replay(ParamIndex index, float value) {
    // No gesture is open (undo and redo refuse otherwise), so begin opens one; its origin Undo
    // keeps end from recording an entry, which leaves the redo list alone.
    Edit edit(*this, Origin::Undo);
    edit.begin(index);
    edit.set(index, value);
    edit.end(index);
}

bool Model::undo() {
    if (any_gesture_open()) return false;
    const std::optional<UndoStep> step = undo_.take_undo();
    if (!step) return false;
    // Newest entry first, so a parameter changed twice in one step ends at its earliest value:
    // entries 0→1 then 1→2 replay 1, then 0.
    for (auto e = step->rbegin(); e != step->rend(); ++e) replay(e->param, e->before);
    return true;
}

bool Model::redo() {
    if (any_gesture_open()) return false;
    const std::optional<UndoStep> step = undo_.take_redo();
    if (!step) return false;
    // Recorded order, so the last after-value of a parameter wins.
    for (const UndoEntry& e : *step) replay(e.param, e.after);
    return true;
}

void Model::clear_history() {
    undo_.clear();
    for (std::size_t i = 0; i < gestures_.size(); ++i) {
        // An open gesture's before-value moves to the current value, so when it ends it records
        // only what changes from now on.
        if (gestures_[i]) gestures_[i]->before = values_[i];
    }
}

void Model::set_undo_depth(std::size_t depth) { undo_.set_depth(depth); }

}  // namespace skeinframe
