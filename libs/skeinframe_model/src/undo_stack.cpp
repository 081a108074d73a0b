/*
 * Keeps undo history as two stacks: done_ holds the steps that can be undone and undone_ those
 * that can be redone. take_undo and take_redo move the top step from one to the other and return a
 * copy of it. Entries recorded while a group is open collect into one step that end_group pushes.
 * Every push empties the redo side, and trim drops the oldest done steps beyond depth_.
 */
#include "skeinframe_model/undo_stack.hpp"

#include <utility>

namespace skeinframe {

void UndoStack::push(UndoStep step) {
    undone_.clear();
    done_.push_back(std::move(step));
    trim();
}

void UndoStack::record(const UndoEntry& entry) {
    if (group_) {
        group_->push_back(entry);
    } else {
        push(UndoStep{entry});
    }
}

void UndoStack::begin_group() {
    if (!group_) group_.emplace();
}

void UndoStack::end_group() {
    if (!group_) return;
    UndoStep step = std::move(*group_);
    group_.reset();
    // A group that recorded nothing pushes no step, so it leaves the redo branch intact.
    if (!step.empty()) push(std::move(step));
}

std::optional<UndoStep> UndoStack::take_undo() {
    if (done_.empty()) return std::nullopt;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    // The step stays on undone_, so a later take_redo can move it back.
    return undone_.back();
}

std::optional<UndoStep> UndoStack::take_redo() {
    if (undone_.empty()) return std::nullopt;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return done_.back();
}

void UndoStack::clear() {
    done_.clear();
    undone_.clear();
}

void UndoStack::set_depth(std::size_t depth) {
    depth_ = depth;
    trim();
}

void UndoStack::trim() {
    while (done_.size() > depth_) done_.pop_front();
}

}  // namespace skeinframe
