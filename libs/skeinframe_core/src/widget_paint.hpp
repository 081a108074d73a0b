#pragma once
// Small drawing steps shared by the built-in widgets (private to the library).

#include <cmath>
#include <numbers>
#include <optional>

#include "platform_raster/colour.hpp"
#include "platform_raster/paint.hpp"
#include "platform_raster/path.hpp"
#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe_base/numeric.hpp"
#include "skeinframe_core/rect.hpp"

namespace skeinframe::widget_paint {

/// The point at `degrees` clockwise from straight up, at radius r about (cx, cy).
inline raster::PointF polar(float cx, float cy, float degrees, float r) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return {cx + std::sin(a) * r, cy - std::cos(a) * r};
}

/// Fills a path, anti-aliased, non-zero winding; nothing without a path.
inline void fill(raster::Pixmap& pixmap, const std::optional<raster::Path>& path, raster::Colour colour,
                 const raster::Transform& transform) {
    if (path) pixmap.fill_path(*path, raster::Paint::colour(colour), raster::FillRule::Winding, transform);
}

/// Strokes a path, anti-aliased, with miter limit 4; nothing without a path.
inline void stroke(raster::Pixmap& pixmap, const std::optional<raster::Path>& path, raster::Colour colour, float width,
                   raster::LineCap cap, const raster::Transform& transform) {
    if (!path) return;
    const raster::Stroke s{.width = width, .miter_limit = 4, .cap = cap, .join = raster::LineJoin::Miter};
    pixmap.stroke_path(*path, raster::Paint::colour(colour), s, transform);
}

/// A straight line from a to b.
inline std::optional<raster::Path> line(raster::PointF a, raster::PointF b) {
    raster::PathBuilder pb;
    pb.move_to(a.x, a.y);
    pb.line_to(b.x, b.y);
    return std::move(pb).finish();
}

/// A filled circle of radius r about (cx, cy).
inline void disc(raster::Pixmap& pixmap, float cx, float cy, float r, raster::Colour colour,
                 const raster::Transform& transform) {
    fill(pixmap, raster::Path::circle(cx, cy, r), colour, transform);
}

/// v limited to 0..1; NaN stays NaN (and draws nothing further on).
inline float unit(float v) { return num::clamp_keep_nan(v, 0.0f, 1.0f); }

}  // namespace skeinframe::widget_paint
