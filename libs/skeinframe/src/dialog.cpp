/*
 * Drawing and hit-testing helpers shared by dialogs: rounded fills and inset outlines, single-line
 * labels centred vertically in a clip box, buttons, chevron and dot glyphs, and placing a box
 * centred over an anchor within bounds. The layout of the two buttons lives in button_box alone.
 * button_at and track_hot build on it, so drawing, hit tests and hover tracking all agree on the
 * same boxes.
 */
#include "skeinframe/dialog.hpp"

#include <cmath>
#include <utility>
#include <vector>

#include "platform_raster/paint.hpp"
#include "platform_raster/path.hpp"
#include "rounded_box.hpp"
#include "skeinframe_base/numeric.hpp"

namespace skeinframe::dialog {

void fill_rounded(raster::Pixmap& pixmap, const Rect& rect, ThemeColour colour, const raster::Transform& transform) {
    rounded_box::fill(pixmap, rect, colour, transform);
}

void outline_in(raster::Pixmap& pixmap, const Rect& rect, ThemeColour colour, const raster::Transform& transform,
                float width) {
    // Insetting by half the width keeps the stroke, which is centred on its path, wholly inside
    // rect.
    rounded_box::stroke(pixmap, rounded_box::inset(rect, width / 2.0f), colour, width, transform);
}

void outline(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform) {
    // Width 1/sx keeps the line one device pixel wide at the transform's horizontal scale.
    outline_in(pixmap, rect, theme::active().outline, transform, 1.0f / transform.sx);
}

float label(const Face& face, const Shared<Text>& text, raster::Pixmap& pixmap, std::string_view line, float x,
            const Rect& box, ThemeColour colour, const raster::Transform& transform) {
    const LineMetrics m = face.line_metrics(TEXT_SIZE);
    // Half of ascent plus descent, summed in double, shifts the baseline from the box's middle; x
    // is the pen start, separate from box.x, so callers can centre or inset text while the box
    // still clips it.
    const auto half = static_cast<float>((static_cast<double>(m.ascent) + static_cast<double>(m.descent)) / 2.0);
    const float baseline = box.y + box.h / 2.0f + half;
    const TextStyle style{face, colour.colour(), TEXT_SIZE};
    // Returns whatever draw_clipped reports.
    return text.borrow_mut()->draw_clipped(pixmap, line, style, transform, x, baseline,
                                           ClipRect{box.x, box.y, box.x + box.w, box.y + box.h});
}

void button(const Face& face, const Shared<Text>& text, raster::Pixmap& pixmap, std::string_view caption,
            const Rect& box, bool hot, bool primary, const raster::Transform& transform) {
    const Theme& theme = theme::active();
    const float s = transform.sx;
    if (primary) fill_rounded(pixmap, box, theme.selection, transform);
    // The hover fill goes over the primary fill, so a hot primary button shows both layers.
    if (hot) fill_rounded(pixmap, box, theme.hover, transform);
    outline_in(pixmap, box, theme.outline, transform, 1.0f / s);
    const float width = text.borrow_mut()->width(face, caption, TEXT_SIZE, s);
    // The caption is centred using its width measured at the transform's scale s.
    label(face, text, pixmap, caption, box.x + box.w / 2.0f - width / 2.0f, box, theme.text, transform);
}

// Each axis is centred on the anchor, then clamped into [2, bound - 2 - size] and rounded. With
// anchor x 100, w 40, width 200 and bound 250, start is 20 and the upper limit is 48, giving 20.
// With width 300 the upper limit is max(2, -52) = 2, so the box sits at 2.
Rect centred_over(const Rect& anchor, float width, float height, float bound_w, float bound_h) {
    const auto place = [](float centre, float size, float bound) {
        const float start = centre - size / 2.0f;
        return std::round(num::clamp_keep_nan(start, 2.0f, num::max_nan(2.0f, bound - 2.0f - size)));
    };
    return Rect{place(anchor.x + anchor.w / 2.0f, width, bound_w), place(anchor.y + anchor.h / 2.0f, height, bound_h),
                width, height};
}

void chevron(raster::Pixmap& pixmap, ThemeColour colour, const raster::Transform& transform, float cx, float cy,
             float half_width) {
    // The V is half as tall as it is wide. For half_width 4 it runs (cx-4, cy-2), (cx, cy+2),
    // (cx+4, cy-2); if the path cannot be finished nothing is drawn.
    const float rise = half_width / 2.0f;
    raster::PathBuilder pb;
    pb.move_to(cx - half_width, cy - rise);
    pb.line_to(cx, cy + rise);
    pb.line_to(cx + half_width, cy - rise);
    if (const auto path = std::move(pb).finish()) {
        const raster::Stroke line{
            .width = 1.2f, .miter_limit = 4, .cap = raster::LineCap::Round, .join = raster::LineJoin::Miter};
        pixmap.stroke_path(*path, raster::Paint::colour(colour.colour()), line, transform);
    }
}

void dots(raster::Pixmap& pixmap, ThemeColour colour, const raster::Transform& transform, float cx, float cy) {
    raster::PathBuilder discs;
    // Three discs of radius 1.2, 4 units apart and centred on cx.
    for (const float dx : {-4.0f, 0.0f, 4.0f}) discs.push_circle(cx + dx, cy, 1.2f);
    if (const auto path = std::move(discs).finish()) {
        pixmap.fill_path(*path, raster::Paint::colour(colour.colour()), raster::FillRule::Winding, transform);
    }
}

Rect button_box(const Rect& dialog, std::size_t index) {
    // Index 0 (Cancel) sits 160 units left of the right edge; any other index sits 82 units left,
    // both 32 units above the bottom.
    const float left = index == 0 ? dialog.x + dialog.w - 160.0f : dialog.x + dialog.w - 82.0f;
    return Rect{left, dialog.y + dialog.h - 32.0f, BUTTON_W, BUTTON_H};
}

std::optional<std::size_t> button_at(const Rect& dialog, float px, float py) {
    for (std::size_t i = 0; i < 2; ++i) {
        const Rect b = button_box(dialog, i);
        // Half-open bounds put an edge point in one box only; index 0 is tested first.
        if (b.x <= px && px < b.x + b.w && b.y <= py && py < b.y + b.h) return i;
    }
    return std::nullopt;
}

Reply track_hot(std::optional<std::size_t>& hot, const Rect& dialog, Point pointer) {
    const std::optional<std::size_t> now = button_at(dialog, pointer.x, pointer.y);
    // An unchanged hover, within one button or outside both, asks for no repaint.
    if (now == hot) return Reply::ignored();
    std::vector<Rect> boxes;
    if (hot) boxes.push_back(button_box(dialog, *hot));
    if (now) boxes.push_back(button_box(dialog, *now));
    hot = now;
    // Only the old and new hovered boxes are repainted, and hot is updated before replying.
    return Reply::repaint(std::move(boxes));
}

}  // namespace skeinframe::dialog
