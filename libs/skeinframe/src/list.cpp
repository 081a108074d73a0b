/*
 * List is a scrollable list panel with one selection. Its rows have a fixed height `ROW` inside a
 * 1-unit border and a 3-unit top and bottom inset, with an optional scroll bar, glyph column and
 * dimmed rows. `scroll` is the logical offset of the view from the first row, and hit testing, the
 * thumb, visibility and drawing all derive from it. `input` routes raw events: a press selects a
 * row or works the bar, a release on the pressed row runs `action_`, a move hovers or drags the
 * thumb, the wheel scrolls by rows, and keys move the selection.
 */
#include "skeinframe/list.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform_raster/paint.hpp"
#include "rounded_box.hpp"
#include "skeinframe_base/fatal.hpp"
#include "skeinframe_base/number_text.hpp"
#include "skeinframe_base/numeric.hpp"
#include "skeinframe_text/text.hpp"

namespace skeinframe {

namespace {

constexpr float TEXT_SIZE = 11.0f;
constexpr float BAR_WIDTH = 5.0f;

}  // namespace

List::List(const Rect& rect, std::vector<std::string> texts, ListAction action)
    : items(std::move(texts)), lettering_(Lettering::shared()), action_(std::move(action)), rect_(rect) {}

List List::make(const Rect& rect, std::vector<std::string> items, ListAction action) {
    return List(rect, std::move(items), std::move(action));
}

// The builders act on rvalues, so they chain onto `make`, and each returns the moved list.
List List::with_glyph(GlyphPainter painter) && {
    glyph_ = std::move(painter);
    return std::move(*this);
}

List List::with_dimmed(std::vector<bool> flags) && {
    dimmed_ = std::move(flags);
    return std::move(*this);
}

// An index outside the items is ignored. Otherwise the row is centred in the view, with the offset
// clamped to between 0 and the non-negative `max_scroll`, so rows near either end sit as close to
// centre as the list allows.
List List::with_selected(std::size_t index) && {
    if (index < items.size()) {
        selected = index;
        const float centred = ROW * static_cast<float>(index) - (content_height() - ROW) / 2.0f;
        scroll = num::min_nan(num::max_nan(0.0f, max_scroll()), num::max_nan(0.0f, centred));
    }
    return std::move(*this);
}

// Counts the whole rows that fit after the 3-unit top and bottom insets, never fewer than 1. A
// height of 6 or less, or NaN, gives 1.
std::size_t List::rows_in(float height) {
    const float rows = std::floor((height - 6.0f) / ROW);
    return rows >= 1.0f ? num::saturate<std::size_t>(rows) : 1;
}

// Empty, negative or NaN sizes draw nothing.
void List::fill(raster::Pixmap& pixmap, const Rect& rect, ThemeColour colour, const raster::Transform& transform) {
    if (!(rect.w > 0.0f && rect.h > 0.0f)) return;
    pixmap.fill_rect(rect.x, rect.y, rect.w, rect.h, raster::Paint::colour(colour.colour()), transform);
}

// Negative when all items fit, so callers clamp it against 0 before use.
float List::max_scroll() const { return ROW * static_cast<float>(items.size()) - content_height(); }

// The thumb's height is the visible share of the track, at least 16 and at most the whole track.
// Its top moves over the remaining track in proportion to `scroll / max_scroll`, starting 5 below
// the list's top, and both ends are rounded to whole units.
List::Thumb List::thumb() const {
    const float th = track_height();
    const float height =
        num::min_nan(th, num::max_nan(16.0f, content_height() * th / (ROW * static_cast<float>(items.size()))));
    const float top = std::round(rect_.y + 5.0f + (th - height) * scroll / max_scroll());
    return {top, std::round(top + height)};
}

float List::clamp_scroll(float value) const {
    return num::clamp_keep_nan(value, 0.0f, num::max_nan(0.0f, max_scroll()));
}

// Hits exclude the 1-unit side borders, the 3-unit insets and, with a bar, the strip 9 units from
// the right edge. For example, with `scroll` 0, a point 2.5 rows below the inset lands on row 2.
// Rows past the items give none.
std::optional<std::size_t> List::row_at(float px, float py) const {
    const Rect& r = rect_;
    const bool inside = r.x + 1.0f <= px && px < r.x + r.w - 1.0f && r.y + 3.0f <= py && py < r.y + r.h - 3.0f;
    if (!inside || (has_bar() && px >= r.x + r.w - 9.0f)) return std::nullopt;
    const float row = std::floor((py - (r.y + 3.0f) + scroll) / ROW);
    if (!(row >= 0.0f) || row >= static_cast<float>(items.size())) return std::nullopt;
    return static_cast<std::size_t>(row);
}

// The row's band is clipped to the content area, and there is none when the row is scrolled fully
// out of view.
std::optional<Rect> List::visible_band(std::size_t row) const {
    const float top = rect_.y + 3.0f + ROW * static_cast<float>(row) - scroll;
    const float y0 = num::max_nan(top, rect_.y + 3.0f);
    const float y1 = num::min_nan(top + ROW, rect_.y + rect_.h - 3.0f);
    if (!(y1 > y0)) return std::nullopt;
    return Rect{rect_.x + 1.0f, y0, rect_.w - 2.0f, y1 - y0};
}

// Scrolls only as far as needed: up to the row's top if it lies above the view, or down so its
// bottom meets the view's bottom if it lies below.
void List::keep_visible(std::size_t row) {
    const float top = ROW * static_cast<float>(row);
    const float m = num::max_nan(0.0f, max_scroll());
    if (scroll > top) {
        scroll = num::min_nan(top, m);
    } else if (top + ROW > scroll + content_height()) {
        scroll = num::min_nan(m, num::max_nan(0.0f, top + ROW - content_height()));
    }
}

// The box is inset by half a physical pixel so the one-pixel outline falls inside the rect. Rows
// start at the first row touching the view and stop at the first one whose top reaches the bottom
// edge. Selection colour wins over hover colour.
void List::draw(raster::Pixmap& pixmap, const raster::Transform& transform) const {
    const Theme& theme = theme::active();
    const Rect& r = rect_;
    const float s = transform.sx;
    const Rect box = rounded_box::inset(r, 0.5f / s);
    rounded_box::fill(pixmap, box, theme.background, transform);

    const Face& face = *lettering_.face;
    const TextStyle normal{face, theme.text.colour(), TEXT_SIZE};
    const TextStyle dim{face, theme.dim_text.colour(), TEXT_SIZE};
    const LineMetrics line = face.line_metrics(TEXT_SIZE);
    const bool bar = has_bar();
    const float rw = bar ? r.w - 10.0f : r.w - 2.0f;
    const float top_edge = r.y + 3.0f, bottom_edge = r.y + r.h - 3.0f;
    const float text_x = glyph_ ? r.x + 33.0f : r.x + 9.0f;
    const ClipRect clip{r.x + 1.0f, top_edge, r.x + 1.0f + rw, bottom_edge};
    {
        const RefMut<Text> text = lettering_.text.borrow_mut();
        for (std::size_t i = static_cast<std::size_t>(num::max_nan(0.0f, std::floor(scroll / ROW))); i < items.size();
             ++i) {
            const float t = top_edge + ROW * static_cast<float>(i) - scroll;
            if (t >= bottom_edge) break;
            const float y0 = num::max_nan(top_edge, t), y1 = num::min_nan(bottom_edge, t + ROW);
            if (selected == i) {
                fill(pixmap, {r.x + 1.0f, y0, rw, y1 - y0}, theme.selection, transform);
            } else if (hovered_ == i) {
                fill(pixmap, {r.x + 1.0f, y0, rw, y1 - y0}, theme.hover, transform);
            }
            const bool dimmed = dimmed_row(i);
            // The glyph is drawn only when its 12-unit-high box fits wholly inside the visible
            // area, so partly scrolled rows show text but no glyph.
            if (glyph_ && t + 3.0f >= top_edge && t + 15.0f <= bottom_edge) {
                (*glyph_)(pixmap, Rect{r.x + 9.0f, t + 3.0f, 18.0f, 12.0f}, i, dimmed ? theme.dim_text : theme.text,
                          transform);
            }
            const float baseline = t + (ROW + line.ascent + line.descent) / 2.0f;
            text->draw_clipped(pixmap, items[i], dimmed ? dim : normal, transform, text_x, baseline, clip);
        }
    }

    if (bar) {
        const Thumb th = thumb();
        fill(pixmap, {bar_left(), r.y + 5.0f, BAR_WIDTH, track_height()}, theme.track, transform);
        fill(pixmap, {bar_left(), th.top, BAR_WIDTH, th.bottom - th.top}, theme.thumb, transform);
    }
    rounded_box::stroke(pixmap, box, theme.outline, 1.0f / s, transform);
}

Cursor List::cursor(float x, float y) const { return row_at(x, y) ? Cursor::PointingHand : Cursor::Arrow; }

std::optional<Rect> List::opaque() const { return rounded_box::inside_corners(rect_); }

// A press on the thumb starts a drag that remembers the pointer's y and the scroll offset. A press
// elsewhere in the bar strip pages by the view height less one row, toward the press. A press on a
// row selects it and remembers it for the release; any other press clears that memory.
Reply List::press(float px, float py) {
    const Rect& r = rect_;
    if (has_bar()) {
        const Thumb th = thumb();
        const float bx = bar_left();
        if (bx <= px && px < bx + BAR_WIDTH && th.top <= py && py < th.bottom) {
            dragging_ = Drag{py, scroll};
            return Reply::handled();
        }
        if (bx - 1.0f <= px && px < r.x + r.w && r.y + 3.0f <= py && py < r.y + r.h - 3.0f) {
            const float page = content_height() - ROW;
            scroll = clamp_scroll(py < th.top ? scroll - page : scroll + page);
            return Reply::handled();
        }
    }
    if (const auto row = row_at(px, py)) {
        pressed_ = row;
        selected = row;
        return Reply::handled();
    }
    pressed_.reset();
    return Reply::ignored();
}

// Only the visible bands of the old and new hovered rows are repainted.
Reply List::hover(float px, float py) {
    const std::optional<std::size_t> now = row_at(px, py);
    if (now == hovered_) return Reply::ignored();
    const std::optional<std::size_t> before = std::exchange(hovered_, now);
    std::vector<Rect> rects;
    for (const auto& row : {before, now}) {
        if (!row) continue;
        if (const auto band = visible_band(*row)) rects.push_back(*band);
    }
    return Reply::repaint(std::move(rects));
}

// Enter runs the action on the selection. The move keys start from the selection, and with no
// selection, every one of them selects row 0 except End, which selects the last row. A page is the
// number of whole rows visible, at least 1. For example, with 10 items, 8 selected and a page of
// 4, PageDown selects 9.
Reply List::key(const RawEvent& event, EditorState& state) {
    const auto& k = std::get<raw::Key>(event.kind);
    const std::size_t n = items.size();
    if (!k.pressed || n == 0) return Reply::ignored();
    if (k.key == Key::Enter) {
        if (!selected) return Reply::ignored();
        return action_(*selected, state);
    }
    const std::size_t page = static_cast<std::size_t>(num::max_nan(1.0f, std::floor(content_height() / ROW)));
    const std::size_t at = selected.value_or(0);
    std::size_t next = 0;
    if (k.key == Key::Home) {
        next = 0;
    } else if (k.key == Key::End) {
        next = n - 1;
    } else if (k.key == Key::ArrowUp) {
        next = selected ? (at == 0 ? 0 : at - 1) : 0;
    } else if (k.key == Key::ArrowDown) {
        next = selected ? std::min(at + 1, n - 1) : 0;
    } else if (k.key == Key::PageUp) {
        next = selected ? (at > page ? at - page : 0) : 0;
    } else if (k.key == Key::PageDown) {
        next = selected ? std::min(at + page, n - 1) : 0;
    } else {
        return Reply::ignored();
    }
    selected = next;
    keep_visible(next);
    return Reply::handled();
}

// A release ends a thumb drag, or runs the action when it lands on the row that was pressed. A
// drag maps the pointer's travel onto the scroll range: with `max_scroll` 200 and 100 units of
// free track, moving 10 scrolls by 20. Each wheel unit scrolls one row, and positive deltas scroll
// up.
Reply List::input(const RawEvent& event, EditorState& state) {
    return std::visit(
        [&](const auto& e) -> Reply {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, raw::Down>) {
                return press(e.position.x, e.position.y);
            } else if constexpr (std::is_same_v<E, raw::Up>) {
                if (dragging_) {
                    dragging_.reset();
                    return Reply::handled();
                }
                const std::optional<std::size_t> was = std::exchange(pressed_, std::nullopt);
                if (was && row_at(e.position.x, e.position.y) == was) return action_(*was, state);
                return Reply::ignored();
            } else if constexpr (std::is_same_v<E, raw::Move>) {
                if (!dragging_) return hover(e.position.x, e.position.y);
                if (!has_bar()) fatal("dragging implies a bar");
                const Thumb th = thumb();
                const float travel = track_height() - (th.bottom - th.top);
                const float m = num::max_nan(0.0f, max_scroll());
                const float moved = (e.position.y - dragging_->grab_y) * m / num::max_nan(1.0f, travel);
                if (std::isfinite(moved)) scroll = clamp_scroll(dragging_->grab_scroll + moved);
                return Reply::handled();
            } else if constexpr (std::is_same_v<E, raw::Wheel>) {
                const float next = clamp_scroll(scroll - e.delta.y * ROW);
                if (!std::isfinite(next) || next == scroll) return Reply::ignored();
                scroll = next;
                return Reply::handled();
            } else if constexpr (std::is_same_v<E, raw::Key>) {
                return key(event, state);
            } else {
                return Reply::ignored();
            }
        },
        event.kind);
}

// Produces a debug summary with the rect, item count, shortest scroll text and selection, or
// "none" when nothing is selected.
std::string debug_text(const List& list) {
    std::ostringstream out;
    out << "List { rect: " << list.rect_ << ", items: " << list.items.size()
        << ", scroll: " << text::shortest(list.scroll) << ", selected: ";
    if (list.selected) {
        out << *list.selected;
    } else {
        out << "none";
    }
    out << ", .. }";
    return out.str();
}

}  // namespace skeinframe
