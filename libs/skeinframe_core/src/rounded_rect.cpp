/*
 * Builds a closed rectangle path whose four corners are quadratic curves, and fills a rectangle
 * with a corner radius picked from its own size.
 */
#include "skeinframe_core/rounded_rect.hpp"

#include "skeinframe_base/numeric.hpp"
#include "widget_paint.hpp"

namespace skeinframe {

std::optional<raster::Path> rounded_rect(const Rect& rect, float radius) {
    const float x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    // The radius is cut to half the width, then to half the height, and then raised to at least
    // zero, so opposite corners never cross. For example, a 10 by 6 rectangle asked for radius 8
    // gets r = 3.
    float r = num::min_nan(radius, w / 2.0f);
    r = num::min_nan(r, h / 2.0f);
    r = num::max_nan(r, 0.0f);

    raster::PathBuilder pb;
    pb.move_to(x + r, y);
    pb.line_to(x + w - r, y);
    pb.quad_to(x + w, y, x + w, y + r);
    pb.line_to(x + w, y + h - r);
    pb.quad_to(x + w, y + h, x + w - r, y + h);
    pb.line_to(x + r, y + h);
    pb.quad_to(x, y + h, x, y + h - r);
    pb.line_to(x, y + r);
    pb.quad_to(x, y, x + r, y);
    pb.close();
    return std::move(pb).finish();
}

void fill_rounded(raster::Pixmap& pixmap, raster::Colour colour, const Rect& rect, const raster::Transform& transform) {
    // The radius is 30% of the shorter side, capped at 4. A 10-high bar gets 3, and a 40-high one
    // gets 4.
    const float radius = num::min_nan(num::min_nan(rect.w, rect.h) * 0.3f, 4.0f);
    widget_paint::fill(pixmap, rounded_rect(rect, radius), colour, transform);
}

}  // namespace skeinframe
