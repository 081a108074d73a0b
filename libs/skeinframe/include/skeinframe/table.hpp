#pragma once
// A modal panel that shows parameters as a grid: titled columns over rows of cells (labels,
// toggle boxes, choices with a drop-down menu, value bars dragged sideways, action buttons and
// notes). It reads the values from the editor's model and writes them through edits of origin
// Ui, so they reach the engine and the host like any other edit.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform_raster/colour.hpp"
#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe/lettering.hpp"
#include "skeinframe/list.hpp"
#include "skeinframe/panel.hpp"
#include "skeinframe_model/edit.hpp"
#include "skeinframe_model/model.hpp"
#include "skeinframe_model/param_index.hpp"
#include "skeinframe_model/param_spec.hpp"
#include "skeinframe_text/text.hpp"

namespace skeinframe {

/// A column: its title and its width in logical units. Columns sit side by side from the
/// table's left edge + 1 in list order; nothing stretches them.
struct Column {
    Column(std::string heading, float units) : title(std::move(heading)), width(units) {}

    std::string title;
    float width;
};

/// Applies a chosen menu item (its index) in place of setting the parameter to that index; null
/// for none.
using ChoiceSetter = std::shared_ptr<const std::function<void(Edit&, std::size_t)>>;

/// What one cell shows. Parameters are positions in the editor's parameter table.
namespace cell {

/// Static text.
struct Label {
    std::string text;
};
/// An on/off box; a click flips it.
struct Toggle {
    ParamIndex param;
};
/// The value text with a drop-down menu of the parameter's labels.
struct Choice {
    ParamIndex param;
    ChoiceSetter setter;  ///< null: the chosen index becomes the value
};
/// A choice that also draws a picture for the current value, and in its menu for every item.
struct GlyphChoice {
    ParamIndex param;
    GlyphPainter painter;
};
/// A horizontal bar with the value text, dragged sideways, stepped by the wheel.
struct Value {
    ParamIndex param;
};
/// A button.
struct Action {
    std::string label;
    std::function<void(EditorState&)> callback;
};
/// Shows the row's note, if any.
struct Flag {};

}  // namespace cell

using Cell =
    std::variant<cell::Label, cell::Toggle, cell::Choice, cell::GlyphChoice, cell::Value, cell::Action, cell::Flag>;

/// One row of cells, one per column, with optional callbacks over the model that dim it, dim
/// items of its choice menus, and give it a short note (static text).
struct Row {
    std::vector<Cell> cells;
    std::function<bool(const Model&)> dimmed;
    std::function<bool(const Model&, ParamIndex, std::size_t)> item_dimmed;
    std::function<std::optional<std::string_view>(const Model&)> note;
};

/// The table panel. Geometry for its rect (x, y, w, h), logical: a header band 20 high from
/// y + 1, the body from x + 1 to x + w − 1 and from y + 21 to y + h − 1, rows 20 high scrolled
/// by `scroll`, and, when `closable`, a close box (x + w − 21, y + 1, 20, 20).
///
/// A Value drag holds a gesture open from the press to the release; whatever takes the table
/// away before the release (Escape, a press outside, a Cancel, the window closing) must call
/// `cancel`, which ends that gesture, so that undo is never blocked. Editor thread only.
class Table final : public Panel {
public:
    static constexpr float HEADER = 20.0f;  ///< header band height
    static constexpr float ROW = 20.0f;     ///< row height
    static constexpr float TEXT_SIZE = 11.0f;

    /// Not scrolled, not closable, nothing hovered or dragged; every shown parameter's value
    /// taken already, so the first `update` reports only what changed after this.
    Table(const Rect& rect, std::vector<Column> columns, std::vector<Row> initial_rows, EditorState& state);

    /// The remembered value of a parameter as a control position 0..1.
    float normalized(ParamIndex param) const;
    /// Takes the model's values of the shown parameters and every row's dimmed state and note;
    /// the rows that need repainting, in order. A parameter outside the table stops the program.
    std::vector<std::size_t> refresh(const Model& model);
    /// The drop-down menu of a choice cell `cell`, below it, or above it when more room is
    /// there and not every row fits below; at most 10 rows visible, the remembered item chosen.
    /// `editor` is the panel's logical size; a null setter or painter is none.
    List menu(ParamIndex param, const Rect& cell, Size editor, ChoiceSetter setter, GlyphPainter painter,
              std::vector<bool> dimmed_items) const;

