/*
 * Draws a scope: the sample list is read once and becomes a polyline across the control, centred
 * on its middle row, scaled so that ±range nearly fills half the height. An empty list gives a
 * flat line. The trace is stroked with round caps, and an optional baseline is stroked over it at
 * full width. Samples beyond ±range are clamped, so no point leaves the control.
 */
#include "skeinframe_core/scope.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform_raster/paint.hpp"
#include "platform_raster/path.hpp"
#include "skeinframe_base/fatal.hpp"
#include "skeinframe_base/number_text.hpp"
#include "skeinframe_base/numeric.hpp"

namespace skeinframe {

namespace {

// Strokes nothing when the path could not be built, so callers can pass a builder's result
// straight in.
void stroke(raster::Pixmap& pixmap, const std::optional<raster::Path>& path, raster::Colour colour,
            const raster::Stroke& stroke, const raster::Transform& transform) {
    if (path) pixmap.stroke_path(*path, raster::Paint::colour(colour), stroke, transform);
}

// A horizontal segment from x0 to x1 at height y.
std::optional<raster::Path> level_line(float x0, float x1, float y) {
    raster::PathBuilder pb;
    pb.move_to(x0, y);
    pb.line_to(x1, y);
    return std::move(pb).finish();
}

}  // namespace

void Scope::draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform, const WidgetState&) {
    const float mid = rect.y + rect.h / 2.0f;
    // The negated test also rejects a NaN range, because every comparison with NaN is false.
    if (!(range >= 0.0f)) {
        fatal("min > max, or either was NaN. min = " + text::shortest(-range) + ", max = " + text::shortest(range));
    }

    // The trace's round caps reach half a line width beyond its end points: the points keep that
    // far from the sides, so that nothing is drawn outside the control (whose redraw would
    // otherwise leave the old caps standing beside it).
    const float half = num::min_nan(num::max_nan(line_width, 0.0f), rect.w) / 2.0f;
    // For example, with width 100 and line width 4, half is 2, the trace starts at x + 2 and spans
    // 96.
    const float left = rect.x + half, span = rect.w - 2.0f * half;
    std::optional<raster::Path> trace;
    {
        // The sample list is read only inside this block, and the borrow ends before any stroking.
        const auto held = samples.borrow();
        const std::vector<float>& s = *held;
        if (s.empty()) {
            trace = level_line(left, left + span, mid);
        } else {
            // A sample of ±range reaches half the height less one line width from the middle. For
            // example, height 40, line width 2 and range 1 give k = 18 pixels per unit.
            const float k = num::max_nan(rect.h / 2.0f - line_width, 0.0f) / range;
            // A single sample uses a divisor of 1, not 0, so dx stays finite and the lone point
            // sits at the left end.
            const std::size_t last = std::max<std::size_t>(s.size() - 1, 1);
            const float dx = span / static_cast<float>(last);
            raster::PathBuilder pb;
            for (std::size_t j = 0; j < s.size(); ++j) {
                const float px = left + static_cast<float>(j) * dx;
                // Each sample is clamped to ±range before scaling, so the trace stays inside the
                // control.
                const float py = mid - num::clamp_keep_nan(s[j], -range, range) * k;
                if (j == 0) pb.move_to(px, py);
                else pb.line_to(px, py);
            }
            trace = std::move(pb).finish();
        }
    }
    stroke(pixmap, trace, colour,
           {.width = line_width, .miter_limit = 4, .cap = raster::LineCap::Round, .join = raster::LineJoin::Round},
           transform);
    // The baseline runs the full width with butt caps, because its ends meet the sides and need no
    // margin.
    if (baseline) {
        stroke(
            pixmap, level_line(rect.x, rect.x + rect.w, mid), baseline->colour,
            {.width = baseline->width, .miter_limit = 4, .cap = raster::LineCap::Butt, .join = raster::LineJoin::Miter},
            transform);
    }
}

}  // namespace skeinframe
