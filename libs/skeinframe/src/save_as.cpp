/*
 * A save-as dialog with a name field, a folder selector and Cancel and Save buttons. The chosen
 * folder lives in a shared cell: the folder menu's list writes into it, and drawing and saving
 * read from it. Clicks, Enter and a prompt answered through poll all end in save, which passes the
 * name and folder to the caller's SaveAction. A failed save keeps the dialog open and shows the
 * error.
 */
#include "skeinframe/save_as.hpp"

#include <algorithm>
#include <memory>
#include <sstream>
#include <type_traits>
#include <utility>
#include <variant>

#include "rounded_box.hpp"
#include "skeinframe/dialog.hpp"
#include "skeinframe/preset_names.hpp"
#include "skeinframe/theme.hpp"

namespace skeinframe::dialog {

// The folder is wrapped in a Shared cell here so that menus built later by folder_menu hold the
// same cell.
SaveAs::SaveAs(const Rect& rect, TextField name, std::optional<std::string> folder, std::vector<std::string> folders,
               float panel_w, float panel_h, SaveAction save)
    : name_(std::move(name)),
      folders_(std::move(folders)),
      folder_(Shared<std::optional<std::string>>::make(std::move(folder))),
      save_(std::move(save)),
      lettering_(Lettering::shared()),
      rect_(rect),
      panel_w_(panel_w),
      panel_h_(panel_h) {}

SaveAs SaveAs::make(const Rect& rect, std::string name, std::optional<std::string> folder,
                    std::vector<std::string> folders, float panel_w, float panel_h, SaveAction save) {
    // The field's own submit is never called: the dialog takes Enter itself.
    TextField field = TextField::make(Rect{rect.x + 62.0f, rect.y + 10.0f, rect.w - 72.0f, 20.0f}, std::move(name),
                                      [](std::string, EditorState&) { return Reply::ignored(); })
                          .with_title("Save Preset As");
    return SaveAs(rect, std::move(field), std::move(folder), std::move(folders), panel_w, panel_h, std::move(save));
}

// On failure the dialog stays open with the error message shown. On success the action's own reply
// is returned as it is.
Reply SaveAs::save(EditorState& state) {
    std::optional<std::string> folder = *folder_.borrow();
    Result<Reply> saved = save_(name_.text(), std::move(folder), state);
    if (!saved) {
        error_ = std::move(saved).error().message;
        return Reply::handled();
    }
    return std::move(saved).value();
}

List SaveAs::folder_menu() const {
    // Row 0 stands for the root, so row i maps to folders_[i - 1].
    std::vector<std::string> rows{std::string(ROOT_FOLDER_LABEL)};
    rows.insert(rows.end(), folders_.begin(), folders_.end());
    std::size_t chosen = 0;
    if (const std::optional<std::string> current = *folder_.borrow()) {
        const auto at = std::find(folders_.begin(), folders_.end(), *current);
        // A current folder that isn't in the list leaves the root row selected.
        if (at != folders_.end()) chosen = 1 + static_cast<std::size_t>(at - folders_.begin());
    }

    // Just below the selector when all wanted rows fit there, else just above it when they fit
    // there; otherwise on the side with room for more rows, showing only those (the rest scroll),
    // so the menu neither covers the selector nor leaves the panel.
    const Rect& r = rect_;
    const std::size_t wanted = std::min(rows.size(), MENU_ROWS);
    const float below_top = r.y + 59.0f, above_bottom = r.y + 37.0f;
    const std::size_t fit_below = std::min(wanted, List::rows_in(panel_h_ - 2.0f - below_top));
    const std::size_t fit_above = std::min(wanted, List::rows_in(above_bottom - 2.0f));
    // If 8 rows are wanted, 3 fit below and 5 above, neither side fits all of them. The menu opens
    // above, since 5 > 3, and shows 5 rows.
    const bool below = fit_below == wanted || (fit_above != wanted && fit_below >= fit_above);
    const std::size_t shown = below ? fit_below : fit_above;
    const float height = List::ROW * static_cast<float>(shown) + 6.0f;
    // An upward menu is kept at least 2 units from the panel's top.
    const float top = below ? below_top : std::max(2.0f, above_bottom - height);

    std::vector<std::string> names = folders_;
    // The action captures its own copy of the folder names and a handle to the shared cell. The
    // list panel can then store the choice where the dialog reads it, and closes once it has done
    // so.
    ListAction choose = [cell = folder_, names = std::move(names)](std::size_t row, EditorState&) {
        *cell.borrow_mut() = row == 0 ? std::nullopt : std::optional<std::string>(names[row - 1]);
        return Reply::close();
    };
    return List::make(Rect{r.x + 62.0f, top, r.w - 72.0f, height}, std::move(rows), std::move(choose))
        .with_selected(chosen);
}

void SaveAs::draw(raster::Pixmap& pixmap, const raster::Transform& transform) const {
    const Theme& theme = theme::active();
    const Rect& r = rect_;
    const float s = transform.sx;
    const Face& face = *lettering_.face;
    const Shared<Text>& text = lettering_.text;
    fill_rounded(pixmap, r, theme.background, transform);
    outline_in(pixmap, r, theme.outline, transform, 1.0f / s);

    label(face, text, pixmap, "Name", r.x + 10.0f, Rect{r.x + 10.0f, r.y + 10.0f, 52.0f, 20.0f}, theme.dim_text,
          transform);
    name_.draw(pixmap, transform);

    label(face, text, pixmap, "Folder", r.x + 10.0f, Rect{r.x + 10.0f, r.y + 38.0f, 52.0f, 20.0f}, theme.dim_text,
          transform);
    const Rect sel = selector();
    outline_in(pixmap, sel, theme.outline, transform, 1.0f / s);
    const std::optional<std::string> chosen = *folder_.borrow();
    label(face, text, pixmap, chosen ? std::string_view(*chosen) : ROOT_FOLDER_LABEL, r.x + 68.0f, sel, theme.text,
          transform);
    chevron(pixmap, theme.dim_text, transform, r.x + r.w - 20.0f, r.y + 48.0f, 3.0f);

    if (error_) label(face, text, pixmap, *error_, r.x + 10.0f, error_box(s), theme.text, transform);
    button(face, text, pixmap, "Cancel", button_box(r, 0), hot_ == 0u, false, transform);
    button(face, text, pixmap, "Save", button_box(r, 1), hot_ == 1u, true, transform);
}

Rect SaveAs::error_box(float scale) const {
    const Rect& r = rect_;
    const Rect beside{r.x + 10.0f, r.y + r.h - 32.0f, r.w - 174.0f, 22.0f};
    // A message goes beside the buttons when there is no error or when it fits that width;
    // otherwise the wider box above the buttons is used.
    if (!error_ || lettering_.text.borrow_mut()->width(*lettering_.face, *error_, TEXT_SIZE, scale) <= beside.w)
        return beside;
    // Store and system messages are often longer than the room beside the buttons of a small
    // dialog; such a message gets the dialog's width on the line above the buttons, so it is read
    // whole rather than cut.
    return Rect{r.x + 10.0f, r.y + r.h - 58.0f, r.w - 20.0f, 22.0f};
}

Cursor SaveAs::cursor(float x, float y) const { return button_at(rect_, x, y) ? Cursor::PointingHand : Cursor::Arrow; }

// Only the box inset past its corners counts as opaque. A box 6 units or less across or high gives
// none.
std::optional<Rect> SaveAs::opaque() const { return rounded_box::inside_corners(rect_); }

Reply SaveAs::press(const RawEvent& event, float px, float py, EditorState& state) {
    const Rect& r = rect_;
    const bool in_columns = r.x + 62.0f <= px && px < r.x + r.w - 10.0f;
    if (in_columns && r.y + 10.0f <= py && py < r.y + 30.0f) {
        // While the name field has no prompt, the click goes to the field. Otherwise the dialog
        // calls ask and treats the click as handled.
        if (!name_.prompted()) return name_.input(event, state);
        (void)name_.ask(state);
        return Reply::handled();
    }
    if (in_columns && r.y + 38.0f <= py && py < r.y + 58.0f) return Reply::open(std::make_unique<List>(folder_menu()));
    // Button 0 is Cancel and closes the dialog; the other button saves.
    if (const std::optional<std::size_t> b = button_at(r, px, py)) return *b == 0 ? Reply::close() : save(state);
    return Reply::handled();
}

Reply SaveAs::input(const RawEvent& event, EditorState& state) {
    return std::visit(
        [&](const auto& e) -> Reply {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, raw::Down>) {
                return press(event, e.position.x, e.position.y, state);
            } else if constexpr (std::is_same_v<E, raw::Move>) {
                Reply field = name_.input(event, state);
                // A move both updates the hovered button and reaches the name field. The hover
                // reply comes first and is merged with the field's reply.
                return track_hot(hot_, rect_, e.position).and_then(std::move(field));
            } else if constexpr (std::is_same_v<E, raw::Up>) {
                return name_.input(event, state);
            } else if constexpr (std::is_same_v<E, raw::Key>) {
                // Only an Enter press saves. An Enter release and every other key go to the name
                // field.
                if (e.key == Key::Enter && e.pressed) return save(state);
                return name_.input(event, state);
            } else {
                return Reply::ignored();
            }
        },
        event.kind);
}

Reply SaveAs::poll(EditorState& state) {
    if (!asked_) {
        // poll keeps calling ask until it succeeds, then stops asking.
        if (!name_.ask(state)) return Reply::ignored();
        asked_ = true;
    }
    const std::optional<PromptAnswer> answer = name_.answered();
    // No answer yet, or an answer that tests false, leaves the dialog as it is. Only a true answer
    // saves.
    if (!answer || !*answer) return Reply::ignored();
    return save(state);
}

std::string debug_text(const SaveAs& dialog) {
    std::ostringstream out;
    out << "SaveAs { name: \"" << dialog.name_.text() << "\", folder: ";
    // The folder is printed in quotes, or as none for the root.
    if (const std::optional<std::string> f = dialog.folder()) {
        out << '"' << *f << '"';
    } else {
        out << "none";
    }
    out << ", .. }";
    return out.str();
}

}  // namespace skeinframe::dialog