    /// One text at the table's size, its baseline centred in `box`, clipped to `box` within
    /// `clip`; borrows the glyph cache for the call.
    static void text(const Lettering& lettering, raster::Pixmap& pixmap, std::string_view text,
                     const raster::Transform& transform, float x, const Rect& box, const ClipRect& clip,
                     ThemeColour colour);
    /// Fills a logical rectangle, anti-aliased, source-over; an empty or non-finite one draws nothing.
    static void fill(raster::Pixmap& pixmap, const Rect& rect, ThemeColour colour, const raster::Transform& transform) {
        List::fill(pixmap, rect, colour, transform);
    }

    Rect rect() const override { return rect_; }
    void draw(raster::Pixmap& pixmap, const raster::Transform& transform) const override;
    Cursor cursor(float x, float y) const override;
    Reply input(const RawEvent& event, EditorState& state) override;
    /// The rows that changed, as their visible rectangles (an empty list when they are all
    /// scrolled away); nothing when no row changed.
    Redraw update(EditorState& state) override;
    /// Ends a Value drag's gesture and flushes it.
    void cancel(EditorState& state) override;

    /// The rows; more may be appended (their caches grow on the next refresh).
    std::vector<Row> rows;
    /// Logical units scrolled from the top.
    float scroll = 0.0f;
    /// Whether the header shows a close box; false as made.
    bool closable = false;

    /// The (row, column) under the pointer, if any.
    std::optional<std::pair<std::size_t, std::size_t>> hovered() const { return hover_; }
    /// True while a Value bar is dragged.
    bool dragging() const { return drag_.has_value(); }

private:
    struct Drag {
        ParamIndex param;
        float start;    // normalized value at the press
        float press_x;  // pointer x at the press, logical
    };
    struct Hit {
        std::size_t row;
        std::size_t column;
        float left;  // the column's left edge
    };

    const ParamSpec& spec(ParamIndex param) const;
    float remembered(ParamIndex param) const { return values_[index_of(param)]; }
    float content_height() const { return ROW * static_cast<float>(rows.size()); }
    float max_scroll() const;
    Rect body() const;
    // Row `row`'s top edge after scrolling, logical.
    float row_top(std::size_t row) const;
    Rect close_box() const;
    bool in_close_box(Point p) const;
    std::optional<Hit> hit(Point p) const;
    const Cell& cell_at(const Hit& hit) const;
    // The cell's box intersected with the body; none when that is empty.
    std::optional<Rect> visible_cell(std::size_t row, std::size_t column) const;
    void end_drag(EditorState& state);
    Reply press(const Hit& hit, Modifiers modifiers, Point p, EditorState& state);
    Reply hover_to(Point p);
    Reply wheel(Point p, Modifiers modifiers, float dy, EditorState& state);
    void draw_row(raster::Pixmap& pixmap, const raster::Transform& transform, std::size_t r) const;

    std::optional<std::pair<std::size_t, std::size_t>> hover_;
    std::vector<Column> columns_;
    std::vector<ParamIndex> watched_;
    std::vector<float> values_;
    std::vector<bool> row_dimmed_;
    std::vector<std::optional<std::string>> row_note_;
    std::optional<Drag> drag_;
    std::span<const ParamSpec> params_;
    Lettering lettering_;
    Rect rect_;
    bool close_hot_ = false;
};

/// "Label(\"Gain\")", "Toggle(3)", "Choice(3)", "GlyphChoice(3)", "Value(3)", "Action(\"Reset\")", "Flag".
std::ostream& operator<<(std::ostream& out, const Cell& cell);
/// "Row { cells: [..], .. }" with each cell's text.
std::ostream& operator<<(std::ostream& out, const Row& row);
/// "Table { rect: .., rows: 3, scroll: 0, .. }".
std::ostream& operator<<(std::ostream& out, const Table& table);

}  // namespace skeinframe
