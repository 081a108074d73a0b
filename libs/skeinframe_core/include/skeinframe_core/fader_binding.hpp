#pragma once
// The binding of a linear fader.

#include <cstdint>
#include <optional>

#include "skeinframe_core/binding.hpp"
#include "skeinframe_core/fader_geometry.hpp"

namespace skeinframe {

/// A vertical fader over a Continuous or Stepped parameter: a press on the track off the cap
/// and its release jump there, a drag moves the cap along the track (finer with shift), the
/// wheel moves it as a knob's, and a double click (or a click with shortcut) resets it.
class ParamFader final : public Binding {
public:
    /// A fader over one parameter: no track until attached, nothing pending, not dragging.
    explicit ParamFader(ParamIndex index) : param(index) {}

    void on_event(const ControlEvent& event, Edit& edit) override;
    /// The normalized value, drawn from the bottom whatever the parameter.
    WidgetState display(const Model& model) const override;
    std::span<const ParamIndex> params() const override { return {&param, 1}; }
    /// A fader control over a Continuous or Stepped parameter; keeps the track and a Stepped
    /// parameter's label count.
    Result<void> attach(const Control& control, std::span<const ParamSpec> specs, const Layout& layout) override;

    std::optional<FaderGeometry> geometry;  ///< the track, from the control's rectangle
    bool dragging = false;                  ///< a drag is in progress
    float position = 0.0f;                  ///< the running position 0..1 of the drag
    bool pending = false;                   ///< a left press off the cap set a target the next click applies
    float pending_value = 0.0f;             ///< that target position
    ParamIndex param;                       ///< the parameter
    float fine = 0.1f;                      ///< factor while shift is held, as a knob's
    float wheel = 0.01f;                    ///< position change per wheel line, as a knob's
    std::uint16_t steps = 0;                ///< 0 for Continuous; the label count of a Stepped parameter
};

}  // namespace skeinframe
