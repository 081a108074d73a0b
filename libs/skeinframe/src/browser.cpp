/*
 * Builds and refreshes the preset browser: a list of places, a list of the presets in the chosen
 * place, a search field, footer buttons and helpers for dragging a preset onto a folder. Every
 * part reads one shared cell that holds the store and the factory presets. `make` picks the
 * opening place, and the constructor builds both lists from it. `update` compares a snapshot of
 * the session (name, place, notice) and the cell's dirty flag, applies any pending selection, then
 * rebuilds both lists. List clicks only write the activated row into a click cell, and the browser
 * acts on it after the list's input returns.
 */
#include "skeinframe/browser.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "skeinframe/shared_store.hpp"
#include "skeinframe_base/numeric.hpp"

namespace skeinframe::browser {

namespace {

constexpr float TEXT_SIZE = 11.0f;
constexpr float FOOTER_PAD = 16.0f;   // a footer label's natural width: its text + 16
constexpr float GHOST_PAD = 12.0f;    // the ghost: its text + 12
constexpr float MENU_ROWS_2 = 42.0f;  // a two-item menu: 2 × 18 + 6

// The index of the first row equal to the place's row, or none when the place has no row; callers
// use none to notice a folder that no longer exists.
std::optional<std::size_t> first_row(const std::vector<PlaceRow>& rows, const Place& place) {
    const PlaceRow wanted = PlaceRow::of(place);
    const auto it = std::find(rows.begin(), rows.end(), wanted);
    if (it == rows.end()) return std::nullopt;
    return static_cast<std::size_t>(it - rows.begin());
}

// Where the browser opens: the current place; else the place of the first preset of the current
// name; else the first factory folder; else the user root.
Place initial_place(const Seen& current, const browser::Shared& shared) {
    if (current.place) return *current.place;
    if (current.name) {
        // `shared.all()` order decides which place wins when the same name exists in several
        // places.
        for (const Entry& e : shared.all()) {
            if (e.name == *current.name) return e.place;
        }
    }
    if (!shared.factory.empty()) return Place::factory(std::string(shared.factory.front().folder));
    return Place::user(std::nullopt);
}

// A column's action: it leaves the activated row in the cell, and the browser acts on it once the
// list's input has returned.
ListAction click_into(const skeinframe::Shared<std::optional<std::size_t>>& cell) {
    // Captures the cell by value, so every click lands in the same cell the browser holds.
    return [cell](std::size_t row, EditorState&) {
        *cell.borrow_mut() = row;
        return Reply::handled();
    };
}

}  // namespace

// `update` compares this snapshot with the previous one to decide whether anything changed.
Seen seen(const EditorState& state) {
    const PresetSession& s = state.session();
    return Seen{s.name, s.place, s.notice};
}

bool is_current(const EditorState& state, const Place& place, std::string_view name) {
    const PresetSession& s = state.session();
    // False unless the session has both a place and a name and both match.
    return s.place && *s.place == place && s.name && *s.name == name;
}

PresetBrowser PresetBrowser::make(const Rect& rect, std::unique_ptr<PresetStore> store,
                                  std::span<const FactoryPreset> factory, EditorState& state) {
    SharedCell shared = SharedCell::make(browser::Shared{.store = std::move(store), .factory = factory});
    Place place = initial_place(seen(state), *shared.borrow());
    // A restored place may name a folder that has gone since: open the user root then, as an
    // update does.
    if (!first_row(shared.borrow()->place_rows(), place)) place = Place::user(std::nullopt);
    return PresetBrowser(rect, std::move(shared), std::move(place), state);
}

// The lists start empty with actions that ignore every row; the two rebuild calls below replace
// them with filled lists.
PresetBrowser::PresetBrowser(const Rect& rect, SharedCell shared, Place place, EditorState& state)
    : place_list_(List::make(Geometry{rect}.places(), {}, [](std::size_t, EditorState&) { return Reply::ignored(); })),
      preset_list_(
          List::make(Geometry{rect}.presets(), {}, [](std::size_t, EditorState&) { return Reply::ignored(); })),
      search_(empty_search(Geometry{rect}.search())),
      seen_(seen(state)),
      place_(std::move(place)),
      shared_(std::move(shared)),
      place_click_(ClickCell::make()),
      preset_click_(ClickCell::make()),
      lettering_(Lettering::shared()),
      rect_(rect),
      bounds_(state.layout().size) {
    // `io_` is set only when the session has one, and that decides whether the footer offers
    // Export and Import.
    if (state.session().io) io_ = *state.session().io;
    rebuild_places();
    rebuild_presets(state);
}

// A field whose submit is ignored, so Enter in the search does nothing by itself.
TextField PresetBrowser::empty_search(const Rect& rect) {
    return TextField::make(rect, "", [](std::string, EditorState&) { return Reply::ignored(); });
}

void PresetBrowser::clear_search() {
    query_.clear();
    // Making a new field resets its caret, selection and scroll along with the query.
    search_ = empty_search(geometry().search());
}

void PresetBrowser::rebuild_places() {
    rows_ = shared_.borrow()->place_rows();
    std::vector<bool> dimmed;
    // Header rows are dimmed; every other row is not.
    for (const PlaceRow& r : rows_) dimmed.push_back(r.kind == PlaceRow::Kind::Header);
    List list = List::make(places_rect(), place_labels(), click_into(place_click_)).with_dimmed(std::move(dimmed));
    if (const auto row = first_row(rows_, place_)) list = std::move(list).with_selected(*row);
    place_list_ = std::move(list);
}

void PresetBrowser::rebuild_presets(const EditorState& state) {
    // The entries shown are every preset filtered by the current place and query; the preset
    // list's rows follow this order.
    entries_ = filter_entries(shared_.borrow()->all(), place_, query_);
    List list = List::make(presets_rect(), preset_labels(), click_into(preset_click_));
    const PresetSession& session = state.session();
    if (session.name) {
        const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
            // A session without a place matches the first entry of that name in any place.
            return e.name == *session.name && (!session.place || e.place == *session.place);
        });
        if (it != entries_.end()) list = std::move(list).with_selected(static_cast<std::size_t>(it - entries_.begin()));
    }
    preset_list_ = std::move(list);
}

