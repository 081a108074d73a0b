#pragma once
// Where the preset browser's parts lie, and where its menus open; all in logical units.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "skeinframe_core/rect.hpp"

namespace skeinframe::browser {

/// The height of a list row.
inline constexpr float ROW = 18.0f;
/// Every menu is this wide.
inline constexpr float MENU_WIDTH = 150.0f;

/// Half-open: left ≤ x < left + width, top ≤ y < top + height.
bool contains(const Rect& r, Point p);
/// The shared part of two rectangles; an empty (zero-sized) rectangle when they do not meet.
Rect intersection(const Rect& a, const Rect& b);
/// The rectangle grown by d on every side.
Rect grown(const Rect& r, float d);

/// The browser's layout for its rectangle (x, y, w, h). The places column is
/// pw = min(170, max(100, 0.36 w)) wide; the header band holds the search field and the close
/// button, the bottom 28 the status line and the footer buttons.
struct Geometry {
    Rect rect;

    float places_width() const;
    /// (x + w − 27, y + 1, 26, 26).
    Rect close_hit() const;
    /// (x + w − 23, y + 5, 18, 18).
    Rect close_glyph() const;
    /// (x + 5, y + 5, w − 36, 18).
    Rect search() const;
    /// (x + 4, y + 27, pw, h − 56).
    Rect places() const;
    /// (x + pw + 8, y + 27, w − pw − 12, h − 56).
    Rect presets() const;
    /// Row i of the places column scrolled by `scroll`: (x + 5, y + 30 + 18 i − scroll, pw − 2, 18).
    Rect place_row(std::size_t i, float scroll) const;
    /// Row i of the preset column: (x + pw + 9, y + 30 + 18 i − scroll, w − pw − 14, 18).
    Rect preset_row(std::size_t i, float scroll) const;
    /// The status line, up to the first footer button's left edge b0: (x + 1, y + h − 29, b0 − x − 5, 28).
    Rect status(float first_button_left) const;
    /// (x + 3, y + 3, w − 6, h − 6); none when w ≤ 6 or h ≤ 6.
    std::optional<Rect> opaque() const;
    /// The row of a list (of n rows, scrolled) under the point: only inside the list's rows
    /// area, counted from y + 30, and below n.
    std::optional<std::size_t> row_at(const Rect& list, float scroll, std::size_t n, Point p) const;
    /// The footer buttons for the labels' natural widths (text width + 16), packed against the
    /// right edge with 4 between them and after the last, all shrunk by one factor when they
    /// need more than w − 6; 20 high at y + h − 25.
    std::vector<Rect> footer(std::span<const float> natural) const;
};

/// A list's rows area: one in from its sides, three from its top and bottom.
Rect rows_area(const Rect& list);
/// True over a row's "more" button: R − 30 ≤ px < R − 8 for the row's right edge R.
bool on_more(const Rect& row, float px);
/// The centre of a row's "more" glyph: (R − 19, top + 9).
Point more_centre(const Rect& row);

/// A menu of height hm opened at a point, inside the editor's bounds by 2: down and to the right
/// of the point, shifted left near the right edge, above the point near the bottom edge.
Rect menu_at(Point anchor, float hm, Size bounds);

}  // namespace skeinframe::browser
