#pragma once
// The preset browser's menus and dialogs: name fields for renaming a folder or a preset,
// confirmations before deleting, the move menu, and the save-as dialog, which the editor view
// also opens outside the browser.
//
// Each holds its own handle of the browser's `Shared` cell. When it is done it leaves a notice,
// maybe a place to select, and the dirty mark there, and the browser rebuilds on its next update;
// what changes the current preset goes through the session, which the browser also watches.

#include <memory>
#include <optional>
#include <string>

#include "skeinframe/browser_rows.hpp"
#include "skeinframe/confirm.hpp"
#include "skeinframe/editor_state.hpp"
#include "skeinframe/list.hpp"
#include "skeinframe/preset_path.hpp"
#include "skeinframe/save_as.hpp"
#include "skeinframe/text_field.hpp"

namespace skeinframe::browser {

/// The folder's name field over its row, "Folder Name", the whole name selected. A name the store
/// refuses leaves the field open with the store's message in the status line; a rename follows
/// the session's current place and, with `select`, the browser's selection.
TextField folder_rename(const SharedCell& shared, const Rect& row, std::string folder, bool select);
/// "Delete “{}”?", "Delete “{}” and its preset?" or "Delete “{}” and its {} presets?"; confirming
/// removes the folder with its presets and forgets the current place when it was there.
dialog::Confirm folder_delete(const SharedCell& shared, const Rect& box, std::string folder);
/// The preset's name field over its row, "Preset Name"; a rename of the current preset renames
/// it in the session too.
TextField preset_rename(const SharedCell& shared, const Rect& row, PresetPath path, Place place);
/// "Delete “{}”?"; confirming removes the preset and forgets the current place when it was it.
dialog::Confirm preset_delete(const SharedCell& shared, const Rect& box, PresetPath path, Place place);
/// "Uncategorised" and the named folders, less the preset's own; choosing one moves the preset
/// there and the browser follows it. Placed at the anchor inside the editor's bounds.
List move_menu(Size bounds, const SharedCell& shared, Point anchor, PresetPath path, Place place);

/// The save-as dialog (280 × 130 over the anchor) for the current values: the current name or
/// "New Preset", the current user folder, else a folder the randomiser suggested, else the hint.
/// A name that exists asks "Replace “{}”?" first. None when the session has no store.
std::unique_ptr<dialog::SaveAs> save_as_dialog(EditorState& state, const Rect& anchor,
                                               std::optional<std::string> folder_hint);

}  // namespace skeinframe::browser
