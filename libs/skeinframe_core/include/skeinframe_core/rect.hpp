#pragma once
// The editor's two coordinate systems: logical panel units (layouts, widgets, input) and
// physical frame pixels (the compositor and the presenter).

#include <cstdint>
#include <iosfwd>
#include <optional>

namespace skeinframe {

struct IRect;
struct Point;

/// A logical rectangle in panel units, y growing downwards.
struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    /// The physical pixels the rectangle touches at a display scale: the top left floored, the
    /// bottom right ceiled, each saturated to 32 bits (NaN gives 0); never a negative size.
    IRect to_physical(float scale) const;
    /// Half-open: the left and top edges are inside, the right and bottom ones are not.
    constexpr bool contains(Point p) const;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

/// A physical rectangle in frame pixels; empty when w or h is 0.
struct IRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t w = 0;
    std::uint32_t h = 0;

    constexpr bool is_empty() const { return w == 0 || h == 0; }
    /// The right edge (exclusive); it may lie beyond 32 bits.
    constexpr std::int64_t right() const { return std::int64_t{x} + w; }
    /// The bottom edge (exclusive); it may lie beyond 32 bits.
    constexpr std::int64_t bottom() const { return std::int64_t{y} + h; }
    /// True when the two share an area; touching edges do not.
    bool intersects(const IRect& other) const;
    /// The shared area, none when they do not intersect.
    std::optional<IRect> intersect(const IRect& other) const;
    /// The bounding box of both; an empty rectangle adds nothing (a size beyond 32 bits saturates).
    IRect union_with(const IRect& other) const;
    friend constexpr bool operator==(const IRect&, const IRect&) = default;
};

/// A logical point.
struct Point {
    float x = 0;
    float y = 0;
    /// The straight distance to another point.
    float distance(Point other) const;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

constexpr bool Rect::contains(Point p) const { return x <= p.x && p.x < x + w && y <= p.y && p.y < y + h; }

/// A logical vector.
struct Vec2 {
    float x = 0;
    float y = 0;
    float length() const;
    friend constexpr bool operator==(const Vec2&, const Vec2&) = default;
};

/// A logical size (w, h) in panel units.
struct Size {
    float w = 0;
    float h = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

/// Debug texts: "Rect { x: 1.5, y: 0, w: 2, h: 3 }", "IRect { x: 1, y: 0, w: 2, h: 3 }".
std::ostream& operator<<(std::ostream& out, const Rect& r);
std::ostream& operator<<(std::ostream& out, const IRect& r);

}  // namespace skeinframe
