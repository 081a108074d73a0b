/*
 * Keeps one theme per thread and draws the close cross with it. current copies the theme and
 * active lends a reference. Restore swaps a theme in for its own lifetime and puts the previous
 * one back when destroyed, so nested Restores unwind in reverse order.
 */
#include "skeinframe/theme.hpp"

#include "platform_raster/paint.hpp"
#include "platform_raster/path.hpp"
#include "rounded_box.hpp"
#include "skeinframe_base/numeric.hpp"

namespace skeinframe::theme {

namespace {

// The thread's current theme: the default palette from the thread's first use on.
Theme& slot() {
    thread_local Theme current;
    return current;
}

}  // namespace

Theme current() { return slot(); }

const Theme& active() { return slot(); }

// exchange installs the new theme and keeps the old one in a single step.
Restore::Restore(const Theme& theme) : previous_(std::exchange(slot(), theme)) {}

Restore::~Restore() { slot() = previous_; }

void draw_close(raster::Pixmap& pixmap, const Rect& rect, bool hot, const raster::Transform& transform) {
    const Theme& t = active();
    if (hot) rounded_box::fill(pixmap, rect, t.hover, transform);
    const float cx = rect.x + rect.w / 2.0f, cy = rect.y + rect.h / 2.0f;
    // Arm length is a fifth of the shorter side, at least 2.5: a 20×30 rect gives 4, and a 10×10
    // gives 2.5.
    const float d = num::max_nan(num::min_nan(rect.w, rect.h) * 0.2f, 2.5f);
    raster::PathBuilder cross;
    cross.move_to(cx - d, cy - d);
    cross.line_to(cx + d, cy + d);
    cross.move_to(cx + d, cy - d);
    cross.line_to(cx - d, cy + d);
    const auto path = std::move(cross).finish();
    // With no path, only the hover fill, if any, is drawn.
    if (!path) return;
    const raster::Stroke stroke{
        .width = 1.4f, .miter_limit = 4, .cap = raster::LineCap::Round, .join = raster::LineJoin::Miter};
    // Hot crosses use the text colour, others the muted one.
    pixmap.stroke_path(*path, raster::Paint::colour((hot ? t.text : t.muted).colour()), stroke, transform);
}

}  // namespace skeinframe::theme
