#pragma once
// The binding of a selector, or of a lever toggle with several positions.

#include <cstdint>
#include <optional>

#include "skeinframe_core/binding.hpp"
#include "skeinframe_core/fader_geometry.hpp"

namespace skeinframe {

/// A selector or multi-position lever over a Stepped parameter: a press and release jumps to
/// the position under the pointer (the top of the track is the last label), a drag moves it
/// along the track, the wheel steps it one label, a click with shortcut resets it.
class ParamSelector final : public Binding {
public:
    /// A selector over one parameter: no geometry, nothing pending, not dragging.
    explicit ParamSelector(ParamIndex index) : param(index) {}

    void on_event(const ControlEvent& event, Edit& edit) override;
    /// The normalized value with the number of positions as steps.
    WidgetState display(const Model& model) const override;
    std::span<const ParamIndex> params() const override { return {&param, 1}; }
    /// A selector, or a toggle (whose skin, if any, has one frame per label), over a Stepped
    /// parameter; keeps the label count and the control's track.
    Result<void> attach(const Control& control, std::span<const ParamSpec> specs, const Layout& layout) override;

    std::optional<FaderGeometry> geometry;  ///< the track, from the control's rectangle
    bool dragging = false;                  ///< a drag is in progress
    float position = 0.0f;                  ///< the running position 0..1 of the drag
    bool pending = false;                   ///< a left press set a target the next click applies
    float pending_value = 0.0f;             ///< that target position
    ParamIndex param;                       ///< the parameter
    std::uint16_t positions = 0;            ///< the parameter's label count
};

}  // namespace skeinframe
