/*
 * Lays out the preset browser in logical units from its outer rect: the header band with the
 * search field and close button, the places column beside the presets column, rows of height ROW
 * starting 30 below the top and shifted by scroll, the status line and footer buttons, and pop-up
 * menus kept inside the editor. Hit-testing through contains, row_at and on_more uses the same
 * rects as drawing, so changing a number here moves both the picture and the clickable area.
 */
#include "skeinframe/browser_geometry.hpp"

#include <cmath>

#include "skeinframe_base/numeric.hpp"

namespace skeinframe::browser {

namespace {

constexpr float HEADER = 26.0f;       // the band of the search field and close button
constexpr float LISTS_TOP = 27.0f;    // the columns start below the header band
constexpr float LISTS_SPARE = 56.0f;  // header and footer together
constexpr float FOOTER = 29.0f;       // the status line's top, from the bottom
constexpr float MENU_MARGIN = 2.0f;

}  // namespace

// Half-open: a point on the right or bottom edge is outside.
bool contains(const Rect& r, Point p) { return r.x <= p.x && p.x < r.x + r.w && r.y <= p.y && p.y < r.y + r.h; }

// Disjoint rects give zero width or height, never a negative one; for example, x spans 0..10 and
// 20..30 give left 20 and width 0.
Rect intersection(const Rect& a, const Rect& b) {
    const float left = num::max_nan(a.x, b.x), top = num::max_nan(a.y, b.y);
    const float right = num::min_nan(a.x + a.w, b.x + b.w), bottom = num::min_nan(a.y + a.h, b.y + b.h);
    return Rect{left, top, num::max_nan(0.0f, right - left), num::max_nan(0.0f, bottom - top)};
}

Rect grown(const Rect& r, float d) { return Rect{r.x - d, r.y - d, r.w + 2 * d, r.h + 2 * d}; }

// 36% of the width, held between 100 and 170; for example, 200 wide gives 100 (72 raised), 400
// gives 144, and 600 gives 170.
float Geometry::places_width() const { return num::min_nan(170.0f, num::max_nan(100.0f, 0.36f * rect.w)); }

Rect Geometry::close_hit() const { return {rect.x + rect.w - 27, rect.y + 1, HEADER, HEADER}; }

Rect Geometry::close_glyph() const { return {rect.x + rect.w - 23, rect.y + 5, 18, 18}; }

Rect Geometry::search() const { return {rect.x + 5, rect.y + 5, rect.w - 36, 18}; }

Rect Geometry::places() const { return {rect.x + 4, rect.y + LISTS_TOP, places_width(), rect.h - LISTS_SPARE}; }

Rect Geometry::presets() const {
    const float pw = places_width();
    return {rect.x + pw + 8, rect.y + LISTS_TOP, rect.w - pw - 12, rect.h - LISTS_SPARE};
}

Rect Geometry::place_row(std::size_t i, float scroll) const {
    return {rect.x + 5, rect.y + 30 + ROW * static_cast<float>(i) - scroll, places_width() - 2, ROW};
}

Rect Geometry::preset_row(std::size_t i, float scroll) const {
    const float pw = places_width();
    return {rect.x + pw + 9, rect.y + 30 + ROW * static_cast<float>(i) - scroll, rect.w - pw - 14, ROW};
}

Rect Geometry::status(float first_button_left) const {
    return {rect.x + 1, rect.y + rect.h - FOOTER, first_button_left - rect.x - 5, 28};
}

// Inset by 3 on each side; gives nothing when the rect is too small for that.
std::optional<Rect> Geometry::opaque() const {
    if (!(rect.w > 6 && rect.h > 6)) return std::nullopt;
    return Rect{rect.x + 3, rect.y + 3, rect.w - 6, rect.h - 6};
}

std::optional<std::size_t> Geometry::row_at(const Rect& list, float scroll, std::size_t n, Point p) const {
    if (!contains(rows_area(list), p)) return std::nullopt;
    // The row is counted from the fixed origin rect.y + 30, not from the list rect; for example,
    // 2.5 rows below it with no scroll gives row 2. The test !(row >= 0) also rejects NaN.
    const float row = std::floor((p.y - (rect.y + 30) + scroll) / ROW);
    if (!(row >= 0) || row >= static_cast<float>(n)) return std::nullopt;
    return static_cast<std::size_t>(row);
}

// Buttons keep their natural widths plus a 4-unit gap when they fit; otherwise everything scales
// by s so the row fits rect.w − 6. They are laid out right to left; with natural widths {60, 80}
// and rect.w 300, slots is 148, s is 1, the last button starts at x+215 and the first at x+151.
std::vector<Rect> Geometry::footer(std::span<const float> natural) const {
    float slots = 0;
    for (const float n : natural) slots += n + 4;
    const float s = num::min_nan(1.0f, (rect.w - 6) / slots);
    std::vector<Rect> out(natural.size());
    // Σ_{j ≥ i} (n_j + 4), from the last button back.
    float after = 0;
    for (std::size_t i = natural.size(); i-- > 0;) {
        after += natural[i] + 4;
        out[i] =
            Rect{std::round(rect.x + rect.w - 1 - after * s), rect.y + rect.h - 25, std::floor(s * natural[i]), 20};
    }
    return out;
}

Rect rows_area(const Rect& list) { return {list.x + 1, list.y + 3, list.w - 2, list.h - 6}; }

// The "more" target is the band from 30 to 8 units in from the row's right edge, around
// more_centre at 19 in.
bool on_more(const Rect& row, float px) {
    const float right = row.x + row.w;
    return right - 30 <= px && px < right - 8;
}

Point more_centre(const Rect& row) { return {row.x + row.w - 19, row.y + 9}; }

// Keeps the menu MENU_MARGIN inside the editor horizontally. It opens below the anchor if it fits,
// otherwise above it, clamped to the top margin.
Rect menu_at(Point anchor, float hm, Size bounds) {
    const float left = num::max_nan(MENU_MARGIN, num::min_nan(anchor.x, bounds.w - MENU_MARGIN - MENU_WIDTH));
    const float top = anchor.y + hm <= bounds.h - MENU_MARGIN ? anchor.y : num::max_nan(MENU_MARGIN, anchor.y - hm);
    return {left, top, MENU_WIDTH, hm};
}

}  // namespace skeinframe::browser