Redraw PresetBrowser::update(EditorState& state) {
    Seen current = seen(state);
    bool changed = false;
    if (current != seen_) {
        // The notice is copied into the shared cell before `seen_` is replaced, so the cell's
        // notice follows the session's.
        if (current.notice != seen_.notice) shared_.borrow_mut()->notice = current.notice;
        seen_ = std::move(current);
        changed = true;
    }
    // Reads and clears the dirty flag in one step, so each change causes one rebuild.
    const bool dirty = std::exchange(shared_.borrow_mut()->dirty, false);
    if (!changed && !dirty) return Redraw::nothing();
    // A pending selection is taken out of the cell, so it moves the browser once.
    if (auto select = std::exchange(shared_.borrow_mut()->select, std::nullopt)) place_ = std::move(*select);
    // The selected folder may have been deleted or renamed.
    if (!first_row(shared_.borrow()->place_rows(), place_)) place_ = Place::user(std::nullopt);
    rebuild_places();
    rebuild_presets(state);
    return Redraw::whole();
}

std::vector<std::string> PresetBrowser::place_labels() const {
    std::vector<std::string> out;
    for (const PlaceRow& r : rows_) out.push_back(place_label(r));
    return out;
}

std::vector<std::string> PresetBrowser::preset_labels() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) out.push_back(entry_label(e));
    return out;
}

bool PresetBrowser::is_user_entry(std::size_t index) const {
    // An index past the entries is not a user entry.
    return index < entries_.size() && entries_[index].place.kind == Place::Kind::User;
}

float PresetBrowser::text_width(std::string_view text, float scale) const {
    // Borrows the text cache exclusively for the call; a borrow already held elsewhere would
    // conflict.
    return lettering_.text.borrow_mut()->width(*lettering_.face, text, TEXT_SIZE, scale);
}

std::vector<std::string> PresetBrowser::footer_labels() const {
    std::vector<std::string> out;
    if (io_) {
        out.emplace_back("Export");
        out.emplace_back("Import");
        if (io_->borrow()->can_share()) out.emplace_back("Share");
    }
    // These four are always present. With I/O that can share there are seven labels, Export first;
    // without I/O there are four.
    for (const char* label : {"Random", "Init", "Save", "Save As\u2026"}) out.emplace_back(label);
    return out;
}

std::vector<Rect> PresetBrowser::footer_buttons() const {
    std::vector<float> natural;
    // Natural widths are measured at scale 1, in logical units, and the geometry lays the buttons
    // out from them.
    for (const std::string& label : footer_labels()) natural.push_back(text_width(label, 1.0f) + FOOTER_PAD);
    return geometry().footer(natural);
}

// `at` throws for an index past the buttons.
Rect PresetBrowser::footer_button(std::size_t i) const { return footer_buttons().at(i); }

std::optional<std::size_t> PresetBrowser::footer_at(Point p) const {
    const std::vector<Rect> buttons = footer_buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (contains(buttons[i], p)) return i;
    }
    return std::nullopt;
}

