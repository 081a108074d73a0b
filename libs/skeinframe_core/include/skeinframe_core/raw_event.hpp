#pragma once
// Window-independent input events in logical panel units, as the window host delivers them.

#include <variant>

#include "skeinframe_core/button.hpp"
#include "skeinframe_core/drop_payload.hpp"
#include "skeinframe_core/key.hpp"
#include "skeinframe_core/modifiers.hpp"
#include "skeinframe_core/rect.hpp"

namespace skeinframe {

/// The kinds of raw input event, each with its data. Positions are in logical panel units.
namespace raw {

/// Something was dropped on the window.
struct Drop {
    DropPayload payload;
    Point position;
    friend bool operator==(const Drop&, const Drop&) = default;
};
/// A pointer button went down.
struct Down {
    Modifiers modifiers;
    Point position;
    Button button;
    friend constexpr bool operator==(const Down&, const Down&) = default;
};
/// A pointer button went up.
struct Up {
    Modifiers modifiers;
    Point position;
    Button button;
    friend constexpr bool operator==(const Up&, const Up&) = default;
};
/// The pointer moved.
struct Move {
    Modifiers modifiers;
    Point position;
    friend constexpr bool operator==(const Move&, const Move&) = default;
};
/// The pointer left the window.
struct Leave {
    friend constexpr bool operator==(const Leave&, const Leave&) = default;
};
/// The wheel turned, at the last pointer position, by a delta in lines.
struct Wheel {
    Modifiers modifiers;
    Point position;
    Vec2 delta;
    friend constexpr bool operator==(const Wheel&, const Wheel&) = default;
};
/// A key went down (`pressed`) or up.
struct Key {
    skeinframe::Key key;
    Modifiers modifiers;
    bool pressed = true;
    friend constexpr bool operator==(const Key&, const Key&) = default;
};
/// The current pointer gesture and the key focus are void (the window lost the keyboard focus).
struct Cancel {
    friend constexpr bool operator==(const Cancel&, const Cancel&) = default;
};

}  // namespace raw

/// The kind of a raw event with its data.
using RawKind = std::variant<raw::Drop, raw::Down, raw::Up, raw::Move, raw::Leave, raw::Wheel, raw::Key, raw::Cancel>;

/// One raw input event and its time in milliseconds on a monotonic clock.
struct RawEvent {
    RawKind kind;
    double time = 0;
    friend bool operator==(const RawEvent&, const RawEvent&) = default;
};

}  // namespace skeinframe
