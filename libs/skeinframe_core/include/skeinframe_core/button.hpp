#pragma once
// Pointer buttons.

#include <cstdint>

namespace skeinframe {

/// A pointer button: left, right, middle, or another one by its number.
struct Button {
    enum class Kind : std::uint8_t { Left, Right, Middle, Other };
    Kind kind = Kind::Left;
    std::uint8_t number = 0;  ///< the button's number; only meaningful for `Other`

    static const Button Left;
    static const Button Right;
    static const Button Middle;
    /// Another button by its number.
    static constexpr Button other(std::uint8_t number) { return {Kind::Other, number}; }

    /// Same kind, and for `Other` the same number.
    friend constexpr bool operator==(Button a, Button b) {
        return a.kind == b.kind && (a.kind != Kind::Other || a.number == b.number);
    }
};

inline constexpr Button Button::Left{Button::Kind::Left, 0};
inline constexpr Button Button::Right{Button::Kind::Right, 0};
inline constexpr Button Button::Middle{Button::Kind::Middle, 0};

}  // namespace skeinframe
