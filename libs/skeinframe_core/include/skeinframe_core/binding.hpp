#pragma once
// The object behind one control of a panel: it turns the control's input into edits of the
// model, tells the control's widget what to show and checks that it suits its control.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "skeinframe_base/result.hpp"
#include "skeinframe_core/control_event.hpp"
#include "skeinframe_core/layout.hpp"
#include "skeinframe_core/widget_state.hpp"
#include "skeinframe_model/edit.hpp"
#include "skeinframe_model/model.hpp"
#include "skeinframe_model/param_index.hpp"
#include "skeinframe_model/param_spec.hpp"

namespace skeinframe {

/// The cursor code of a binding without a preference: the editor uses the control kind's cursor.
inline constexpr std::uint8_t NO_CURSOR_PREFERENCE = 6;

/// One control's binding. Attached once while the editor state is built, then driven by the
/// controller on the main thread; every change goes through the `Edit` it is handed.
class Binding {
public:
    virtual ~Binding() = default;

    /// Reacts to one event addressed to the binding's control (the edit has origin Ui).
    virtual void on_event(const ControlEvent& event, Edit& edit) = 0;
    /// The widget state's value, origin, steps and dimmed; the pointer and page flags stay false.
    virtual WidgetState display(const Model& model) const = 0;
    /// The parameters the control depends on, stored in the binding itself.
    virtual std::span<const ParamIndex> params() const = 0;
    /// A tooltip text of the binding's own; none lets the editor name the first parameter.
    virtual std::optional<std::string> describe(const Model&) const { return std::nullopt; }
    /// The cursor the binding prefers over its control kind's.
    virtual std::uint8_t cursor() const { return NO_CURSOR_PREFERENCE; }
    /// Checks that the binding suits its control and parameters and keeps what it needs of
    /// them; the error text reads after the control's name.
    virtual Result<void> attach(const Control& control, std::span<const ParamSpec> specs, const Layout& layout) = 0;
};

}  // namespace skeinframe
