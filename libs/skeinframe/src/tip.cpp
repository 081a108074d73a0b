/*
 * Sizes and places a one-line tooltip box beside an anchor control within the panel's bounds, then
 * paints it with the active theme. The constructor measures the text once and fixes the box and
 * the pen point. draw only fills, outlines and writes at those stored positions.
 */
#include "skeinframe/tip.hpp"

#include <utility>

#include "rounded_box.hpp"
#include "skeinframe/theme.hpp"
#include "skeinframe_base/numeric.hpp"

namespace skeinframe {

namespace {

constexpr float PAD_X = 6.0f;   // text to box, left and right
constexpr float PAD_Y = 3.0f;   // line to box, top and bottom
constexpr float GAP = 4.0f;     // control to box
constexpr float MARGIN = 2.0f;  // box to the panel's edges

}  // namespace

Tip::Tip(std::string text, const Rect& anchor, Size bounds, float scale, Lettering lettering)
    : text_(std::move(text)), lettering_(std::move(lettering)) {
    const float tw = lettering_.text.borrow_mut()->width(*lettering_.face, text_, TEXT_SIZE, scale);
    const LineMetrics line = lettering_.face->line_metrics(TEXT_SIZE);
    // One line's ascent minus descent, plus padding above and below.
    const float h = line.ascent - line.descent + 2.0f * PAD_Y;
    const float w = tw + 2.0f * PAD_X;

    float y = anchor.y + anchor.h + GAP;
    // Below the anchor unless that passes the bottom margin, then above it, but not past the top
    // margin. With bounds.h 150, anchor y 120 h 20 and h 18: y is 144, and 162 > 148 gives max(98,
    // 2) = 98.
    if (y + h > bounds.h - MARGIN) y = num::max_nan(anchor.y - GAP - h, MARGIN);
    float x = anchor.x + anchor.w / 2.0f - w / 2.0f;
    // Centred on the anchor, then clamped right, then left, so a box wider than the panel keeps
    // the left margin.
    x = num::min_nan(x, bounds.w - MARGIN - w);
    x = num::max_nan(x, MARGIN);

    rect_ = Rect{x, y, w, h};
    pen_ = Point{x + PAD_X, y + PAD_Y + line.ascent};
}

void Tip::draw(raster::Pixmap& pixmap, const raster::Transform& transform) {
    const Theme& theme = theme::active();
    const float s = transform.sx;
    // 0.5/s and 1/s are half and one device pixel in panel units, so the outline centred on the
    // inset edge stays within rect_.
    const Rect box = rounded_box::inset(rect_, 0.5f / s);
    rounded_box::fill(pixmap, box, theme.background, transform);
    rounded_box::stroke(pixmap, box, theme.outline, 1.0f / s, transform);
    const TextStyle style{*lettering_.face, theme.text.colour(), TEXT_SIZE};
    // pen_ is the baseline start, one ascent below the top padding.
    lettering_.text.borrow_mut()->draw(pixmap, text_, style, transform, pen_.x, pen_.y);
}

}  // namespace skeinframe
