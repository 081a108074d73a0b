/*
 * Draws and drives a scrollable grid of parameter cells under fixed-width columns, with a title
 * header and an optional close box. Cell kinds are labels, toggles, choice menus, glyph choices,
 * value bars, actions and flags. refresh() compares watched parameter values from the model with
 * cached copies, recomputes each row's dimmed flag and note, and returns the rows to repaint;
 * update() turns those rows into clipped strips. input() routes presses, drags, moves and wheel
 * events to edits on EditorState. A value-bar drag stays open in drag_ from a begin in press()
 * until the end in end_drag().
 */
#include "skeinframe/table.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>

#include "platform_raster/paint.hpp"
#include "platform_raster/path.hpp"
#include "rounded_box.hpp"
#include "skeinframe/dialog.hpp"
#include "skeinframe/editor_state.hpp"
#include "skeinframe/theme.hpp"
#include "skeinframe_base/fatal.hpp"
#include "skeinframe_base/numeric.hpp"
#include "skeinframe_core/rounded_rect.hpp"

namespace skeinframe {

namespace {

constexpr float TEXT_INSET = 6.0f;     // cell text from the cell's left edge
constexpr float VALUE_TEXT = 10.0f;    // a value bar's text from the cell's left edge
constexpr float GLYPH_SHIFT = 26.0f;   // a glyph choice's text after its picture
constexpr float DRAG_SPAN = 300.0f;    // pointer travel, logical, across a value's whole range
constexpr float FINE = 0.1f;           // drag factor with shift
constexpr float WHEEL_STEP = 0.01f;    // a wheel notch on a value bar, in control position
constexpr float WHEEL_FINE = 0.001f;   // the same with shift
constexpr std::size_t MENU_ROWS = 10;  // visible rows of a choice menu at most
constexpr float MENU_ROW = 18.0f;      // a list row
constexpr float MENU_PAD = 6.0f;       // a list's top and bottom padding together
constexpr ThemeColour TITLE{141, 141, 146, 255};
constexpr ThemeColour VALUE_TRACK{255, 255, 255, 22};

// round(v) as an index, negative and NaN giving 0.
std::size_t item_index(float v) { return num::round_saturate<std::size_t>(num::max_nan(v, 0.0f)); }

// The parameter a cell shows; none for labels, actions and flags.
std::optional<ParamIndex> param_of(const Cell& cell) {
    // The requires-expression matches any alternative that has a param member, so another cell
    // kind with one is picked up without changes here.
    return std::visit(
        [](const auto& c) -> std::optional<ParamIndex> {
            if constexpr (requires { c.param; }) return c.param;
            return std::nullopt;
        },
        cell);
}

}  // namespace

// The first refresh fills values_ and watched_ and checks every cell's parameter against params_.
// Its repaint list is dropped because nothing has been drawn yet.
Table::Table(const Rect& rect, std::vector<Column> columns, std::vector<Row> initial_rows, EditorState& state)
    : rows(std::move(initial_rows)),
      columns_(std::move(columns)),
      params_(state.params()),
      lettering_(Lettering::shared()),
      rect_(rect) {
    (void)refresh(state.model());
}

// Every parameter shown by a cell passes through here, so an index beyond params_ stops the
// program with both numbers in the message.
const ParamSpec& Table::spec(ParamIndex param) const {
    if (index_of(param) >= params_.size()) {
        fatal("a table cell shows parameter " + std::to_string(index_of(param)) + " of a table of " +
              std::to_string(params_.size()));
    }
    return params_[index_of(param)];
}

float Table::normalized(ParamIndex param) const { return spec(param).normalize(remembered(param)); }

// Returns the indices of rows whose cells, dimmed flag or note changed since the last call. Values
// are compared by bit pattern, so a NaN that repeats with the same bits is not a change, while +0
// and -0 are.
std::vector<std::size_t> Table::refresh(const Model& model) {
    // The first call seeds every cached value with NaN, so each watched parameter counts as
    // changed on that pass. It also builds watched_ once, with no duplicates, calling spec() only
    // for its range check.
    if (values_.empty()) {
        values_.assign(params_.size(), std::numeric_limits<float>::quiet_NaN());
        for (const Row& row : rows) {
            for (const Cell& cell : row.cells) {
                const auto p = param_of(cell);
                if (!p) continue;
                (void)spec(*p);
                if (std::find(watched_.begin(), watched_.end(), *p) == watched_.end()) watched_.push_back(*p);
            }
        }
    }
    // rows is public and may grow after construction. New rows start undimmed and without a note,
    // and the per-row caches never shrink.
    if (row_dimmed_.size() < rows.size()) {
        row_dimmed_.resize(rows.size(), false);
        row_note_.resize(rows.size());
    }

    std::vector<bool> changed(params_.size(), false);
    for (const ParamIndex p : watched_) {
        const float now = model.value(p);
        if (std::bit_cast<std::uint32_t>(now) != std::bit_cast<std::uint32_t>(values_[index_of(p)])) {
            values_[index_of(p)] = now;
            changed[index_of(p)] = true;
        }
    }

    std::vector<std::size_t> repaint;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const bool dimmed = row.dimmed ? row.dimmed(model) : false;
        const std::optional<std::string_view> note = row.note ? row.note(model) : std::nullopt;
        // A note counts as new when it appears, disappears, or its text differs.
        const bool new_note = note.has_value() != row_note_[r].has_value() || (note && *note != *row_note_[r]);
        bool dirty = dimmed != row_dimmed_[r] || new_note;
        for (const Cell& cell : row.cells) {
            const auto p = param_of(cell);
            if (p && changed[index_of(*p)]) dirty = true;
        }
        row_dimmed_[r] = dimmed;
        // The note is kept as an owned string so later calls can compare against it.
        if (new_note) row_note_[r] = note ? std::optional<std::string>(*note) : std::nullopt;
        if (dirty) repaint.push_back(r);
    }
    return repaint;
}

