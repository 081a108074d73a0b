#pragma once
// The undo and redo history: bounded done steps, undone steps, and an optional open group.

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "skeinframe_model/undo_entry.hpp"

namespace skeinframe {

/// Done steps (oldest first, at most `depth` after every push), undone steps (newest last) and
/// the open group that gathers entries into one step. When entries are made is the model's rule.
class UndoStack {
public:
    /// How many steps a new stack keeps.
    static constexpr std::size_t DEFAULT_DEPTH = 100;

    /// Records a new step: empties the redo list, appends, drops the oldest beyond the depth.
    void push(UndoStep step);
    /// Adds an entry to the open group, or pushes it as a step of its own when none is open.
    void record(const UndoEntry& entry);
    /// Opens a group; inside an open group this does nothing (groups do not nest).
    void begin_group();
    /// Closes the open group and pushes it when it has entries (an empty one is discarded).
    void end_group();

    /// Moves the newest done step to the undone list and answers it; none when nothing is done.
    std::optional<UndoStep> take_undo();
    /// Moves the newest undone step back to the done list (not trimmed) and answers it; none
    /// when nothing is undone.
    std::optional<UndoStep> take_redo();
    /// Empties the done and undone lists; an open group stays open.
    void clear();
    /// Sets the depth and drops the oldest done steps beyond it.
    void set_depth(std::size_t depth);

    const std::deque<UndoStep>& done() const { return done_; }
    const std::vector<UndoStep>& undone() const { return undone_; }
    std::size_t depth() const { return depth_; }
    /// The open group's entries, if a group is open.
    const std::optional<UndoStep>& group() const { return group_; }

private:
    void trim();
    std::deque<UndoStep> done_;
    std::vector<UndoStep> undone_;
    std::size_t depth_ = DEFAULT_DEPTH;
    std::optional<UndoStep> group_;
};

}  // namespace skeinframe
