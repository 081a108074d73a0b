#pragma once
// The rounded boxes (corner radius 3) that the editor's lists, fields and dialogs are drawn in.

#include <optional>

#include "platform_raster/paint.hpp"
#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe/theme.hpp"
#include "skeinframe_core/rect.hpp"
#include "skeinframe_core/rounded_rect.hpp"

namespace skeinframe::rounded_box {

inline constexpr float RADIUS = 3.0f;

/// The rectangle moved in by `d` on every side.
constexpr Rect inset(const Rect& r, float d) { return {r.x + d, r.y + d, r.w - 2.0f * d, r.h - 2.0f * d}; }

/// What a box rounded by 3 covers for certain: the rectangle inset by 3, when there is one.
inline std::optional<Rect> inside_corners(const Rect& r) {
    if (r.w > 6.0f && r.h > 6.0f) return inset(r, 3.0f);
    return std::nullopt;
}

/// Fills the rounded rectangle, anti-aliased; nothing when the rectangle has no path.
inline void fill(raster::Pixmap& pixmap, const Rect& rect, ThemeColour colour, const raster::Transform& transform) {
    if (const auto path = rounded_rect(rect, RADIUS)) {
        pixmap.fill_path(*path, raster::Paint::colour(colour.colour()), raster::FillRule::Winding, transform);
    }
}

/// Strokes the rounded rectangle centred on its edge, `width` wide (miter limit 4).
inline void stroke(raster::Pixmap& pixmap, const Rect& rect, ThemeColour colour, float width,
                   const raster::Transform& transform) {
    if (const auto path = rounded_rect(rect, RADIUS)) {
        const raster::Stroke line{
            .width = width, .miter_limit = 4, .cap = raster::LineCap::Butt, .join = raster::LineJoin::Miter};
        pixmap.stroke_path(*path, raster::Paint::colour(colour.colour()), line, transform);
    }
}

}  // namespace skeinframe::rounded_box