// Content taller than the body scrolls by the difference; content that fits, or a NaN height,
// gives 0. For example, 200 of content in a 120-high body allows a scroll of 80.
float Table::max_scroll() const { return num::max_nan(0.0f, content_height() - (rect_.h - HEADER - 2.0f)); }

// The body is the area inside the one-unit border and below the header band.
Rect Table::body() const { return {rect_.x + 1.0f, rect_.y + HEADER + 1.0f, rect_.w - 2.0f, rect_.h - HEADER - 2.0f}; }

float Table::row_top(std::size_t row) const { return body().y + ROW * static_cast<float>(row) - scroll; }

Rect Table::close_box() const { return {rect_.x + rect_.w - 21.0f, rect_.y + 1.0f, 20.0f, 20.0f}; }

bool Table::in_close_box(Point p) const { return closable && close_box().contains(p); }

// The row index is floor((y − body top + scroll) / ROW). A point half a row into the body, with
// scroll at two and a half rows, gives floor(3.0) = 3. Negative or NaN results and rows past the
// end give no hit. Columns are scanned left to right, so x beyond the last column also misses.
std::optional<Table::Hit> Table::hit(Point p) const {
    const Rect b = body();
    if (!b.contains(p)) return std::nullopt;
    const float r = std::floor((p.y - b.y + scroll) / ROW);
    if (!(r >= 0.0f) || r >= static_cast<float>(rows.size())) return std::nullopt;
    float left = rect_.x + 1.0f;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (p.x >= left && p.x < left + columns_[c].width) return Hit{static_cast<std::size_t>(r), c, left};
        left += columns_[c].width;
    }
    return std::nullopt;
}

// Rows with fewer cells than the hit column stop the program rather than read past the row.
const Cell& Table::cell_at(const Hit& h) const {
    const Row& row = rows[h.row];
    if (h.column >= row.cells.size()) {
        fatal("table row " + std::to_string(h.row) + " has " + std::to_string(row.cells.size()) +
              " cells, fewer than its " + std::to_string(columns_.size()) + " columns");
    }
    return row.cells[h.column];
}

