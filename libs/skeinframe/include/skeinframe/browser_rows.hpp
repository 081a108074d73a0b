#pragma once
// What the preset browser lists: the rows of its places column, the entries of its preset
// column, and the state it shares with the menus and dialogs it opens.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "skeinframe/place.hpp"
#include "skeinframe/preset_store.hpp"
#include "skeinframe_base/cell.hpp"
#include "skeinframe_model/preset.hpp"

namespace skeinframe {

/// "Factory(\"Bass\")", "User(Some(\"Pads\"))" or "User(None)".
std::ostream& operator<<(std::ostream& out, const Place& place);

}  // namespace skeinframe

namespace skeinframe::browser {

/// One row of the preset column: a preset and where it lives.
struct Entry {
    std::string name;
    Place place;

    friend bool operator==(const Entry&, const Entry&) = default;
};

/// One row of the places column: a section heading, a place, or the row that makes a folder.
struct PlaceRow {
    enum class Kind : std::uint8_t { Header, Place, NewFolder };
    Kind kind = Kind::NewFolder;
    std::string label;        ///< a header's text ("FACTORY" or "USER")
    skeinframe::Place place;  ///< a place row's place

    static PlaceRow header(std::string label) { return {Kind::Header, std::move(label), {}}; }
    static PlaceRow of(skeinframe::Place place) { return {Kind::Place, {}, std::move(place)}; }
    static PlaceRow new_folder() { return {}; }

    /// True for a named user folder: neither the root, a header, a factory folder nor the
    /// new-folder row.
    bool is_user_folder() const;

    /// The same kind and, for place rows, the same place; headers are equal whatever they say.
    friend bool operator==(const PlaceRow& a, const PlaceRow& b);
};

/// A header's text; a place's folder (or "Uncategorised" for the user root) after three blanks;
/// "   + New Folder".
std::string place_label(const PlaceRow& row);
/// The entry's name while the query is empty; otherwise "{name}  ·  Factory · {folder}" or
/// "{name}  ·  User · {folder or Uncategorised}". A query of blanks alone counts as typed.
std::string entry_label(const Entry& entry, std::string_view query);

/// What the browser shares with the menus and dialogs it opens, in one borrow-checked cell: a
/// dialog that changes the store leaves a notice, maybe a place to select, and the dirty mark,
/// and the browser rebuilds on its next update. Main thread only.
struct Shared {
    std::optional<std::string> notice{};   ///< the browser's status line
    std::optional<Place> select{};         ///< a place a dialog asks the browser to select
    std::unique_ptr<PresetStore> store{};  ///< never null
    std::span<const FactoryPreset> factory{};
    bool dirty = false;

    /// Every preset: the factory presets in their order, then the store's folders in `tree`
    /// order (root first) with their presets in order.
    std::vector<Entry> all() const;
    /// "FACTORY" and one row per factory folder (first occurrence order) when there are factory
    /// presets; then "USER", one row per folder of the store's tree (the root first), and the
    /// new-folder row.
    std::vector<PlaceRow> place_rows() const;

    /// A dialog's ending: the notice replaced (none clears it), the place to select replaced
    /// only when one is given, and the dirty mark set.
    static void done(const skeinframe::Shared<Shared>& shared, std::optional<std::string> notice,
                     std::optional<Place> select);
};

using SharedCell = skeinframe::Shared<Shared>;

/// The entries of the preset column. An empty query (after trimming Unicode white space) keeps
/// the entries of the place; otherwise every entry whose name, in full Unicode lower case,
/// contains the lower-cased query, wherever it lives. Order is kept.
std::vector<Entry> filter_entries(std::span<const Entry> all, const Place& place, std::string_view query);

}  // namespace skeinframe::browser
