#pragma once
// The editor side's copy of every parameter value, and the one place where values change.
//
// Changes arrive through an `Edit` (edit.hpp) stamped with its origin; they are logged in order
// for the log's readers, and gestures of origin Ui that end with a changed value become undo
// steps. Main thread only; the editor state's borrow check keeps edits from interleaving.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "skeinframe_model/event_log.hpp"
#include "skeinframe_model/gesture.hpp"
#include "skeinframe_model/param_index.hpp"
#include "skeinframe_model/param_spec.hpp"
#include "skeinframe_model/request.hpp"
#include "skeinframe_model/undo_stack.hpp"

namespace skeinframe {

/// Parameter values, open gestures, the event log, the undo history and pending requests.
class Model {
public:
    /// A model over a product's table (static storage): every value at its clamped default.
    explicit Model(std::span<const ParamSpec> specs);

    /// The parameter table; its length is the parameter count.
    std::span<const ParamSpec> specs() const { return specs_; }
    /// The current values, one per spec, each clamped by its spec.
    std::span<const float> values() const { return values_; }
    /// The current value of one parameter.
    float value(ParamIndex index) const;
    /// The control position 0..1 of a parameter's current value.
    float get_normalized(ParamIndex index) const;
    /// The open gesture on a parameter, if any.
    const std::optional<Gesture>& gesture(ParamIndex index) const;
    /// True while any parameter has an open gesture.
    bool any_gesture_open() const;

    /// The event log, for its readers (read and compact).
    EventLog& log() { return log_; }
    const EventLog& log() const { return log_; }
    const UndoStack& history() const { return undo_; }

    /// Requests the bindings left, oldest first.
    std::span<const Request> requests() const { return requests_; }
    /// Takes every pending request out, leaving none.
    std::vector<Request> take_requests();

    /// Takes the newest step back (replayed with origin Undo); false while any gesture is open
    /// or when nothing is done.
    bool undo();
    /// Brings the newest undone step back (replayed with origin Undo); false while any gesture
    /// is open or when nothing is undone.
    bool redo();
    /// Empties the done and undone lists (an open group stays open) and re-anchors open gestures
    /// at the current values.
    void clear_history();
    /// Sets how many steps undo keeps, dropping the oldest beyond it.
    void set_undo_depth(std::size_t depth);

private:
    friend class Edit;
    void check(ParamIndex index) const;
    void replay(ParamIndex index, float value);

    std::span<const ParamSpec> specs_;
    std::vector<float> values_;
    std::vector<std::optional<Gesture>> gestures_;
    EventLog log_;
    UndoStack undo_;
    std::vector<Request> requests_;
};

}  // namespace skeinframe