Rect PresetBrowser::export_menu_rect() const {
    const std::vector<std::string> labels = footer_labels();
    // Without an Export button, the menu anchors 1 unit inside the left edge and 29 above the
    // bottom.
    Point anchor{rect_.x + 1, rect_.y + rect_.h - 29};
    if (!labels.empty() && labels.front() == "Export") {
        const Rect b = footer_button(0);
        anchor = Point{b.x, b.y - MENU_ROWS_2};
    }
    Rect menu = menu_at(anchor, MENU_ROWS_2, bounds_);
    // A menu that would reach within 2 units of the bottom is moved up by its own height, but no
    // higher than 2. For example, with height 300 and y 270, 312 > 298, so y becomes max(2, 228) =
    // 228.
    if (menu.y + MENU_ROWS_2 > bounds_.h - 2) menu.y = num::max_nan(2.0f, menu.y - MENU_ROWS_2);
    return menu;
}

std::optional<std::pair<std::size_t, std::optional<std::string>>> PresetBrowser::drop_target(const Held& drag) const {
    // None once the dragged entry is no longer listed, such as after a search change.
    if (std::find(entries_.begin(), entries_.end(), drag.entry) == entries_.end()) return std::nullopt;
    const auto row = geometry().row_at(places_rect(), place_list_.scroll, rows_.size(), drag.pointer);
    if (!row) return std::nullopt;
    const PlaceRow& r = rows_[*row];
    // Only user folder rows accept a drop, not headers or factory folders.
    if (r.kind != PlaceRow::Kind::Place || r.place.kind != Place::Kind::User) return std::nullopt;
    // Dropping a preset on its own place is no move.
    if (r.place == drag.entry.place) return std::nullopt;
    return std::make_pair(*row, r.place.folder);
}

std::optional<Rect> PresetBrowser::ghost_rect(const Held& drag, float scale) const {
    if (std::find(entries_.begin(), entries_.end(), drag.entry) == entries_.end()) return std::nullopt;
    const float gw = text_width(drag.entry.name, scale) + GHOST_PAD;
    // The ghost sits 10 units right of the pointer, its right edge kept 1 unit inside the browser.
    const float left = num::min_nan(drag.pointer.x + 10, rect_.x + rect_.w - 1 - gw);
    // In a browser under 20 high the two bounds cross; the top bound wins then, so the ghost
    // starts inside the browser.
    const float top = num::max_nan(rect_.y + 1, num::min_nan(drag.pointer.y - 9, rect_.y + rect_.h - 19));
    return Rect{left, top, gw, ROW};
}

std::vector<Rect> PresetBrowser::drag_rects(const Held& drag) const {
    std::vector<Rect> out;
    // The ghost and the target row, each grown by 2 units, are what a drag needs repainted.
    if (const auto ghost = ghost_rect(drag, 1.0f)) out.push_back(grown(*ghost, 2));
    if (const auto target = drop_target(drag)) out.push_back(grown(place_row(target->first), 2));
    return out;
}

Cursor PresetBrowser::cursor(float x, float y) const {
    const Geometry g = geometry();
    const Point p{x, y};
    // Any row hit counts, header rows of the places list included.
    const bool on_row = g.row_at(places_rect(), place_list_.scroll, rows_.size(), p) ||
                        g.row_at(presets_rect(), preset_list_.scroll, entries_.size(), p);
    return on_row ? Cursor::PointingHand : Cursor::Arrow;
}

void PresetBrowser::say(const SharedCell& shared, std::optional<std::string> text) {
    // Only changes the shared notice; the next `update` does not rebuild for it unless something
    // else changed.
    shared.borrow_mut()->notice = std::move(text);
}

std::string debug_text(const PresetBrowser& browser) {
    std::ostringstream out;
    out << "PresetBrowser { rect: " << browser.rect_ << ", place: " << browser.place_ << ", query: \"" << browser.query_
        << "\", entries: " << browser.entries_.size() << ", .. }";
    return out.str();
}

}  // namespace skeinframe::browser

namespace skeinframe::presets {

std::unique_ptr<browser::PresetBrowser> browser_for(EditorState& state) {
    auto setup = state.preset_setup();
    // None when the editor has no preset setup.
    if (!setup) return nullptr;
    const Size editor = state.layout().size;
    // The browser is at most 520 × 320 and keeps an 8-unit margin, centred on whole units. For
    // example, a 600 × 400 editor gives 520 × 320 at (40, 40), and a 300 × 200 editor gives 284 ×
    // 184 at (8, 8).
    const float w = num::min_nan(editor.w - 16, 520.0f), h = num::min_nan(editor.h - 16, 320.0f);
    const Rect rect{std::round((editor.w - w) / 2), std::round((editor.h - h) / 2), w, h};
    return std::make_unique<browser::PresetBrowser>(
        browser::PresetBrowser::make(rect, std::move(setup->first), setup->second, state));
}

}  // namespace skeinframe::presets
