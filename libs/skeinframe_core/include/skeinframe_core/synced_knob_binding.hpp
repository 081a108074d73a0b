#pragma once
// The binding of a knob that follows the tempo while a sync toggle is on.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "skeinframe_core/knob_binding.hpp"

namespace skeinframe {

/// A knob over a free parameter that, while a sync toggle is on (its value at least 0.5),
/// drives a division parameter instead: a Stepped (or Toggle) parameter whose labels are
/// divisions of different lengths, which the knob walks from the shortest to the longest
/// whatever the order of the labels. A drag finishes on the parameter it started on.
class SyncedKnob final : public Binding {
public:
    /// `lengths`: one per division, in label order; `order` sorts them shortest first (negative
    /// before positive, NaN last, equal lengths in label order).
    SyncedKnob(ParamIndex free, ParamIndex division, ParamIndex sync, std::span<const float> lengths);

    /// The position 0..1 of a division value: its rank in `order` over max(n − 1, 1). The value
    /// is rounded half away from zero; negative and NaN read as 0, beyond the list as the last.
    static float position_of(std::span<const std::size_t> order, float value);
    /// The division value at a position (limited to 0..1): `order`[round((n − 1) × position)].
    static float division_at(std::span<const std::size_t> order, float position);
    /// Sets the division parameter to the value unless it equals the stored one as a float.
    static void set_division(ParamIndex division, Edit& edit, float value);

    void on_event(const ControlEvent& event, Edit& edit) override;
    /// Sync off: the knob's state over the free parameter. Sync on: the division's position,
    /// from 0 and continuous.
    WidgetState display(const Model& model) const override;
    /// Free, division, sync: a tooltip without a text of the binding's own names the free one.
    std::span<const ParamIndex> params() const override { return params_; }
    /// None while sync is off; the division's name and value text, "{}  {}", while it is on.
    std::optional<std::string> describe(const Model& model) const override;
    /// The division parameter must be Stepped or Toggle with one length per position (at least
    /// one); then every check of a knob over the free parameter, its control kind included.
    Result<void> attach(const Control& control, std::span<const ParamSpec> specs, const Layout& layout) override;

    std::vector<std::size_t> order;  ///< the division indices 0..n−1 by length, shortest first
    bool dragging = false;           ///< a drag of the division is in progress
    float position = 0.0f;           ///< the running position 0..1 of that drag
    ParamKnob knob;                  ///< the knob over the free parameter

private:
    bool sync_on(const Model& model) const;

    std::array<ParamIndex, 3> params_;  // free, division, sync
};

}  // namespace skeinframe
