// The preset browser's input: closing, searching, the footer buttons, the rows' menus, choosing
// a place, making a folder, loading a preset, and dragging a user preset onto a user folder.

#include <utility>
#include <variant>

#include "in_quotes.hpp"
#include "skeinframe/browser.hpp"
#include "skeinframe/browser_dialogs.hpp"

namespace skeinframe::browser {

namespace {

constexpr float DRAG_START = 4.0f;  // logical units the pointer travels before a press drags

// forward routes only events that carry a position by area; any other event gets nullopt and goes
// to both lists.
std::optional<Point> position_of(const RawKind& kind) {
    if (const auto* e = std::get_if<raw::Down>(&kind)) return e->position;
    if (const auto* e = std::get_if<raw::Move>(&kind)) return e->position;
    if (const auto* e = std::get_if<raw::Wheel>(&kind)) return e->position;
    return std::nullopt;
}

// Reads and clears the one-shot index a list's callback left in the cell, so each click is acted
// on once.
std::optional<std::size_t> take(const skeinframe::Shared<std::optional<std::size_t>>& cell) {
    return std::exchange(*cell.borrow_mut(), std::nullopt);
}

}  // namespace

// Wheel events skip the browser's own hit-tests and go straight to the lists.
Reply PresetBrowser::input(const RawEvent& event, EditorState& state) {
    if (const auto* e = std::get_if<raw::Down>(&event.kind)) return down(*e, event, state);
    if (std::holds_alternative<raw::Up>(event.kind)) return up(event, state);
    if (const auto* e = std::get_if<raw::Move>(&event.kind)) return move(*e, event, state);
    if (std::holds_alternative<raw::Wheel>(event.kind)) return forward(event, state);
    if (const auto* e = std::get_if<raw::Key>(&event.kind)) return key(*e, event, state);
    // Leave, Drop and Cancel: hover marks and a drag under way stay until the next move or release.
    return Reply::ignored();
}

// Checks run in priority order: close, search field, footer, then rows. A preset row is tested
// before the place rows, so at most one of entry and place is set.
Reply PresetBrowser::down(const raw::Down& down, const RawEvent& event, EditorState& state) {
    const Point p = down.position;
    const Geometry g = geometry();
    if (contains(g.close_hit(), p)) return Reply::close();
    if (contains(g.search(), p)) return search_.input(event, state);
    if (const auto button = footer_at(p)) return footer_action(*button, state);

    const auto entry = g.row_at(presets_rect(), preset_list_.scroll, entries_.size(), p);
    const auto place = entry ? std::nullopt : g.row_at(places_rect(), place_list_.scroll, rows_.size(), p);
    const bool user_folder = place && rows_[*place].is_user_folder();
    // Right-click opens a row menu only for user presets and user folders; on any other row or
    // empty space it is swallowed and not passed to the lists.
    if (down.button == Button::Right) {
        if (entry) {
            if (!is_user_entry(*entry)) return Reply::handled();
            return Reply::open(std::make_unique<List>(preset_menu(entries_[*entry], *entry, p)));
        }
        if (user_folder)
            return Reply::open(std::make_unique<List>(folder_menu(*rows_[*place].place.folder, *place, p)));
        return Reply::handled();
    }
    // A left-click on a user row's dots opens the same menu as a right-click, anchored at the
    // pointer.
    if (entry && is_user_entry(*entry) && on_more(preset_row(*entry), p.x)) {
        return Reply::open(std::make_unique<List>(preset_menu(entries_[*entry], *entry, p)));
    }
    if (user_folder && on_more(place_row(*place), p.x)) {
        return Reply::open(std::make_unique<List>(folder_menu(*rows_[*place].place.folder, *place, p)));
    }
    // Any earlier press is dropped. Only a user preset arms a possible drag, and the press is
    // still forwarded to the lists.
    press_.reset();
    if (entry && is_user_entry(*entry)) press_ = Held{entries_[*entry], p};
    return forward(event, state);
}

Reply PresetBrowser::footer_action(std::size_t button, EditorState& state) {
    // Actions are matched by the button's label, so they follow whatever set footer_labels gives.
    const std::string label = footer_labels()[button];
    if (label == "Save As\u2026") return save_as(state);
    if (label == "Random") {
        state.randomise_preset();
        say(shared_, std::nullopt);
        return Reply::handled();
    }
    if (label == "Init") {
        state.init_preset();
        say(shared_, std::nullopt);
        return Reply::handled();
    }
    if (label == "Save") {
        const auto saved = state.save_preset_in_place();
        // An empty result means no in-place save was possible, so the press becomes Save As.
        if (!saved) return save_as(state);
        if (*saved) {
            state.flash_preset("Saved " + in_quotes(state.session().name.value_or("")));
        } else {
            say(shared_, saved->error().message);
        }
        return Reply::handled();
    }
    // Export, Import and Share all use io_; export_menu is fatal without it.
    if (label == "Export") return Reply::open(std::make_unique<List>(export_menu()));
    if (label == "Import") {
        io_->borrow_mut()->import_file();
        return Reply::handled();
    }
    // "Share".
    const std::string text = state.current_preset_text().second;
    const Result<void> shared = io_->borrow_mut()->share(text);
    say(shared_, shared ? std::string("Link copied") : shared.error().message);
    return Reply::handled();
}

// A release always ends a press. Without a drag, the search field's reply is discarded and the
// lists' reply is returned.
Reply PresetBrowser::up(const RawEvent& event, EditorState& state) {
    press_.reset();
    const std::optional<Held> drag = std::exchange(drag_, std::nullopt);
    if (!drag) {
        (void)search_.input(event, state);
        return forward(event, state);
    }
    const auto target = drop_target(*drag);
    // A release away from any drop target ends the drag with no change.
    if (!target) return Reply::handled();
    const Entry& entry = drag->entry;
    const std::optional<std::string>& folder = target->second;
    // The mutable borrow is scoped to this lambda so it ends before say and the rebuilds borrow
    // shared_ again.
    const Result<void> moved = [&] {
        auto shared = shared_.borrow_mut();
        return shared->store->move_to(PresetPath{entry.place.folder, entry.name}, folder);
    }();
    if (moved) {
        // The browser then shows the target folder, and a loaded preset that moved keeps its
        // session place in step.
        if (is_current(state, entry.place, entry.name)) state.set_preset_place(Place::user(folder));
        place_ = Place::user(folder);
        say(shared_, std::nullopt);
    } else {
        say(shared_, moved.error().message);
    }
    // The lists are rebuilt even after a failure, so they show the store as it is now.
    rebuild_places();
    rebuild_presets(state);
    return Reply::handled();
}

Reply PresetBrowser::move(const raw::Move& move, const RawEvent& event, EditorState& state) {
    const Point p = move.position;
    const Rect places_area = rows_area(places_rect()), presets_area = rows_area(presets_rect());
    // Once the pointer is more than DRAG_START from the press, or a drag is already under way,
    // every move updates the drag and skips hover tracking; for example, a press at (10,10) starts
    // dragging at (13,14), distance 5.
    if (press_ && (drag_ || p.distance(press_->pointer) > DRAG_START)) {
        std::vector<Rect> rects;
        if (drag_) {
            // Repaints where the drag was last drawn, so the old ghost and outline are erased.
            rects = drag_rects(*drag_);
        } else {
            // The hovered rows lose their "more" glyphs while dragging.
            if (hovered_place_) rects.push_back(intersection(place_row(*hovered_place_), places_area));
            if (hovered_entry_) rects.push_back(intersection(preset_row(*hovered_entry_), presets_area));
        }
        drag_ = Held{press_->entry, p};
        for (const Rect& r : drag_rects(*drag_)) rects.push_back(r);
        return Reply::repaint(std::move(rects));
    }

    const Geometry g = geometry();
    const bool close_hot = contains(g.close_hit(), p);
    const auto place = g.row_at(places_rect(), place_list_.scroll, rows_.size(), p);
    const auto entry = g.row_at(presets_rect(), preset_list_.scroll, entries_.size(), p);
    const auto button = footer_at(p);
    std::vector<Rect> rects;
    // Only what changed is repainted: the close button if its hot state flipped, any row whose
    // hover changed (clipped to its list's rows area), and footer buttons whose hover changed.
    if (close_hot != close_hot_) rects.push_back(g.close_hit());
    const auto changed_row = [&](std::optional<std::size_t> old, std::optional<std::size_t> now, auto row_rect,
                                 const Rect& area) {
        if (old == now) return;
        if (old) rects.push_back(intersection(row_rect(*old), area));
        if (now) rects.push_back(intersection(row_rect(*now), area));
    };
    changed_row(
        hovered_place_, place, [&](std::size_t i) { return place_row(i); }, places_area);
    changed_row(
        hovered_entry_, entry, [&](std::size_t i) { return preset_row(i); }, presets_area);
    if (button != hovered_button_) {
        if (hovered_button_) rects.push_back(footer_button(*hovered_button_));
        if (button) rects.push_back(footer_button(*button));
    }
    close_hot_ = close_hot;
    hovered_place_ = place;
    hovered_entry_ = entry;
    hovered_button_ = button;
    // The search field and both lists still see every move, and their replies are merged with the
    // hover repaint.
    Reply field = search_.input(event, state);
    Reply lists = forward(event, state);
    return Reply::repaint(std::move(rects)).and_then(std::move(field)).and_then(std::move(lists));
}

Reply PresetBrowser::key(const raw::Key& key, const RawEvent& event, EditorState& state) {
    // Key releases are ignored.
    if (!key.pressed) return Reply::ignored();
    const Key k = key.key;
    // Navigation keys go to the preset list; if the list reports a click, that preset loads.
    if (k == Key::Enter || k == Key::ArrowUp || k == Key::ArrowDown || k == Key::PageUp || k == Key::PageDown) {
        Reply answer = preset_list_.input(event, state);
        if (const auto index = take(preset_click_)) return load(*index, state);
        return answer;
    }
    Reply answer = search_.input(event, state);
    // The presets are rebuilt only when the query text actually changed, not for keys that leave
    // it as it was.
    if (search_.text() == query_) return answer;
    query_ = search_.text();
    rebuild_presets(state);
    return Reply::handled();
}

// Pointer events go only to the list under the pointer, but moves go to both lists. Clicks are
// taken after both lists have seen the event. A place click returns first, and any preset click
// then stays in its cell.
Reply PresetBrowser::forward(const RawEvent& event, EditorState& state) {
    Reply answer = Reply::ignored();
    const std::optional<Point> at = position_of(event.kind);
    const bool is_move = std::holds_alternative<raw::Move>(event.kind);
    if (!at || is_move || contains(places_rect(), *at))
        answer = std::move(answer).and_then(place_list_.input(event, state));
    if (!at || is_move || contains(presets_rect(), *at))
        answer = std::move(answer).and_then(preset_list_.input(event, state));
    if (const auto row = take(place_click_)) return place_click(*row, state);
    if (const auto index = take(preset_click_)) return load(*index, state);
    return answer;
}

Reply PresetBrowser::place_click(std::size_t row, EditorState& state) {
    // A row index past the end, or a header row, only rebuilds the place list.
    if (row >= rows_.size() || rows_[row].kind == PlaceRow::Kind::Header) {
        rebuild_places();
        return Reply::handled();
    }
    // A place row selects that place, clears the search and rebuilds both lists; any other kind of
    // row creates a new folder.
    if (rows_[row].kind == PlaceRow::Kind::Place) {
        place_ = rows_[row].place;
        clear_search();
        rebuild_places();
        rebuild_presets(state);
        return Reply::handled();
    }
    // create_folder picks the new name itself and returns it.
    Result<std::string> made = shared_.borrow_mut()->store->create_folder();
    if (!made) {
        say(shared_, made.error().message);
        rebuild_places();
        return Reply::handled();
    }
    say(shared_, std::nullopt);
    place_ = Place::user(*made);
    clear_search();
    rebuild_places();
    rebuild_presets(state);
    // The new folder's name field opens over its row, so it can be named at once.
    const std::size_t j = place_list_.selected.value_or(0);
    return Reply::open(std::make_unique<TextField>(folder_rename(shared_, place_row(j), *made, true)));
}

Reply PresetBrowser::load(std::size_t index, EditorState& state) {
    // An index out of range is ignored.
    if (index >= entries_.size()) return Reply::ignored();
    const Entry entry = entries_[index];
    std::optional<std::string> text;
    {
        const auto shared = shared_.borrow();
        // A factory preset is looked up by folder and name in the shared factory list, which
        // expects a factory entry to have a folder; a user preset is read from the store.
        if (entry.place.kind == Place::Kind::Factory) {
            for (const FactoryPreset& f : shared->factory) {
                if (f.folder == *entry.place.folder && f.name == entry.name) {
                    text = std::string(f.text);
                    break;
                }
            }
        } else {
            text = shared->store->read(PresetPath{entry.place.folder, entry.name});
        }
    }
    // With no text found, the notice says the preset has gone and nothing loads.
    if (!text) {
        say(shared_, in_quotes(entry.name) + " has gone");
        return Reply::handled();
    }
    Result<Preset> parsed = Preset::parse(*text);
    if (!parsed) {
        say(shared_, in_quotes(entry.name) + ": " + parsed.error().message);
        return Reply::handled();
    }
    Preset preset = std::move(parsed).value();
    // The entry's name replaces whatever name the parsed text carries.
    preset.name = entry.name;
    state.load_preset(preset);
    state.set_preset_place(entry.place);
    say(shared_, std::nullopt);
    return Reply::handled();
}

// The browser's selected user folder is only a hint; save_as_dialog prefers the session's own user
// folder or a random suggestion over it.
Reply PresetBrowser::save_as(EditorState& state) {
    std::optional<std::string> hint;
    if (place_.kind == Place::Kind::User) hint = place_.folder;
    auto dialog = save_as_dialog(state, rect_, std::move(hint));
    if (!dialog) return Reply::ignored();
    return Reply::open(std::move(dialog));
}

}  // namespace skeinframe::browser
