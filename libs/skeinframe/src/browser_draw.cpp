// How the preset browser draws itself: its box, the search field and close button, the two
// columns with the hovered row's "more" mark, the status line, the footer buttons, and a drag's
// target outline and ghost.

#include "skeinframe/browser.hpp"
#include "skeinframe/dialog.hpp"

namespace skeinframe::browser {

namespace {

// Outline colour for the place row a dragged preset would drop onto, drawn DROP_TARGET_WIDTH
// logical units thick.
constexpr ThemeColour DROP_TARGET{0xE2, 0x26, 0x2E, 0xFF};
constexpr float DROP_TARGET_WIDTH = 2.0f;  // logical

}  // namespace

void PresetBrowser::draw_text(std::string_view text, float x, const Rect& box, ThemeColour colour,
                              raster::Pixmap& pixmap, const raster::Transform& transform) const {
    dialog::label(*lettering_.face, lettering_.text, pixmap, text, x, box, colour, transform);
}

void PresetBrowser::draw(raster::Pixmap& pixmap, const raster::Transform& transform) const {
    const Theme& theme = theme::active();
    const Geometry g = geometry();
    // One device pixel in logical units, so outlines stay one pixel thick at any scale; for
    // example, sx 2 gives 0.5.
    const float hairline = 1.0f / transform.sx;

    dialog::fill_rounded(pixmap, rect_, theme.background, transform);

    search_.draw(pixmap, transform);
    // The placeholder shows only while the field is empty.
    if (search_.text().empty()) {
        const Rect field = g.search();
        draw_text("Search", field.x + 8, field, theme.dim_text, pixmap, transform);
    }
    theme::draw_close(pixmap, g.close_glyph(), close_hot_, transform);

    place_list_.draw(pixmap, transform);
    preset_list_.draw(pixmap, transform);
    // During a drag the "more" dots are hidden, matching the repaint in move that clears them when
    // a drag begins.
    if (!drag_) {
        if (hovered_entry_ && is_user_entry(*hovered_entry_)) {
            const Point c = more_centre(preset_row(*hovered_entry_));
            dialog::dots(pixmap, theme.text, transform, c.x, c.y);
        }
        // The hover index is checked against rows_ before it is used, in case rows_ changed after
        // the hover was recorded.
        if (hovered_place_ && *hovered_place_ < rows_.size() && rows_[*hovered_place_].is_user_folder()) {
            const Point c = more_centre(place_row(*hovered_place_));
            dialog::dots(pixmap, theme.text, transform, c.x, c.y);
        }
    }

    draw_footer(pixmap, transform);
    // Drag marks are drawn after the footer so the ghost lies on top, and the outer outline comes
    // last to frame everything.
    if (drag_) draw_drag(*drag_, pixmap, transform);
    dialog::outline_in(pixmap, rect_, theme.outline, transform, hairline);
}

void PresetBrowser::draw_footer(raster::Pixmap& pixmap, const raster::Transform& transform) const {
    const Theme& theme = theme::active();
    const std::vector<std::string> labels = footer_labels();
    const std::vector<Rect> buttons = footer_buttons();

    // A notice takes priority over the store's own problem; with neither, the status line stays
    // blank.
    std::optional<std::string> status = shared_.borrow()->notice;
    if (!status) status = shared_.borrow()->store->problem();
    // The status line ends left of the first button, so buttons must not be empty whenever a
    // status is drawn.
    if (status) draw_text(*status, rect_.x + 7, geometry().status(buttons.front().x), theme.text, pixmap, transform);

    // Labels and buttons are paired by index, so footer_buttons must give at least as many rects
    // as there are labels.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        dialog::button(*lettering_.face, lettering_.text, pixmap, labels[i], buttons[i], hovered_button_ == i, false,
                       transform);
    }
}

void PresetBrowser::draw_drag(const Held& drag, raster::Pixmap& pixmap, const raster::Transform& transform) const {
    const Theme& theme = theme::active();
    if (const auto target = drop_target(drag)) {
        dialog::outline_in(pixmap, place_row(target->first), DROP_TARGET, transform, DROP_TARGET_WIDTH);
    }
    // When ghost_rect gives nothing, only the drop outline is drawn.
    if (const auto ghost = ghost_rect(drag, transform.sx)) {
        dialog::fill_rounded(pixmap, *ghost, theme.background, transform);
        dialog::outline_in(pixmap, *ghost, theme.outline, transform, 1.0f / transform.sx);
        draw_text(drag.entry.name, ghost->x + 6, *ghost, theme.text, pixmap, transform);
    }
}

}  // namespace skeinframe::browser
