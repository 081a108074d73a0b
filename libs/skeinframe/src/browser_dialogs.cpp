/*
 * Builds the pop-up menus, name fields, confirm dialogs and the Save As dialog that the preset
 * browser opens over its rows and footer. Each builder copies the rects, paths and a SharedCell
 * handle it needs when it is built, then returns a widget whose callback runs later against the
 * store and the EditorState. Callbacks report back through Shared::done, with a notice and
 * optionally a place to select, and answer with close, handled or replace. Menus chain: a row
 * menu's item replaces the menu with a rename field, a move menu or a confirmation. A store
 * failure becomes the notice, and a name field stays open after one.
 */
#include "skeinframe/browser_dialogs.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "in_quotes.hpp"
#include "skeinframe/browser.hpp"
#include "skeinframe/dialog.hpp"
#include "skeinframe/preset_io.hpp"
#include "skeinframe/preset_library.hpp"
#include "skeinframe/preset_names.hpp"
#include "skeinframe_base/fatal.hpp"
#include "skeinframe_base/number_text.hpp"

namespace skeinframe::browser {

namespace {

// menu_at uses these heights to decide whether a menu fits below its anchor or must open above it.
constexpr float PRESET_MENU_HEIGHT = 60.0f;  // three rows
constexpr float FOLDER_MENU_HEIGHT = 42.0f;  // two rows
// File name offered when every user preset is exported at once; a single preset is exported under
// its own name plus ".preset".
constexpr std::string_view LIBRARY_FILE = "User presets.presetbank";

// Collects folder names in tree order, skipping a folder whose optional name is empty; move_menu
// adds the root target itself as nullopt.
std::vector<std::string> named_folders(const PresetStore& store) {
    std::vector<std::string> out;
    for (const Folder& f : store.tree()) {
        if (f.name) out.push_back(*f.name);
    }
    return out;
}

}  // namespace

// A 260 by 74 box centred over the browser's rect, given the editor's bounds_; both delete
// confirmations use it.
Rect PresetBrowser::confirm_rect() const { return dialog::centred_over(rect_, 260, 74, bounds_.w, bounds_.h); }

// Everything the callback needs is captured by value now, because the menu outlives this call and
// the browser may change before an item is picked; select records whether this folder is the
// browser's current place, so a rename can re-select it under its new name.
List PresetBrowser::folder_menu(const std::string& folder, std::size_t row, Point at) const {
    const Rect row_rect = place_row(row);
    const Rect confirm = confirm_rect();
    const bool select = place_ == Place::user(folder);
    SharedCell shared = shared_;
    return List::make(
        menu_at(at, FOLDER_MENU_HEIGHT, bounds_), {"Rename", "Delete"}, [=](std::size_t item, EditorState&) {
            // Item 0 is Rename; any other index is Delete.
            if (item == 0)
                return Reply::replace(std::make_unique<TextField>(folder_rename(shared, row_rect, folder, select)));
            return Reply::replace(std::make_unique<dialog::Confirm>(folder_delete(shared, confirm, folder)));
        });
}

// The menu rect is computed once so the Move to submenu can open at the same corner (menu.x,
// menu.y) this menu took.
List PresetBrowser::preset_menu(const Entry& entry, std::size_t row, Point at) const {
    const Rect row_rect = preset_row(row);
    const Rect menu = menu_at(at, PRESET_MENU_HEIGHT, bounds_);
    const Rect confirm = confirm_rect();
    const Size bounds = bounds_;
    const PresetPath path{entry.place.folder, entry.name};
    const Place place = entry.place;
    SharedCell shared = shared_;
    // Item 0 renames, item 1 swaps this menu for the move menu, and any other index asks to
    // delete.
    return List::make(menu, {"Rename", "Move to\u2026", "Delete"}, [=](std::size_t item, EditorState&) {
        if (item == 0) return Reply::replace(std::make_unique<TextField>(preset_rename(shared, row_rect, path, place)));
        if (item == 1) {
            return Reply::replace(
                std::make_unique<List>(move_menu(bounds, shared, Point{menu.x, menu.y}, path, place)));
        }
        return Reply::replace(std::make_unique<dialog::Confirm>(preset_delete(shared, confirm, path, place)));
    });
}

// Ends the program through fatal when io_ is empty, so Export may only be offered when the service
// is present.
List PresetBrowser::export_menu() const {
    if (!io_) fatal("the export menu needs an import and export service");
    skeinframe::Shared<PresetIo> io = *io_;
    SharedCell shared = shared_;
    return List::make(export_menu_rect(), {"This preset\u2026", "All user presets\u2026"},
                      [io, shared](std::size_t item, EditorState& state) {
                          if (item == 0) {
                              const auto [name, text] = state.current_preset_text();
                              io.borrow_mut()->export_text(name + ".preset", text, 0);
                              return Reply::close();
                          }
                          const auto library = state.export_library_text();
                          // An absent library and one with zero presets both give a notice instead
                          // of a file; left_out_note gets the left-out count, or 0 when there is
                          // no library at all.
                          if (library && library->presets > 0) {
                              io.borrow_mut()->export_text(LIBRARY_FILE, library->text, library->left_out);
                          } else {
                              Shared::done(shared,
                                           "No user presets to export" + left_out_note(library ? library->left_out : 0),
                                           std::nullopt);
                          }
                          return Reply::close();
                      });
}

// The field starts with the folder's current name. If the store refuses the rename, the error
// becomes the notice and the field stays open (handled, not close) so the name can be corrected.
// On success the session's place follows the folder when the current preset lived in it.
TextField folder_rename(const SharedCell& shared, const Rect& row, std::string folder, bool select) {
    return TextField::make(row, folder,
                           [shared, old = folder, select](std::string text, EditorState& state) {
                               const Result<void> renamed = shared.borrow_mut()->store->rename_folder(old, text);
                               if (!renamed) {
                                   Shared::done(shared, renamed.error().message, std::nullopt);
                                   return Reply::handled();
                               }
                               // The new name is taken as the trimmed text, so the session place
                               // and the selection use that form; for example "  Pads " becomes
                               // "Pads".
                               const std::string now(text::trim_unicode(text));
                               if (state.session().place == Place::user(old)) state.set_preset_place(Place::user(now));
                               Shared::done(shared, std::nullopt,
                                            select ? std::optional<Place>(Place::user(now)) : std::nullopt);
                               return Reply::close();
                           })
        .with_title("Folder Name");
}

// The folder's presets are counted when the dialog is built, not when it is confirmed, so the
// prompt can say what goes with it: 0 gives "Delete <folder>?", 1 adds "and its preset", and 3
// adds "and its 3 presets".
dialog::Confirm folder_delete(const SharedCell& shared, const Rect& box, std::string folder) {
    std::size_t n = 0;
    for (const Folder& f : shared.borrow()->store->tree()) {
        // f.name is optional, and comparing an empty optional with a string is false, so only a
        // named folder can match.
        if (f.name == folder) {
            n = f.presets.size();
            break;
        }
    }
    std::string message = "Delete " + in_quotes(folder);
    if (n == 1) message += " and its preset";
    if (n > 1) message += " and its " + std::to_string(n) + " presets";
    message += "?";
    return dialog::Confirm::make(box, std::move(message), "Delete", [shared, folder](EditorState& state) {
        const Result<void> removed = shared.borrow_mut()->store->remove_folder(folder);
        if (removed) {
            // The folder no longer exists, so a session placed in it loses its place.
            if (state.session().place == Place::user(folder)) state.set_preset_place(std::nullopt);
            Shared::done(shared, "Deleted " + in_quotes(folder), std::nullopt);
        } else {
            Shared::done(shared, removed.error().message, std::nullopt);
        }
        return Reply::close();
    });
}

// Works like folder_rename: a refused rename keeps the field open. On success it changes only the
// loaded preset's name, and only when is_current holds for the old place and name.
TextField preset_rename(const SharedCell& shared, const Rect& row, PresetPath path, Place place) {
    std::string name = path.name;
    return TextField::make(row, std::move(name),
                           [shared, path, place](std::string text, EditorState& state) {
                               const Result<void> renamed = shared.borrow_mut()->store->rename(path, text);
                               if (!renamed) {
                                   Shared::done(shared, renamed.error().message, std::nullopt);
                                   return Reply::handled();
                               }
                               if (is_current(state, place, path.name)) {
                                   state.set_preset_name(std::string(text::trim_unicode(text)));
                               }
                               Shared::done(shared, std::nullopt, std::nullopt);
                               return Reply::close();
                           })
        .with_title("Preset Name");
}

// On confirm the preset is removed from the store; if it was the loaded one, the session's place
// is cleared.
dialog::Confirm preset_delete(const SharedCell& shared, const Rect& box, PresetPath path, Place place) {
    std::string message = "Delete " + in_quotes(path.name) + "?";
    return dialog::Confirm::make(box, std::move(message), "Delete", [shared, path, place](EditorState& state) {
        const Result<void> removed = shared.borrow_mut()->store->remove(path);
        if (removed) {
            if (is_current(state, place, path.name)) state.set_preset_place(std::nullopt);
            Shared::done(shared, "Deleted " + in_quotes(path.name), std::nullopt);
        } else {
            Shared::done(shared, removed.error().message, std::nullopt);
        }
        return Reply::close();
    });
}

// The targets are the root (nullopt) followed by every named folder, minus the preset's own
// folder, so the folder it is already in cannot be picked. targets is captured so a picked index
// maps back to the same optional folder.
List move_menu(Size bounds, const SharedCell& shared, Point anchor, PresetPath path, Place place) {
    std::vector<std::optional<std::string>> targets{std::nullopt};
    for (std::string& f : named_folders(*shared.borrow()->store)) targets.emplace_back(std::move(f));
    // For a preset in the root, this removes the nullopt entry, because optional comparison treats
    // two empty optionals as equal.
    std::erase(targets, path.folder);
    std::vector<std::string> rows;
    for (const auto& t : targets) rows.push_back(t ? *t : std::string(ROOT_FOLDER_LABEL));
    // No taller than the editor holds: with many folders the rows past that scroll instead of
    // lying beyond the editor's edge, out of reach.
    const std::size_t shown = std::min(std::max<std::size_t>(targets.size(), 1), List::rows_in(bounds.h - 4));
    // The height is the shown rows times ROW, plus 6 extra units.
    const float height = ROW * static_cast<float>(shown) + 6;
    return List::make(menu_at(anchor, height, bounds), std::move(rows),
                      [shared, targets, path, place](std::size_t item, EditorState& state) {
                          // .at checks the index against targets and throws std::out_of_range if
                          // the list reports an item beyond it.
                          const std::optional<std::string>& target = targets.at(item);
                          const Result<void> moved = shared.borrow_mut()->store->move_to(path, target);
                          if (moved) {
                              if (is_current(state, place, path.name)) state.set_preset_place(Place::user(target));
                              // The browser is asked to select the target folder, so the view
                              // follows the moved preset.
                              Shared::done(shared, std::nullopt, Place::user(target));
                          } else {
                              Shared::done(shared, moved.error().message, std::nullopt);
                          }
                          return Reply::close();
                      });
}

// Returns null when the state has no preset setup, and save_as then ignores the press. The
// proposed folder is chosen in this order: the session's user folder; else the random_extra
// suggestion, matched against existing folders by ASCII case-insensitive comparison or else added
// to the list; else folder_hint.
std::unique_ptr<dialog::SaveAs> save_as_dialog(EditorState& state, const Rect& anchor,
                                               std::optional<std::string> folder_hint) {
    auto setup = state.preset_setup();
    if (!setup) return nullptr;
    // The save lambda holds this shared_ptr, which keeps the store alive for as long as the dialog
    // exists.
    std::shared_ptr<PresetStore> store = std::move(setup->first);
    const PresetSession& session = state.session();
    std::string initial_name = session.name.value_or("New Preset");
    std::vector<std::string> folders = named_folders(*store);

    std::optional<std::string> folder;
    if (session.place && session.place->kind == Place::Kind::User) {
        folder = session.place->folder;
    } else if (session.random_extra) {
        const std::string& suggested = *session.random_extra;
        const auto same = std::find_if(folders.begin(), folders.end(),
                                       [&](const std::string& f) { return text::equal_ascii_nocase(f, suggested); });
        if (same != folders.end()) {
            // The existing folder's own spelling wins, for example "pads" suggests an existing
            // "Pads".
            folder = *same;
        } else {
            // A new suggested folder is only added to the dialog's list, in sorted order; this
            // code does not create it in the store.
            folders.push_back(suggested);
            sort_names(folders);
            folder = suggested;
        }
    } else {
        folder = std::move(folder_hint);
    }

    const Size editor = state.layout().size;
    const Rect box = dialog::centred_over(anchor, 280, 130, editor.w, editor.h);
    // The confirmation rect is computed now because the save lambda runs later and captures it.
    const Rect confirm = dialog::centred_over(anchor, 260, 74, editor.w, editor.h);
    // A name that fails valid_name returns its error to the dialog. A free path is written at once
    // and flashes "Saved"; an occupied path swaps the dialog for a Replace confirmation that
    // writes on confirm.
    auto save = [store, confirm](std::string text, std::optional<std::string> chosen,
                                 EditorState& at_save) -> Result<Reply> {
        auto valid = valid_name(text);
        if (!valid) return fail(std::move(valid).error());
        std::string name = std::move(valid).value();
        const PresetPath path{chosen, name};
        if (!store->exists(path)) {
            const Result<void> written = at_save.write_user_preset(name, chosen);
            if (!written) return fail(written.error());
            at_save.flash_preset("Saved " + in_quotes(name));
            return Reply::close();
        }
        return Reply::replace(std::make_unique<dialog::Confirm>(dialog::Confirm::make(
            confirm, "Replace " + in_quotes(name) + "?", "Replace", [name, chosen](EditorState& at_confirm) {
                const Result<void> written = at_confirm.write_user_preset(name, chosen);
                at_confirm.flash_preset(written ? "Saved " + in_quotes(name) : written.error().message);
                return Reply::close();
            })));
    };
    return std::make_unique<dialog::SaveAs>(dialog::SaveAs::make(
        box, std::move(initial_name), std::move(folder), std::move(folders), editor.w, editor.h, std::move(save)));
}

}  // namespace skeinframe::browser
