/*
 * A single-line text field whose caret_ and anchor_ are grapheme indices into bounds_, the byte
 * offsets of grapheme boundaries in text_. Each edit rebuilds bounds_ from the new text, through
 * reset_text() or put(), and never lets an edit grow the text past LIMIT graphemes. Drawing
 * scrolls horizontally by scroll_, which keep_caret_visible() adjusts after moves and edits. When
 * the session offers a prompt service, poll() asks it for the text instead, and an answer replaces
 * text_ and is submitted.
 */
#include "skeinframe/text_field.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <type_traits>
#include <variant>

#include <unicode/utf8.h>

#include "platform_raster/paint.hpp"
#include "rounded_box.hpp"
#include "skeinframe/clipboard.hpp"
#include "skeinframe/graphemes.hpp"
#include "skeinframe/theme.hpp"
#include "skeinframe_base/number_text.hpp"
#include "skeinframe_base/numeric.hpp"
#include "skeinframe_base/utf8.hpp"
#include "skeinframe_text/text.hpp"

namespace skeinframe {

namespace {

constexpr float TEXT_SIZE = 11.0f;

// C0 controls, DEL and the C1 range count as control characters.
bool is_control(char32_t c) { return c < 32 || (c >= 127 && c < 160); }

// Encodes c as one to U8_MAX_LENGTH bytes of UTF-8 in a stack buffer and appends them.
void append_utf8(std::string& out, char32_t c) {
    char bytes[U8_MAX_LENGTH];
    std::size_t n = 0;
    U8_APPEND_UNSAFE(bytes, n, static_cast<UChar32>(c));
    out.append(bytes, n);
}

}  // namespace

// The caret ends up at the end and the anchor at 0, so the whole initial text starts selected and
// typing replaces it.
TextField::TextField(const Rect& rect, std::string text, SubmitAction submit)
    : lettering_(Lettering::shared()), submit_(std::move(submit)), rect_(rect) {
    reset_text(std::move(text));
    caret_ = count();
    anchor_ = 0;
}

TextField TextField::make(const Rect& rect, std::string text, SubmitAction submit) {
    return TextField(rect, std::move(text), std::move(submit));
}

TextField TextField::with_title(std::string title) && {
    title_ = std::move(title);
    return std::move(*this);
}

// bounds_ must follow every change to text_, since caret and anchor index into it.
void TextField::reset_text(std::string text) {
    text_ = std::move(text);
    bounds_ = graphemes::boundaries(text_);
}

// lower_bound returns the first boundary at or after byte, so a byte inside a grapheme maps to the
// boundary after it. With bounds {0, 1, 3, 4}, byte 2 gives 2.
std::size_t TextField::index_at(std::size_t byte) const {
    return static_cast<std::size_t>(std::lower_bound(bounds_.begin(), bounds_.end(), byte) - bounds_.begin());
}

std::size_t TextField::len(std::string_view text) { return graphemes::count(text); }

std::pair<std::size_t, std::size_t> TextField::selection() const {
    return {std::min(caret_, anchor_), std::max(caret_, anchor_)};
}

// Text beyond LIMIT graphemes is cut at the boundary with index LIMIT. All of the kept text ends
// up selected, and the scroll returns to the start.
void TextField::set_text(std::string_view text) {
    const std::vector<std::size_t> b = graphemes::boundaries(text);
    const std::size_t keep = std::min(b.size() - 1, LIMIT);
    reset_text(std::string(text.substr(0, b[keep])));
    caret_ = count();
    anchor_ = 0;
    scroll_ = 0;
}

// Erases the bytes between the two grapheme boundaries and rebuilds bounds_.
void TextField::remove(std::size_t from, std::size_t to) {
    const std::size_t start = bounds_[from];
    std::string next = text_;
    next.erase(start, bounds_[to] - start);
    reset_text(std::move(next));
    // Characters on both sides of the cut may have joined; the caret goes after such a join.
    caret_ = anchor_ = index_at(start);
}

bool TextField::delete_selection() {
    const auto [from, to] = selection();
    if (from == to) return false;
    remove(from, to);
    return true;
}

// A piece is refused only when the new count is over LIMIT and also larger than before. A piece
// that merges into a neighbour can therefore still go in at the limit. The caret lands after the
// inserted bytes.
bool TextField::put(std::string_view piece) {
    const std::size_t before = count();
    const std::size_t at = bounds_[caret_];
    std::string next = text_;
    next.insert(at, piece);
    std::vector<std::size_t> b = graphemes::boundaries(next);
    // A character may also join the one before or after it, so the count is taken afresh.
    if (b.size() - 1 > LIMIT && b.size() - 1 > before) return false;
    text_ = std::move(next);
    bounds_ = std::move(b);
    caret_ = anchor_ = index_at(at + piece.size());
    return true;
}

void TextField::insert(char32_t c) {
    if (is_control(c)) return;
    // With a selection there is no early refusal, because deleting the selection may free room.
    if (caret_ == anchor_ && count() >= LIMIT) return;
    // A refused character leaves the selection in place, as a full field leaves its text.
    const std::string text_before = text_;
    const std::size_t caret_before = caret_, anchor_before = anchor_;
    delete_selection();
    std::string piece;
    append_utf8(piece, c);
    if (!put(piece)) {
        reset_text(text_before);
        caret_ = caret_before;
        anchor_ = anchor_before;
    }
}

// Trims the text, turns control characters into spaces, then inserts grapheme by grapheme until
// the field is full or a piece is refused. Text past that point is dropped.
void TextField::paste(std::string_view pasted) {
    delete_selection();
    // Clipboard bytes come from other programs: ill-formed sequences become U+FFFD first.
    const std::string repaired = utf8_lossy(pasted);
    std::string clean;
    utf8::for_each(text::trim_unicode(repaired), utf8::Broken::EachByte,
                   [&](char32_t c) { append_utf8(clean, is_control(c) ? U' ' : c); });
    const std::vector<std::size_t> pieces = graphemes::boundaries(clean);
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        if (count() >= LIMIT) break;
        if (!put(std::string_view(clean).substr(pieces[i], pieces[i + 1] - pieces[i]))) break;
    }
    keep_caret_visible();
}

