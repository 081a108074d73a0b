#pragma once
// What the gesture recogniser reports to one control.

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "skeinframe_core/button.hpp"
#include "skeinframe_core/drop_payload.hpp"
#include "skeinframe_core/key.hpp"
#include "skeinframe_core/modifiers.hpp"
#include "skeinframe_core/rect.hpp"
#include "skeinframe_model/control_id.hpp"

namespace skeinframe {

/// The kinds of control event, each with its data. Positions are in logical panel units.
namespace control {

/// Something was dropped on the control.
struct Drop {
    DropPayload payload;
    friend bool operator==(const Drop&, const Drop&) = default;
};
/// A button went down on the control.
struct Press {
    Modifiers modifiers;
    Point position;
    Button button;
    friend constexpr bool operator==(const Press&, const Press&) = default;
};
/// The button of a press on the control went up.
struct Release {
    Modifiers modifiers;
    Point position;
    Button button;
    friend constexpr bool operator==(const Release&, const Release&) = default;
};
/// A left press and release without a drag; `count` is 1 for a single click, 2 for a double one …
struct Click {
    Modifiers modifiers;
    std::uint8_t count = 1;
    friend constexpr bool operator==(const Click&, const Click&) = default;
};
/// A left press began to drag; `origin` is where the press began.
struct DragStart {
    Modifiers modifiers;
    Point origin;
    friend constexpr bool operator==(const DragStart&, const DragStart&) = default;
};
/// The drag moved by `delta` since its previous position (the press position for the first move).
struct DragMove {
    Modifiers modifiers;
    Vec2 delta;
    Point position;
    friend constexpr bool operator==(const DragMove&, const DragMove&) = default;
};
/// The drag ended; `target` is the control under the pointer at the release, none when the drag
/// was cancelled or ended off the controls.
struct DragEnd {
    std::optional<ControlId> target;
    Modifiers modifiers;
    friend constexpr bool operator==(const DragEnd&, const DragEnd&) = default;
};
/// The wheel turned over the control, by a delta in lines.
struct Scroll {
    Modifiers modifiers;
    Vec2 delta;
    friend constexpr bool operator==(const Scroll&, const Scroll&) = default;
};
/// The pointer came over the control.
struct HoverEnter {
    friend constexpr bool operator==(const HoverEnter&, const HoverEnter&) = default;
};
/// The pointer left the control.
struct HoverLeave {
    friend constexpr bool operator==(const HoverLeave&, const HoverLeave&) = default;
};
/// The pointer has rested on the control for the dwell delay.
struct Dwell {
    friend constexpr bool operator==(const Dwell&, const Dwell&) = default;
};
/// The pointer moved over the control.
struct HoverMove {
    Point position;
    friend constexpr bool operator==(const HoverMove&, const HoverMove&) = default;
};
/// A key event for the control with the key focus.
struct Key {
    skeinframe::Key key;
    Modifiers modifiers;
    bool pressed = true;
    friend constexpr bool operator==(const Key&, const Key&) = default;
};

}  // namespace control

/// One event for one control.
using ControlEvent = std::variant<control::Drop, control::Press, control::Release, control::Click, control::DragStart,
                                  control::DragMove, control::DragEnd, control::Scroll, control::HoverEnter,
                                  control::HoverLeave, control::Dwell, control::HoverMove, control::Key>;

/// The recogniser's output: events with the control each is addressed to, in order.
using ControlEvents = std::vector<std::pair<ControlId, ControlEvent>>;

}  // namespace skeinframe
