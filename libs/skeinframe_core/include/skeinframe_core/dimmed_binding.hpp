#pragma once
// A binding shown faded while a condition on the parameter values holds.

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "skeinframe_core/binding.hpp"

namespace skeinframe {

/// Wraps an inner binding B; its widget is dimmed while `when` (a predicate over the model's
/// values, `bool(std::span<const float>)`) holds. Everything else is the inner binding's.
template <class B, class F>
class Dimmed final : public Binding {
public:
    /// `reads`: the parameters the predicate looks at, listed after the inner binding's own so
    /// that their changes repaint the control too.
    Dimmed(B wrapped, F predicate, std::initializer_list<ParamIndex> reads)
        : inner(std::move(wrapped)), when(std::move(predicate)) {
        const std::span<const ParamIndex> own = inner.params();
        params_list.assign(own.begin(), own.end());
        params_list.insert(params_list.end(), reads.begin(), reads.end());
    }

    void on_event(const ControlEvent& event, Edit& edit) override { inner.on_event(event, edit); }
    WidgetState display(const Model& model) const override {
        WidgetState state = inner.display(model);
        state.dimmed = static_cast<bool>(when(model.values()));
        return state;
    }
    std::span<const ParamIndex> params() const override { return params_list; }
    std::optional<std::string> describe(const Model& model) const override { return inner.describe(model); }
    std::uint8_t cursor() const override { return inner.cursor(); }
    Result<void> attach(const Control& control, std::span<const ParamSpec> specs, const Layout& layout) override {
        return inner.attach(control, specs, layout);
    }

    B inner;
    F when;
    std::vector<ParamIndex> params_list;  ///< the inner binding's parameters, then the predicate's
};

}  // namespace skeinframe
