#pragma once
// Pointer buttons as the window shell names them.

#include <cstdint>

namespace skeinframe::window {

/// A pointer button: one of the named ones, or another by the X server's number for it.
struct PointerButton {
    enum class Kind : std::uint8_t { Left, Right, Middle, Back, Forward, Other };
    Kind kind = Kind::Left;
    std::uint8_t number = 0;  ///< the server's button number; only meaningful for `Other`

    /// Another button by its number.
    static constexpr PointerButton other(std::uint8_t number) { return {Kind::Other, number}; }
    friend constexpr bool operator==(const PointerButton&, const PointerButton&) = default;
};

}  // namespace skeinframe::window
