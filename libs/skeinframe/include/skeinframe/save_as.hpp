#pragma once
// The save-as dialog: a preset name and a folder, handed to a save callback.

#include <optional>
#include <string>
#include <vector>

#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe/editor_state.hpp"  // complete for the callback type
#include "skeinframe/lettering.hpp"
#include "skeinframe/list.hpp"
#include "skeinframe/panel.hpp"
#include "skeinframe/text_field.hpp"
#include "skeinframe_base/cell.hpp"
#include "skeinframe_base/result.hpp"
#include "skeinframe_core/rect.hpp"

namespace skeinframe::dialog {

/// Saves under (name, folder: none for the top level, editor state): the dialog's answer, or the
/// text of why it failed, which the dialog then shows.
using SaveAction = std::move_only_function<Result<Reply>(std::string, std::optional<std::string>, EditorState&)>;

/// A modal dialog with a name field, a folder selector that opens a menu of the folders, Cancel
/// and Save. The name is asked of the host's text prompt where there is one. Editor thread only.
class SaveAs final : public Panel {
public:
    /// Rows the folder menu shows at most; more scroll.
    static constexpr std::size_t MENU_ROWS = 8;

    /// The name field holds `name`, all of it selected; the chosen folder starts as `folder`.
    /// (panel_w, panel_h) is the editor panel's logical size, which bounds the folder menu.
    static SaveAs make(const Rect& rect, std::string name, std::optional<std::string> folder,
                       std::vector<std::string> folders, float panel_w, float panel_h, SaveAction save);

    /// Calls the save callback with the name and the chosen folder; a failure is kept and shown
    /// (Handled, the dialog stays open), a reply is passed on.
    Reply save(EditorState& state);
    /// The folder menu as it opens now: "Uncategorised", then the folders, the chosen one selected
    /// and centred, as many rows as fit between the selector and the panel's edge.
    List folder_menu() const;

    Rect rect() const override { return rect_; }
    void draw(raster::Pixmap& pixmap, const raster::Transform& transform) const override;
    /// The pointing hand over a button, the arrow elsewhere.
    Cursor cursor(float x, float y) const override;
    Reply input(const RawEvent& event, EditorState& state) override;
    std::optional<Rect> opaque() const override;
    bool takes_text() const override { return !name_.prompted(); }
    /// Asks the text prompt for the name once by itself; its answer is saved at once.
    Reply poll(EditorState& state) override;

    const TextField& name_field() const { return name_; }
    std::optional<std::string> folder() const { return *folder_.borrow(); }
    const std::optional<std::string>& error() const { return error_; }
    /// Where the error is shown at a display scale: beside the buttons, or on the line above
    /// them across the dialog when it is too wide for that.
    Rect error_box(float scale) const;

    /// "SaveAs { name: \"Lead\", folder: \"Bass\", .. }" (folder: none for the top level).
    friend std::string debug_text(const SaveAs& dialog);

private:
    SaveAs(const Rect& rect, TextField name, std::optional<std::string> folder, std::vector<std::string> folders,
           float panel_w, float panel_h, SaveAction save);

    Rect selector() const { return {rect_.x + 62.0f, rect_.y + 38.0f, rect_.w - 72.0f, 20.0f}; }
    Reply press(const RawEvent& event, float px, float py, EditorState& state);

    std::optional<std::size_t> hot_;
    TextField name_;
    std::vector<std::string> folders_;
    std::optional<std::string> error_;
    Shared<std::optional<std::string>> folder_;  // also held by an open folder menu, which writes it
    SaveAction save_;
    Lettering lettering_;
    Rect rect_;
    float panel_w_;
    float panel_h_;
    bool asked_ = false;
};

}  // namespace skeinframe::dialog
