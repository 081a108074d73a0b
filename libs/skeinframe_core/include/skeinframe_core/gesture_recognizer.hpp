#pragma once
// Turns raw pointer, wheel, key and drop input into events for single controls.

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "skeinframe_core/button.hpp"
#include "skeinframe_core/control_event.hpp"
#include "skeinframe_core/layout.hpp"
#include "skeinframe_core/raw_event.hpp"
#include "skeinframe_core/rect.hpp"
#include "skeinframe_model/control_id.hpp"

namespace skeinframe {

/// The gesture recogniser of an editor view: presses, releases, clicks with their count, drags,
/// scrolls, hover with a dwell, keys for the focused control and drops. It keeps its own copy of
/// the shown pages so that it only ever addresses controls on screen. Used on the editor's thread.
class GestureRecognizer {
public:
    /// No button down.
    struct Idle {
        friend constexpr bool operator==(const Idle&, const Idle&) = default;
    };
    /// A button is down that drives no gesture: any button off the controls, or a button other
    /// than the left one on a control.
    struct Held {
        Button button;
        std::optional<ControlId> control;
        friend constexpr bool operator==(const Held&, const Held&) = default;
    };
    /// The left button went down on a control at `origin` and has not moved beyond the drag distance.
    struct Pressed {
        ControlId control{};
        Point origin;
        friend constexpr bool operator==(const Pressed&, const Pressed&) = default;
    };
    /// A left press on a control is dragging; `last` is the latest drag position.
    struct Dragging {
        ControlId control{};
        Point last;
        friend constexpr bool operator==(const Dragging&, const Dragging&) = default;
    };
    /// Where the pointer's buttons stand.
    using PressState = std::variant<Idle, Held, Pressed, Dragging>;

    /// A recogniser with nothing hovered, focused or pressed and no page shown yet: the longest
    /// time from a click's release to the next press that still counts as a repeat (ms), the rest
    /// before a dwell (ms), and the distance a press must move to become a drag (logical units).
    GestureRecognizer(double double_click, double dwell, float drag_distance);

    /// Appends the control events of one raw event to `out`.
    void handle(const Layout& layout, const RawEvent& event, ControlEvents& out);
    /// The timer step: appends the dwell event when the pointer has rested long enough.
    void tick(ControlEvents& out, double now);
    /// Abandons the current pointer gesture (a drag ends without a target); the key focus stays.
    void cancel(ControlEvents& out);
    /// Takes a copy of the shown pages and forgets a hover or key focus on a control no longer shown.
    void set_shown_pages(const Layout& layout, std::span<const std::uint16_t> shown);
    /// Moves the hover to `control` (or none), with leave and enter events for a change.
    void set_hover(std::optional<ControlId> control, ControlEvents& out, double now);

    /// The control under the pointer while no button is down.
    std::optional<ControlId> hover() const { return hover_; }
    /// The control that receives key events.
    std::optional<ControlId> key_focus() const { return key_focus_; }
    /// The state of the pointer's buttons.
    const PressState& press_state() const { return press_; }
    /// The control that the press or drag under way began on, if any.
    std::optional<ControlId> pressed_control() const;
    /// The recogniser's copy of the shown pages.
    const std::vector<std::uint16_t>& shown_pages() const { return shown_; }

private:
    // The last click, for counting repeated clicks.
    struct LastClick {
        bool valid = false;
        double time = 0;  // its release time
        ControlId control{};
        std::uint8_t count = 0;
    };

    std::optional<ControlId> under(const Layout& layout, Point p) const;
    void up(const Layout& layout, const raw::Up& e, double t, ControlEvents& out);
    void move(const Layout& layout, const raw::Move& e, double t, ControlEvents& out);
    void end_drag(ControlEvents& out);

    bool dwell_armed_ = false;
    double hover_since_ = 0;
    LastClick last_click_;
    std::vector<std::uint16_t> shown_;
    PressState press_ = Idle{};
    double press_time_ = 0;
    double double_click_;
    double dwell_;
    float drag_distance_;
    std::optional<ControlId> hover_;
    std::optional<ControlId> key_focus_;
};

}  // namespace skeinframe
