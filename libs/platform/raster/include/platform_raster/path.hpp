#pragma once
// Outlines to fill or stroke. A finished Path is never empty and holds finite points only.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform_raster/transform.hpp"

namespace skeinframe::raster {

/// The bounding box of a path: left, top, right, bottom.
struct Bounds {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

/// A finished outline: contours of lines and curves. Made only by PathBuilder or the shape helpers.
class Path {
public:
    /// One drawing step; each takes its points from the point list in order.
    enum class Verb : std::uint8_t { Move, Line, Quad, Cubic, Close };

    /// A closed rectangle; none when w or h is not positive or anything is not finite.
    static std::optional<Path> rect(float x, float y, float w, float h);
    /// A closed circle; none when r is not positive or anything is not finite.
    static std::optional<Path> circle(float cx, float cy, float r);

    const std::vector<Verb>& verbs() const { return verbs_; }
    const std::vector<PointF>& points() const { return points_; }
    /// The box around every point (control points included).
    Bounds bounds() const { return bounds_; }

private:
    friend class PathBuilder;
    Path() = default;
    std::vector<Verb> verbs_;
    std::vector<PointF> points_;
    Bounds bounds_;
};

/// Collects an outline step by step; `finish` refuses what cannot be drawn.
class PathBuilder {
public:
    /// Starts a new contour at (x, y); a move right after a move replaces it.
    void move_to(float x, float y);
    /// A straight line to (x, y); without an open contour it starts one where the last one began
    /// (at the very start of the path: the point given, as a move).
    void line_to(float x, float y);
    /// A quadratic curve through the control point (cx, cy) to (x, y), drawn as the exact cubic.
    void quad_to(float cx, float cy, float x, float y);
    /// A cubic curve through two control points to (x, y).
    void cubic_to(float c1x, float c1y, float c2x, float c2y, float x, float y);
    /// Closes the open contour back to its start point.
    void close();
    /// Adds a closed circle as its own contour (four cubic arcs, clockwise); nothing when r ≤ 0.
    void push_circle(float cx, float cy, float r);
    /// Adds a closed rectangle as its own contour (clockwise); nothing when w or h is not positive.
    void push_rect(float x, float y, float w, float h);

    /// The finished path; none when it has no segment, a point is not finite, all its points
    /// coincide, or its extent overflows.
    std::optional<Path> finish() &&;

private:
    void segment_start();
    std::vector<Path::Verb> verbs_;
    std::vector<PointF> points_;
    bool open_ = false;   // a contour is open (its move is the last Move verb)
    bool finite_ = true;  // every coordinate given so far was finite
    PointF start_{};      // where the current or last contour began
};

}  // namespace skeinframe::raster
