#pragma once
// A change session on the model: every change, gesture and request made through it carries
// its origin.

#include <utility>

#include "skeinframe_model/model.hpp"
#include "skeinframe_model/origin.hpp"
#include "skeinframe_model/param_index.hpp"
#include "skeinframe_model/request.hpp"

namespace skeinframe {

/// The model borrowed for one piece of work (one control event, one host update, one preset
/// load, one undo step) under one origin. An index outside the table stops the program.
class Edit {
public:
    Edit(Model& model, Origin origin) : model_(model), origin_(origin) {}
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;

    /// The origin stamped on every change made through this edit.
    Origin origin() const { return origin_; }
    const Model& model() const { return model_; }

    /// Opens a gesture, unless one is already open on the parameter (its first opener keeps it).
    void begin(ParamIndex index);
    /// Stores the clamped value; logs it unless its bits equal the stored value's.
    void set(ParamIndex index, float value);
    /// Stores the value at a control position (as `set`).
    void set_normalized(ParamIndex index, float position);
    /// Closes the open gesture (nothing when none is open); a gesture opened under Ui that ends
    /// on a changed value becomes an undo entry.
    void end(ParamIndex index);
    /// Returns a parameter to its default as one gesture (closing a gesture already open on it).
    void reset(ParamIndex index);
    /// The control position 0..1 of a parameter's current value.
    float get_normalized(ParamIndex index) const { return model_.get_normalized(index); }
    /// Leaves a request for the editor view.
    void request(Request request);

    /// Runs f(*this) so that every undo entry made inside it forms one undo step. Groups do not
    /// nest: an inner group is the same group, and its end closes it.
    template <class F>
    void group(F&& f) {
        model_.undo_.begin_group();
        std::forward<F>(f)(*this);
        model_.undo_.end_group();
    }

private:
    Model& model_;
    Origin origin_;
};

}  // namespace skeinframe
