#pragma once
// The events the window shell reports to its handler, positions in window pixels.

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform_window/modifier_state.hpp"
#include "platform_window/pointer_button.hpp"
#include "platform_window/scroll_delta.hpp"

namespace skeinframe::window {

/// The pointer moved to (x, y).
struct PointerMoved {
    double x = 0;
    double y = 0;
    ModifierState state;
    friend bool operator==(const PointerMoved&, const PointerMoved&) = default;
};
/// A pointer button went down.
struct ButtonPressed {
    PointerButton button;
    ModifierState state;
    friend bool operator==(const ButtonPressed&, const ButtonPressed&) = default;
};
/// A pointer button went up.
struct ButtonReleased {
    PointerButton button;
    ModifierState state;
    friend bool operator==(const ButtonReleased&, const ButtonReleased&) = default;
};
/// The wheel turned or the touchpad scrolled.
struct WheelScrolled {
    ScrollDelta delta;
    ModifierState state;
    friend bool operator==(const WheelScrolled&, const WheelScrolled&) = default;
};
/// The pointer came into the window.
struct PointerEntered {
    friend bool operator==(const PointerEntered&, const PointerEntered&) = default;
};
/// The pointer went out of the window.
struct PointerLeft {
    friend bool operator==(const PointerLeft&, const PointerLeft&) = default;
};
/// A drag came over the window at (x, y).
struct DragEntered {
    double x = 0;
    double y = 0;
    ModifierState state;
    friend bool operator==(const DragEntered&, const DragEntered&) = default;
};
/// A drag moved over the window to (x, y).
struct DragMoved {
    double x = 0;
    double y = 0;
    ModifierState state;
    friend bool operator==(const DragMoved&, const DragMoved&) = default;
};
/// A drag went off the window without dropping.
struct DragLeft {
    friend bool operator==(const DragLeft&, const DragLeft&) = default;
};
/// A drag was dropped at (x, y); `paths` holds its files in the order given, empty when it
/// carried none.
struct DragDropped {
    double x = 0;
    double y = 0;
    ModifierState state;
    std::vector<std::filesystem::path> paths;
    friend bool operator==(const DragDropped&, const DragDropped&) = default;
};
/// A key went down (auto-repeats too); `key` is its UI Events key value ("a", "Enter", "Shift").
struct KeyPressed {
    std::string key;
    ModifierState state;
    friend bool operator==(const KeyPressed&, const KeyPressed&) = default;
};
/// A key went up; `key` as for `KeyPressed`.
struct KeyReleased {
    std::string key;
    ModifierState state;
    friend bool operator==(const KeyReleased&, const KeyReleased&) = default;
};
/// The window lost the keyboard focus.
struct FocusLost {
    friend bool operator==(const FocusLost&, const FocusLost&) = default;
};
/// The window gained the keyboard focus.
struct FocusGained {
    friend bool operator==(const FocusGained&, const FocusGained&) = default;
};
/// The window is about to close.
struct WillClose {
    friend bool operator==(const WillClose&, const WillClose&) = default;
};

/// One event of the window shell with its data.
using Event =
    std::variant<PointerMoved, ButtonPressed, ButtonReleased, WheelScrolled, PointerEntered, PointerLeft, DragEntered,
                 DragMoved, DragLeft, DragDropped, KeyPressed, KeyReleased, FocusLost, FocusGained, WillClose>;

}  // namespace skeinframe::window
