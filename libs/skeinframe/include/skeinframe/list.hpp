#pragma once
// The editor's scrolling list of text rows: a pop-up menu on the panel stack, or a column that
// another panel (the preset browser) draws and feeds itself.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe/editor_state.hpp"  // complete for the action type
#include "skeinframe/lettering.hpp"
#include "skeinframe/panel.hpp"
#include "skeinframe/theme.hpp"
#include "skeinframe_core/rect.hpp"

namespace skeinframe {

/// What activating a row does: (row index, editor state) → the list's answer.
using ListAction = std::move_only_function<Reply(std::size_t, EditorState&)>;
/// Paints a row's small picture: (pixmap, picture box in logical units, row index, the row's text
/// colour, transform). It runs while the list holds the shared glyph cache, so it draws no text
/// through it.
using GlyphPainter = std::shared_ptr<
    const std::function<void(raster::Pixmap&, const Rect&, std::size_t, ThemeColour, const raster::Transform&)>>;

/// Rows 18 logical pixels high inside a rounded box, with a selected and a hovered row, optional
/// dimmed rows and pictures, and a thin scroll bar when the rows do not fit. A press selects, a
/// release on the same row (or Enter on the selected row) activates it. Editor thread only.
class List final : public Panel {
public:
    static constexpr float ROW = 18.0f;

    /// Nothing selected, hovered or pressed, no dimmed rows, no glyph painter, scrolled to the top.
    static List make(const Rect& rect, std::vector<std::string> items, ListAction action);
    /// The list with its glyph painter set.
    List with_glyph(GlyphPainter painter) &&;
    /// The list with its dimmed flags replaced: row i is dimmed when flag i exists and is set.
    List with_dimmed(std::vector<bool> flags) &&;
    /// The list with that row selected and scrolled so the row sits in the middle of the view
    /// where the rows allow; an index past the last row leaves the list as it was.
    List with_selected(std::size_t index) &&;

    /// Whole rows that a list box of this logical height shows, at least one (the box's
    /// top and bottom padding of 3 each taken off).
    static std::size_t rows_in(float height);

    /// Fills a logical rectangle, anti-aliased; an empty or non-finite one draws nothing.
    static void fill(raster::Pixmap& pixmap, const Rect& rect, ThemeColour colour, const raster::Transform& transform);

    Rect rect() const override { return rect_; }
    void draw(raster::Pixmap& pixmap, const raster::Transform& transform) const override;
    /// The pointing hand over a row, the arrow elsewhere.
    Cursor cursor(float x, float y) const override;
    Reply input(const RawEvent& event, EditorState& state) override;
    /// The box inside its rounded corners.
    std::optional<Rect> opaque() const override;

    /// The row under a logical point: in the rows' area, off the scroll bar, an existing row.
    std::optional<std::size_t> row_at(float px, float py) const;
    /// Largest scroll in logical pixels; zero or negative when every row fits.
    float max_scroll() const;
    bool has_bar() const { return max_scroll() > 0.0f; }

    /// "List { rect: Rect { .. }, items: 3, scroll: 0, selected: 1, .. }" (selected: none).
    friend std::string debug_text(const List& list);

    std::optional<std::size_t> selected;  ///< the highlighted row that Enter activates
    std::vector<std::string> items;       ///< the row texts; fixed once made
    float scroll = 0;                     ///< logical pixels scrolled from the top, 0 … max(0, max_scroll)

private:
    // Thumb edges in logical y; only meaningful with a bar.
    struct Thumb {
        float top;
        float bottom;
    };
    struct Drag {
        float grab_y;
        float grab_scroll;
    };

    List(const Rect& rect, std::vector<std::string> texts, ListAction action);

    bool dimmed_row(std::size_t row) const { return row < dimmed_.size() && dimmed_[row]; }
    float content_height() const { return rect_.h - 6.0f; }
    float track_height() const { return rect_.h - 10.0f; }
    float bar_left() const { return rect_.x + rect_.w - 8.0f; }
    Thumb thumb() const;
    float clamp_scroll(float value) const;
    void keep_visible(std::size_t row);
    // The part of a row's band inside the rows' area, none when it lies wholly outside.
    std::optional<Rect> visible_band(std::size_t row) const;
    Reply press(float px, float py);
    Reply hover(float px, float py);
    Reply key(const RawEvent& event, EditorState& state);

    std::optional<std::size_t> hovered_;
    std::optional<std::size_t> pressed_;
    std::vector<bool> dimmed_;
    Lettering lettering_;
    ListAction action_;
    Rect rect_;
    GlyphPainter glyph_;
    std::optional<Drag> dragging_;
};

}  // namespace skeinframe
