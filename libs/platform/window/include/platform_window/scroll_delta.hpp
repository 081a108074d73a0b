#pragma once
// How far a wheel or touchpad scrolled.

namespace skeinframe::window {

/// A scroll amount along x and y, counted in lines (wheel clicks) or in window pixels (smooth
/// scrolling).
struct ScrollDelta {
    enum class Unit { Lines, Pixels };
    Unit unit = Unit::Lines;
    double dx = 0;
    double dy = 0;
    friend constexpr bool operator==(const ScrollDelta&, const ScrollDelta&) = default;
};

}  // namespace skeinframe::window