// The width of the text up to the boundary with this index, measured at scale_. Indices past the
// end clamp to the end.
float TextField::x_of(std::size_t index) const {
    const std::size_t end = bounds_[std::min(index, count())];
    return lettering_.text.borrow_mut()->width(*lettering_.face, std::string_view(text_).substr(0, end), TEXT_SIZE,
                                               scale_);
}

// Scans every boundary and picks the one whose x is nearest the pointer, keeping the earlier
// boundary on a tie. Each step measures a prefix, so the cost grows with the text length.
std::size_t TextField::index_under(float x) const {
    const float target = x - (rect_.x + 6.0f) + scroll_;
    std::size_t best = 0;
    float best_distance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i <= count(); ++i) {
        const float d = std::fabs(x_of(i) - target);
        if (d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

// The visible width is the field width minus the 6 of padding on each side. The final clamp keeps
// scroll between 0 and the text width minus the visible width, so no blank space shows past the
// end. Example: visible 88, text 150 wide, caret at 120, scroll 0; the scroll becomes 32.
void TextField::keep_caret_visible() const {
    const float c = x_of(caret_);
    const float v = rect_.w - 12.0f;
    if (scroll_ > c) {
        scroll_ = c;
    } else if (c > scroll_ + v) {
        scroll_ = c - v;
    }
    scroll_ = num::max_nan(0.0f, num::min_nan(scroll_, num::max_nan(0.0f, x_of(count()) - v)));
}

// Returns false when the session has no prompt service. Otherwise it opens one prompt and keeps it
// in prompt_ until it is answered, so repeated polls do not open more.
bool TextField::ask(EditorState& state) {
    const std::optional<Shared<TextPrompt>>& service = state.session().prompt;
    if (!service) return false;
    prompted_ = true;
    if (!prompt_) prompt_ = service->borrow_mut()->prompt(title_, text_);
    return true;
}

// An empty outer result means no answer has arrived yet. Once one arrives, prompt_ is cleared, and
// text_ is replaced only when the inner value holds text.
std::optional<PromptAnswer> TextField::answered() {
    if (!prompt_) return std::nullopt;
    std::optional<PromptAnswer> answer = prompt_->answer();
    if (!answer) return std::nullopt;
    prompt_.reset();
    if (*answer) set_text(**answer);
    return answer;
}

// An answer without text closes the field. An answer with text is submitted, and only a structural
// reply from the submit action is passed on; anything else becomes handled.
Reply TextField::poll(EditorState& state) {
    if (!ask(state)) return Reply::ignored();
    const std::optional<PromptAnswer> answer = answered();
    if (!answer) return Reply::ignored();
    if (!*answer) return Reply::close();
    Reply reply = submit_(text_, state);
    if (reply.structural()) return reply;
    return Reply::handled();
}

Reply TextField::key(const raw::Key& k, EditorState& state) {
    if (!k.pressed) return Reply::ignored();
    const bool command = k.modifiers.ctrl || k.modifiers.shortcut;
    const bool shift = k.modifiers.shift;
    if (const std::optional<char32_t> c = k.key.as_char()) {
        // Select-all takes the shortcut modifier only, while paste accepts ctrl or the shortcut.
        // Other command chords are ignored rather than typed.
        if ((*c == U'a' || *c == U'A') && k.modifiers.shortcut) {
            anchor_ = 0;
            caret_ = count();
        } else if ((*c == U'v' || *c == U'V') && command) {
            const std::optional<Shared<Clipboard>>& clipboard = state.clipboard();
            if (!clipboard) return Reply::ignored();
            // A clipboard that is absent, already borrowed, or without text leaves the field
            // unchanged.
            const auto board = clipboard->try_borrow_mut();
            if (!board) return Reply::ignored();
            const std::optional<std::string> pasted = (*board)->text();
            if (!pasted) return Reply::ignored();
            paste(*pasted);
        } else if (command) {
            return Reply::ignored();
        } else {
            insert(*c);
        }
    } else if (k.key == Key::Enter) {
        // Enter returns the submit reply directly and skips keep_caret_visible().
        return submit_(text_, state);
    } else if (k.key == Key::Backspace) {
        if (!delete_selection() && caret_ > 0) remove(caret_ - 1, caret_);
    } else if (k.key == Key::Delete) {
        if (!delete_selection() && caret_ < count()) remove(caret_, caret_ + 1);
    } else if (k.key == Key::Home || k.key == Key::ArrowUp) {
        caret_ = 0;
        if (!shift) anchor_ = caret_;
    } else if (k.key == Key::End || k.key == Key::ArrowDown) {
        caret_ = count();
        if (!shift) anchor_ = caret_;
    } else if (k.key == Key::ArrowLeft || k.key == Key::ArrowRight) {
        const bool left = k.key == Key::ArrowLeft;
        // With shift, or with no selection, the caret moves one grapheme within the text.
        // Otherwise the selection collapses to its left or right edge.
        if (shift || caret_ == anchor_) {
            caret_ = left ? (caret_ > 0 ? caret_ - 1 : 0) : std::min(caret_ + 1, count());
            if (!shift) anchor_ = caret_;
        } else {
            const auto [from, to] = selection();
            caret_ = anchor_ = left ? from : to;
        }
    } else {
        return Reply::ignored();
    }
    keep_caret_visible();
    return Reply::handled();
}

// A press places the caret at the nearest boundary and, without shift, drops the anchor there too,
// so shift-press extends the selection. Moves extend it only while the button is held.
Reply TextField::input(const RawEvent& event, EditorState& state) {
    return std::visit(
        [&](const auto& e) -> Reply {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, raw::Down>) {
                caret_ = index_under(e.position.x);
                if (!e.modifiers.shift) anchor_ = caret_;
                dragging_ = true;
                keep_caret_visible();
                return Reply::handled();
            } else if constexpr (std::is_same_v<E, raw::Move>) {
                if (!dragging_) return Reply::ignored();
                caret_ = index_under(e.position.x);
                keep_caret_visible();
                return Reply::repaint({rect_});
            } else if constexpr (std::is_same_v<E, raw::Up>) {
                dragging_ = false;
                return Reply::ignored();
            } else if constexpr (std::is_same_v<E, raw::Key>) {
                return key(e, state);
            } else {
                return Reply::ignored();
            }
        },
        event.kind);
}

// Widths depend on the scale, so a new scale triggers a scroll recomputation before drawing. Text
// is vertically centred on ascent − descent. The selection is clipped to 5 inside each edge, and
// the caret is snapped to a device pixel and drawn only within those edges.
void TextField::draw(raster::Pixmap& pixmap, const raster::Transform& transform) const {
    const float s = transform.sx;
    if (std::fabs(s - scale_) > std::numeric_limits<float>::epsilon()) {
        scale_ = s;
        keep_caret_visible();
    }
    const Theme& theme = theme::active();
    const Rect& r = rect_;
    const Rect box = rounded_box::inset(r, 0.5f / s);
    rounded_box::fill(pixmap, box, theme.background, transform);

    const LineMetrics line = lettering_.face->line_metrics(TEXT_SIZE);
    const float height = line.ascent - line.descent;
    const float top = r.y + r.h / 2.0f - height / 2.0f;
    const float pen = r.x + 6.0f - scroll_;
    const float left = r.x + 5.0f, right = r.x + r.w - 5.0f;

    const auto [from, to] = selection();
    if (from != to) {
        const float x0 = num::max_nan(left, pen + x_of(from));
        const float x1 = num::min_nan(right, pen + x_of(to));
        if (x1 > x0) {
            pixmap.fill_rect(x0, top, x1 - x0, height, raster::Paint::colour(theme.selection.colour()), transform);
        }
    }
    const float caret_x = std::round((pen + x_of(caret_)) * s) / s;
    const TextStyle style{*lettering_.face, theme.text.colour(), TEXT_SIZE};
    lettering_.text.borrow_mut()->draw_clipped(pixmap, text_, style, transform, pen, top + line.ascent,
                                               ClipRect{left, r.y, right, r.y + r.h});
    if (left <= caret_x && caret_x <= right) {
        pixmap.fill_rect(caret_x, top, 1.0f / s, height, raster::Paint::colour(theme.text.colour()), transform);
    }
    rounded_box::stroke(pixmap, box, theme.outline, 1.0f / s, transform);
}

// Formats the text, caret and anchor for debugging.
std::string debug_text(const TextField& field) {
    std::ostringstream out;
    out << "TextField { text: \"" << field.text_ << "\", caret: " << field.caret_ << ", anchor: " << field.anchor_
        << ", .. }";
    return out.str();
}

}  // namespace skeinframe