// Returns the part of a cell that lies inside the body, or none when the column does not exist or
// the cell is scrolled fully out.
std::optional<Rect> Table::visible_cell(std::size_t row, std::size_t column) const {
    float left = rect_.x + 1.0f;
    for (std::size_t c = 0; c < column && c < columns_.size(); ++c) left += columns_[c].width;
    if (column >= columns_.size()) return std::nullopt;
    const Rect b = body();
    const float top = row_top(row);
    const float x0 = num::max_nan(left, b.x), x1 = num::min_nan(left + columns_[column].width, b.x + b.w);
    const float y0 = num::max_nan(top, b.y), y1 = num::min_nan(top + ROW, b.y + b.h);
    if (!(x1 > x0) || !(y1 > y0)) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Places a choice list of up to MENU_ROWS rows next to the cell, keeping a 2-unit margin from the
// editor edges. Example: 25 labels, 100 free below and 300 above. fit_below = floor(94/18) = 5,
// which is fewer than the 10 wanted, and above is larger, so the list opens above with
// floor(294/18) = 16 rows clamped to 10, giving a height of 186.
List Table::menu(ParamIndex param, const Rect& cell, Size editor, ChoiceSetter setter, GlyphPainter painter,
                 std::vector<bool> dimmed_items) const {
    const std::span<const std::string_view> labels = spec(param).value_labels();
    const float wanted = labels.empty() ? 1.0f : static_cast<float>(std::min(labels.size(), MENU_ROWS));
    const float below = editor.h - 2.0f - (cell.y + cell.h + 1.0f);
    const float above = (cell.y - 1.0f) - 2.0f;
    const float fit_below = std::floor((below - MENU_PAD) / MENU_ROW);
    Rect r;
    // It opens below when there is at least as much room below as above, or when all wanted rows
    // fit there. Either way it shows at least one row.
    if (below >= above || fit_below >= wanted) {
        r.h = MENU_ROW * num::clamp_keep_nan(fit_below, 1.0f, wanted) + MENU_PAD;
        r.y = cell.y + cell.h + 1.0f;
    } else {
        r.h = MENU_ROW * num::clamp_keep_nan(std::floor((above - MENU_PAD) / MENU_ROW), 1.0f, wanted) + MENU_PAD;
        r.y = (cell.y - 1.0f) - r.h;
    }
    // The list is at least 130 wide with a glyph painter and at least 100 without one. Its x is
    // pulled left so the right edge fits in the editor, but never left of 2.
    r.w = num::max_nan(cell.w, painter ? 130.0f : 100.0f);
    r.x = num::max_nan(2.0f, num::min_nan(cell.x, editor.w - 2.0f - r.w));

    std::vector<std::string> items(labels.begin(), labels.end());
    // The choice and its flush form one undo step, whatever the setter changes.
    auto choose = [param, setter = std::move(setter)](std::size_t item, EditorState& state) {
        state.edit([&](Edit& edit) {
            edit.group([&](Edit& e) {
                // When the setter is absent or empty, the item index itself is written as the
                // parameter value in a single begin/set/end gesture.
                if (setter && *setter) {
                    (*setter)(e, item);
                } else {
                    e.begin(param);
                    e.set(param, static_cast<float>(item));
                    e.end(param);
                }
            });
        });
        return Reply::close();
    };
    List list = List::make(r, std::move(items), std::move(choose)).with_dimmed(std::move(dimmed_items));
    if (painter) list = std::move(list).with_glyph(std::move(painter));
    // The current value, rounded to an item index, marks the selected row.
    return std::move(list).with_selected(item_index(remembered(param)));
}

// Draws one line of text vertically centred in box and clipped to the overlap of box and clip. The
// baseline sits (ascent + descent) / 2 below the box middle. With ascent 8 and descent −2, that is
// 3 below the middle.
void Table::text(const Lettering& lettering, raster::Pixmap& pixmap, std::string_view text,
                 const raster::Transform& transform, float x, const Rect& box, const ClipRect& clip,
                 ThemeColour colour) {
    const LineMetrics m = lettering.face->line_metrics(TEXT_SIZE);
    const float baseline = box.y + box.h / 2.0f + (m.ascent + m.descent) / 2.0f;
    const ClipRect cut{num::max_nan(box.x, clip.left), num::max_nan(box.y, clip.top),
                       num::min_nan(box.x + box.w, clip.right), num::min_nan(box.y + box.h, clip.bottom)};
    const TextStyle style{*lettering.face, colour.colour(), TEXT_SIZE};
    lettering.text.borrow_mut()->draw_clipped(pixmap, text, style, transform, x, baseline, cut);
}

// Paint order is the background, the column titles, a divider one device pixel thick, the close
// button, the visible rows, the scrollbar, and finally the outline so it stays above everything
// else.
void Table::draw(raster::Pixmap& pixmap, const raster::Transform& transform) const {
    const Theme& theme = theme::active();
    const float s = transform.sx;
    const auto [x, y, w, h] = rect_;
    const Rect box = rounded_box::inset(rect_, 0.5f / s);
    rounded_box::fill(pixmap, box, theme.background, transform);

    const Rect band{x + 1.0f, y + 1.0f, w - 2.0f, HEADER};
    const ClipRect band_clip{band.x, band.y, band.x + band.w, band.y + band.h};
    float left = x + 1.0f;
    for (const Column& column : columns_) {
        text(lettering_, pixmap, column.title, transform, left + TEXT_INSET, band, band_clip, TITLE);
        left += column.width;
    }
    fill(pixmap, {x + 1.0f, y + HEADER + 1.0f - 1.0f / s, w - 2.0f, 1.0f / s}, theme.outline, transform);
    if (closable) theme::draw_close(pixmap, {x + w - 19.0f, y + 3.0f, 16.0f, 16.0f}, close_hot_, transform);

    const Rect b = body();
    // Drawing starts at the first row the scroll reaches and stops at the first row whose top is
    // past the body bottom.
    for (std::size_t r = num::saturate<std::size_t>(std::floor(scroll / ROW)); r < rows.size(); ++r) {
        if (row_top(r) >= b.y + b.h) break;
        draw_row(pixmap, transform, r);
    }

    const float content = content_height();
    if (content > b.h) {
        const float track_top = y + 23.0f, track_h = b.h - 4.0f;
        fill(pixmap, {x + w - 8.0f, track_top, 5.0f, track_h}, theme.track, transform);
        // The thumb height is proportional to the visible share of the content, at least 16 and at
        // most the track. For a 104-high body, a 100-high track and 416 of content, it is 100 ×
        // 104 / 416 = 25. Its top moves through the remaining track as scroll goes from 0 to
        // content − body.
        const float thumb_h = num::min_nan(track_h, num::max_nan(track_h * b.h / content, 16.0f));
        const float top = track_top + scroll * (track_h - thumb_h) / (content - b.h);
        const float sy = transform.sy;
        // Thumb edges snap to device pixels so it does not blur at fractional scales.
        const float t0 = std::round(top * sy) / sy, t1 = std::round((top + thumb_h) * sy) / sy;
        fill(pixmap, {x + w - 8.0f, t0, 5.0f, t1 - t0}, theme.thumb, transform);
    }

    rounded_box::stroke(pixmap, box, theme.outline, 1.0f / s, transform);
}

// The bounds checks on the per-row caches cover rows added since the last refresh. Text colour
// prefers the note accent, then the dimmed colour, then normal text.
void Table::draw_row(raster::Pixmap& pixmap, const raster::Transform& transform, std::size_t r) const {
    const Theme& theme = theme::active();
    const float s = transform.sx;
    const Rect b = body();
    const Row& row = rows[r];
    const bool noted = r < row_note_.size() && row_note_[r].has_value();
    const bool dimmed = r < row_dimmed_.size() && row_dimmed_[r];
    const ThemeColour colour = noted ? theme.accent : dimmed ? theme.dim_text : theme.text;
    const float top = row_top(r);
    const float band_top = num::max_nan(top, b.y), band_bottom = num::min_nan(top + ROW, b.y + b.h);
    const float cy = top + ROW / 2.0f;

    float left = rect_.x + 1.0f;
    // Only as many cells as both the row and the columns have are drawn, so a short row shows
    // fewer cells here instead of stopping.
    for (std::size_t c = 0; c < columns_.size() && c < row.cells.size(); left += columns_[c].width, ++c) {
        const float width = columns_[c].width;
        const Rect box{left, top, width, ROW};
        const ClipRect clip{b.x, b.y, b.x + b.w, b.y + b.h};
        const Cell& cell = row.cells[c];
        // Labels and flags do not react to a press, so they get no hover highlight.
        const bool plain = std::holds_alternative<cell::Label>(cell) || std::holds_alternative<cell::Flag>(cell);
        if (!plain && hover_ && hover_->first == r && hover_->second == c) {
            fill(pixmap, {left, band_top, width, band_bottom - band_top}, theme.hover, transform);
        }
        auto write = [&](std::string_view t, float at) {
            text(lettering_, pixmap, t, transform, at, box, clip, colour);
        };

        if (const auto* label = std::get_if<cell::Label>(&cell)) {
            write(label->text, left + TEXT_INSET);
        } else if (const auto* toggle = std::get_if<cell::Toggle>(&cell)) {
            // The toggle square is drawn only when it fits entirely within the visible band, so a
            // partly scrolled row shows no clipped square. It is filled when the value is at least
            // 0.5.
            if (cy - 5.0f >= band_top && cy + 5.0f <= band_bottom) {
                if (const auto square = rounded_rect({left + width / 2.0f - 5.0f, cy - 5.0f, 10.0f, 10.0f}, 2.0f)) {
                    if (remembered(toggle->param) >= 0.5f) {
                        pixmap.fill_path(*square, raster::Paint::colour(theme.selection.colour()),
                                         raster::FillRule::Winding, transform);
                    }
                    const raster::Stroke line{
                        .width = 1.0f, .miter_limit = 4, .cap = raster::LineCap::Butt, .join = raster::LineJoin::Miter};
                    pixmap.stroke_path(*square, raster::Paint::colour(colour.colour()), line, transform);
                }
            }
        } else if (std::holds_alternative<cell::Choice>(cell) || std::holds_alternative<cell::GlyphChoice>(cell)) {
            const ParamIndex p = *param_of(cell);
            float at = left + TEXT_INSET;
            if (const auto* glyph = std::get_if<cell::GlyphChoice>(&cell)) {
                // The 21×14 picture is likewise drawn only when fully visible. The text still
                // shifts by GLYPH_SHIFT, so the label keeps its place while the picture is hidden.
                if (glyph->painter && top + 3.0f >= band_top && top + 17.0f <= band_bottom) {
                    (*glyph->painter)(pixmap, Rect{left + TEXT_INSET, top + 3.0f, 21.0f, 14.0f},
                                      item_index(remembered(p)), colour, transform);
                }
                at += GLYPH_SHIFT;
            }
            write(spec(p).format(remembered(p)), at);
            const float xr = left + width - 8.0f;
            if (cy - 2.5f >= band_top && cy + 2.5f <= band_bottom)
                dialog::chevron(pixmap, colour, transform, xr, cy, 2.5f);
        } else if (const auto* value = std::get_if<cell::Value>(&cell)) {
            const ParamSpec& sp = spec(value->param);
            // The track is clipped vertically to the body. The fill runs from an origin, 0.5 for
            // bipolar tapers and 0 otherwise, to the normalized value. Bipolar at 0.2 in a
            // 112-wide cell gives a 100-wide track filled from left+26 to left+56, with both edges
            // snapped to device pixels.
            const float t0 = num::max_nan(top + 4.0f, b.y), t1 = num::min_nan(top + 16.0f, b.y + b.h);
            const Rect track{left + TEXT_INSET, t0, width - 12.0f, t1 - t0};
            if (track.w > 0.0f && track.h > 0.0f) {
                fill(pixmap, track, VALUE_TRACK, transform);
                const float n = sp.normalize(remembered(value->param));
                const float o = sp.taper.is_bipolar() ? 0.5f : 0.0f;
                const float a = std::round((left + TEXT_INSET + num::max_nan(n, o) * (width - 12.0f)) * s) / s;
                const float e = std::round((left + TEXT_INSET + num::min_nan(n, o) * (width - 12.0f)) * s) / s;
                fill(pixmap, {e, track.y, a - e, track.h}, theme.selection, transform);
            }
            write(sp.format(remembered(value->param)), left + VALUE_TEXT);
        } else if (const auto* action = std::get_if<cell::Action>(&cell)) {
            // Action labels are centred using their measured width at the current scale.
            const float tw = lettering_.text.borrow_mut()->width(*lettering_.face, action->label, TEXT_SIZE, s);
            write(action->label, left + width / 2.0f - tw / 2.0f);
        } else if (noted) {
            write(*row_note_[r], left + TEXT_INSET);
        }
    }
}

Cursor Table::cursor(float x, float y) const {
    const Point p{x, y};
    if (in_close_box(p)) return Cursor::PointingHand;
    const auto h = hit(p);
    if (!h) return Cursor::Arrow;
    const Cell& cell = cell_at(*h);
    if (std::holds_alternative<cell::Label>(cell) || std::holds_alternative<cell::Flag>(cell)) return Cursor::Arrow;
    if (std::holds_alternative<cell::Value>(cell)) return Cursor::ResizeHorizontal;
    return Cursor::PointingHand;
}

// Closes the gesture opened in press() with the matching end. Without a drag it does nothing, so
// extra calls are harmless. drag_ is cleared before the edit runs.
void Table::end_drag(EditorState& state) {
    if (!drag_) return;
    const ParamIndex p = drag_->param;
    drag_.reset();
    state.edit([&](Edit& e) { e.end(p); });
}

void Table::cancel(EditorState& state) { end_drag(state); }

// Value bars either reset the parameter (with the shortcut modifier) or open a gesture and
// remember the starting normalized value and press x for later moves. Toggles flip across 0.5 in
// one begin/set/end. Choices open a menu anchored on the pressed cell. Actions run their callback
// if one is set.
Reply Table::press(const Hit& h, Modifiers modifiers, Point p, EditorState& state) {
    const Cell& cell = cell_at(h);
    if (const auto* value = std::get_if<cell::Value>(&cell)) {
        const ParamIndex param = value->param;
        if (modifiers.shortcut) {
            state.edit([&](Edit& e) { e.reset(param); });
        } else {
            state.edit([&](Edit& e) { e.begin(param); });
            drag_ = Drag{param, normalized(param), p.x};
        }
        return Reply::handled();
    }
    if (const auto* toggle = std::get_if<cell::Toggle>(&cell)) {
        const ParamIndex param = toggle->param;
        const float next = remembered(param) < 0.5f ? 1.0f : 0.0f;
        state.edit([&](Edit& e) {
            e.begin(param);
            e.set(param, next);
            e.end(param);
        });
        return Reply::handled();
    }
    if (std::holds_alternative<cell::Choice>(cell) || std::holds_alternative<cell::GlyphChoice>(cell)) {
        const ParamIndex param = *param_of(cell);
        const std::size_t count = spec(param).value_labels().size();
        std::vector<bool> flags;
        // Per-item dimmed flags are gathered only when the row supplies item_dimmed; otherwise the
        // menu gets an empty list.
        if (const Row& row = rows[h.row]; row.item_dimmed) {
            flags.reserve(count);
            for (std::size_t i = 0; i < count; ++i) flags.push_back(row.item_dimmed(state.model(), param, i));
        }
        ChoiceSetter setter;
        GlyphPainter painter;
        if (const auto* choice = std::get_if<cell::Choice>(&cell)) setter = choice->setter;
        if (const auto* glyph = std::get_if<cell::GlyphChoice>(&cell)) painter = glyph->painter;
        const Rect box{h.left, row_top(h.row), columns_[h.column].width, ROW};
        return Reply::open(std::make_unique<List>(
            menu(param, box, state.layout().size, std::move(setter), std::move(painter), std::move(flags))));
    }
    if (const auto* action = std::get_if<cell::Action>(&cell)) {
        if (action->callback) action->callback(state);
        return Reply::handled();
    }
    return Reply::ignored();
}

// The old and the new hovered cells are repainted only when the hover moves, and the close box
// only when its hot state flips.
Reply Table::hover_to(Point p) {
    std::optional<std::pair<std::size_t, std::size_t>> now;
    if (const auto h = hit(p)) {
        (void)cell_at(*h);
        now = std::pair{h->row, h->column};
    }
    const bool hot = in_close_box(p);
    std::vector<Rect> repaint;
    if (now != hover_) {
        for (const auto& cell : {hover_, now}) {
            if (!cell) continue;
            if (const auto r = visible_cell(cell->first, cell->second)) repaint.push_back(*r);
        }
    }
    if (hot != close_hot_) repaint.push_back(close_box());
    hover_ = now;
    close_hot_ = hot;
    return Reply::repaint(std::move(repaint));
}

Reply Table::wheel(Point p, Modifiers modifiers, float dy, EditorState& state) {
    if (const auto h = hit(p)) {
        if (const auto* value = std::get_if<cell::Value>(&cell_at(*h))) {
            const ParamIndex param = value->param;
            // A purely sideways wheel (no vertical delta) steps upwards too.
            const float step = (modifiers.shift ? WHEEL_FINE : WHEEL_STEP) * (dy < 0.0f ? -1.0f : 1.0f);
            state.edit([&](Edit& e) {
                const float next = num::clamp_keep_nan(e.get_normalized(param) + step, 0.0f, 1.0f);
                e.begin(param);
                e.set_normalized(param, next);
                e.end(param);
            });
            return Reply::handled();
        }
    }
    // Elsewhere the view scrolls one ROW per unit of dy, with positive dy moving toward the top.
    // When the clamped result equals the current scroll or is NaN, the wheel is reported as
    // ignored.
    const float next = num::clamp_keep_nan(scroll - ROW * dy, 0.0f, max_scroll());
    if (next == scroll || std::isnan(next)) return Reply::ignored();
    scroll = next;
    return Reply::handled();
}

Reply Table::input(const RawEvent& event, EditorState& state) {
    if (const auto* down = std::get_if<raw::Down>(&event.kind)) {
        // A second press while a bar is held (another button) must not leave its gesture open.
        end_drag(state);
        if (in_close_box(down->position)) return Reply::close();
        const auto h = hit(down->position);
        if (!h) return Reply::ignored();
        return press(*h, down->modifiers, down->position, state);
    }
    if (std::holds_alternative<raw::Up>(event.kind)) {
        if (!drag_) return Reply::ignored();
        end_drag(state);
        return Reply::handled();
    }
    if (const auto* move = std::get_if<raw::Move>(&event.kind)) {
        if (!drag_) return hover_to(move->position);
        // A drag maps DRAG_SPAN of pointer travel to the whole range, or ten times that with
        // shift. Starting at 0.5 and moving 60 right gives 0.5 + 60/300 = 0.7, or 0.52 with shift.
        const float k = move->modifiers.shift ? FINE : 1.0f;
        const float n =
            num::clamp_keep_nan(drag_->start + (move->position.x - drag_->press_x) / DRAG_SPAN * k, 0.0f, 1.0f);
        const ParamIndex param = drag_->param;
        state.edit([&](Edit& e) { e.set_normalized(param, n); });
        return Reply::ignored();
    }
    if (const auto* wheel_event = std::get_if<raw::Wheel>(&event.kind)) {
        return wheel(wheel_event->position, wheel_event->modifiers, wheel_event->delta.y, state);
    }
    // A cancel closes an open drag gesture; without a drag it is ignored.
    if (std::holds_alternative<raw::Cancel>(event.kind) && drag_) {
        end_drag(state);
        return Reply::handled();
    }
    return Reply::ignored();
}

// Changed rows become full-width strips clipped to the body, and rows scrolled out of view are
// left out.
Redraw Table::update(EditorState& state) {
    const std::vector<std::size_t> changed = refresh(state.model());
    if (changed.empty()) return Redraw::nothing();
    const Rect b = body();
    std::vector<Rect> rects;
    for (const std::size_t r : changed) {
        const float top = row_top(r);
        const float t0 = num::max_nan(top, b.y), t1 = num::min_nan(top + ROW, b.y + b.h);
        if (t1 > t0) rects.push_back({b.x, t0, b.w, t1 - t0});
    }
    return Redraw::rects(std::move(rects));
}

// Debug printing shows each cell's kind with its parameter index or text; rows and tables print a
// summary that ends in "..".
std::ostream& operator<<(std::ostream& out, const Cell& cell) {
    std::visit(
        [&](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, cell::Label>) out << "Label(\"" << c.text << "\")";
            if constexpr (std::is_same_v<C, cell::Toggle>) out << "Toggle(" << index_of(c.param) << ")";
            if constexpr (std::is_same_v<C, cell::Choice>) out << "Choice(" << index_of(c.param) << ")";
            if constexpr (std::is_same_v<C, cell::GlyphChoice>) out << "GlyphChoice(" << index_of(c.param) << ")";
            if constexpr (std::is_same_v<C, cell::Value>) out << "Value(" << index_of(c.param) << ")";
            if constexpr (std::is_same_v<C, cell::Action>) out << "Action(\"" << c.label << "\")";
            if constexpr (std::is_same_v<C, cell::Flag>) out << "Flag";
        },
        cell);
    return out;
}

std::ostream& operator<<(std::ostream& out, const Row& row) {
    out << "Row { cells: [";
    for (std::size_t i = 0; i < row.cells.size(); ++i) out << (i ? ", " : "") << row.cells[i];
    return out << "], .. }";
}

std::ostream& operator<<(std::ostream& out, const Table& table) {
    return out << "Table { rect: " << table.rect() << ", rows: " << table.rows.size() << ", scroll: " << table.scroll
               << ", .. }";
}

}  // namespace skeinframe
