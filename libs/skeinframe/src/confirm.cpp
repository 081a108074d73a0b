/*
 * A modal confirmation box with a message, a Cancel button at index 0 and an action button at
 * index 1. draw paints the box, the message and both buttons, lighting the one in hot_. input
 * sends clicks through button_at: Cancel closes the box, and the action button or Enter runs the
 * stored action on the editor state and returns its reply. Pointer moves update hot_ through
 * track_hot, which also names the boxes to repaint.
 */
#include "skeinframe/confirm.hpp"

#include <sstream>
#include <type_traits>
#include <utility>
#include <variant>

#include "rounded_box.hpp"
#include "skeinframe/dialog.hpp"
#include "skeinframe/theme.hpp"

namespace skeinframe::dialog {

Confirm::Confirm(const Rect& rect, std::string message, std::string action_label, ConfirmAction action)
    : message_(std::move(message)),
      action_label_(std::move(action_label)),
      action_(std::move(action)),
      lettering_(Lettering::shared()),
      rect_(rect) {}

Confirm Confirm::make(const Rect& rect, std::string message, std::string action_label, ConfirmAction action) {
    return Confirm(rect, std::move(message), std::move(action_label), std::move(action));
}

void Confirm::draw(raster::Pixmap& pixmap, const raster::Transform& transform) const {
    const Theme& theme = theme::active();
    const Rect& r = rect_;
    const Face& face = *lettering_.face;
    // Later paints cover earlier ones, so the fill must come before the outline, text and buttons.
    fill_rounded(pixmap, r, theme.background, transform);
    outline_in(pixmap, r, theme.outline, transform, 1.0f / transform.sx);
    // The message is clipped to one 18-unit line inset 10 units, so a long message is cut off, not
    // wrapped.
    label(face, lettering_.text, pixmap, message_, r.x + 10.0f, Rect{r.x + 10.0f, r.y + 10.0f, r.w - 20.0f, 18.0f},
          theme.text, transform);
    button(face, lettering_.text, pixmap, "Cancel", button_box(r, 0), hot_ == 0u, false, transform);
    button(face, lettering_.text, pixmap, action_label_, button_box(r, 1), hot_ == 1u, true, transform);
}

// Only the two buttons show a pointing hand.
Cursor Confirm::cursor(float x, float y) const { return button_at(rect_, x, y) ? Cursor::PointingHand : Cursor::Arrow; }

std::optional<Rect> Confirm::opaque() const { return rounded_box::inside_corners(rect_); }

Reply Confirm::input(const RawEvent& event, EditorState& state) {
    return std::visit(
        [&](const auto& e) -> Reply {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, raw::Down>) {
                const std::optional<std::size_t> b = button_at(rect_, e.position.x, e.position.y);
                // A click outside both buttons returns handled rather than ignored.
                if (!b) return Reply::handled();
                return *b == 0 ? Reply::close() : action_(state);
            } else if constexpr (std::is_same_v<E, raw::Move>) {
                return track_hot(hot_, rect_, e.position);
            } else if constexpr (std::is_same_v<E, raw::Key>) {
                // Only the press runs the action, so a release does not run it again; every other
                // key, Escape included, is ignored.
                if (e.key == Key::Enter && e.pressed) return action_(state);
                return Reply::ignored();
            } else {
                return Reply::ignored();
            }
        },
        event.kind);
}

std::string debug_text(const Confirm& dialog) {
    std::ostringstream out;
    // Only the message is printed; the other fields are elided as "..".
    out << "Confirm { message: \"" << dialog.message_ << "\", .. }";
    return out.str();
}

}  // namespace skeinframe::dialog
