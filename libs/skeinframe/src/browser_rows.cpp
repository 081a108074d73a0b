/*
 * Builds what the preset browser shows. Entries are the factory presets followed by each user
 * folder's presets, and the sidebar rows group places under FACTORY and USER headers, ending in a
 * new-folder row. The filter either keeps one place's entries or, given a query, keeps every entry
 * whose name contains it in any case. Labels change with the query: a search adds each result's
 * origin and folder, since results then span places. Shared::done records a notice and an optional
 * place to select, and marks the shared state dirty.
 */
#include "skeinframe/browser_rows.hpp"

#include <algorithm>
#include <ostream>

#include "skeinframe/preset_names.hpp"
#include "skeinframe/unicode_case.hpp"
#include "skeinframe_base/number_text.hpp"

namespace skeinframe {

// A factory place with no folder prints as Factory(""), while a user place tells a missing folder
// (None) apart from Some("name").
std::ostream& operator<<(std::ostream& out, const Place& place) {
    if (place.kind == Place::Kind::Factory) return out << "Factory(\"" << place.folder.value_or("") << "\")";
    if (!place.folder) return out << "User(None)";
    return out << "User(Some(\"" << *place.folder << "\"))";
}

}  // namespace skeinframe

namespace skeinframe::browser {

namespace {

constexpr std::string_view INDENT = "   ";

}  // namespace

// Only a place row on a user place that names a folder counts; the user root, factory places,
// headers and the new-folder row all give false.
bool PlaceRow::is_user_folder() const {
    return kind == Kind::Place && place.kind == skeinframe::Place::Kind::User && place.folder.has_value();
}

// Rows of the same kind are equal unless they are place rows, which also compare places, so any
// two headers are equal whatever their labels.
bool operator==(const PlaceRow& a, const PlaceRow& b) {
    if (a.kind != b.kind) return false;
    return a.kind != PlaceRow::Kind::Place || a.place == b.place;
}

std::string place_label(const PlaceRow& row) {
    switch (row.kind) {
        case PlaceRow::Kind::Header: return row.label;
        case PlaceRow::Kind::Place:
            // A place with no folder is shown as ROOT_FOLDER_LABEL; place rows and the new-folder
            // row are indented by INDENT under their header.
            return std::string(INDENT) + (row.place.folder ? *row.place.folder : std::string(ROOT_FOLDER_LABEL));
        case PlaceRow::Kind::NewFolder: break;
    }
    return std::string(INDENT) + "+ New Folder";
}

std::string entry_label(const Entry& entry, std::string_view query) {
    // Without a query the list holds one place, so the bare name is enough; a whitespace-only
    // query is not empty here and gets the long form, though filter_entries trims it.
    if (query.empty()) return entry.name;
    const bool factory = entry.place.kind == Place::Kind::Factory;
    const std::string folder = entry.place.folder ? *entry.place.folder : std::string(ROOT_FOLDER_LABEL);
    // For example "Pad  ·  User · Strings".
    return entry.name + "  \u00B7  " + (factory ? "Factory \u00B7 " : "User \u00B7 ") + folder;
}

std::vector<Entry> Shared::all() const {
    std::vector<Entry> out;
    // Factory entries come first in table order, then user presets folder by folder in store
    // order.
    for (const FactoryPreset& f : factory) out.push_back({std::string(f.name), Place::factory(std::string(f.folder))});
    for (const Folder& folder : store->tree()) {
        for (const std::string& name : folder.presets) out.push_back({name, Place::user(folder.name)});
    }
    return out;
}

std::vector<PlaceRow> Shared::place_rows() const {
    // Views into the factory table, each folder kept once in order of first appearance and copied
    // to a string only when its row is made.
    std::vector<std::string_view> folders;
    for (const FactoryPreset& f : factory) {
        if (std::find(folders.begin(), folders.end(), f.folder) == folders.end()) folders.push_back(f.folder);
    }
    std::vector<PlaceRow> rows;
    // With no factory presets the FACTORY header is left out; the USER header and the new-folder
    // row are always added, even for an empty store.
    if (!folders.empty()) {
        rows.push_back(PlaceRow::header("FACTORY"));
        for (std::string_view f : folders) rows.push_back(PlaceRow::of(Place::factory(std::string(f))));
    }
    rows.push_back(PlaceRow::header("USER"));
    for (const Folder& folder : store->tree()) rows.push_back(PlaceRow::of(Place::user(folder.name)));
    rows.push_back(PlaceRow::new_folder());
    return rows;
}

void Shared::done(const skeinframe::Shared<Shared>& shared, std::optional<std::string> notice,
                  std::optional<Place> select) {
    // A missing select keeps any earlier selection, while notice is always replaced, so passing
    // none clears it.
    auto s = shared.borrow_mut();
    s->notice = std::move(notice);
    if (select) s->select = std::move(select);
    s->dirty = true;
}

std::vector<Entry> filter_entries(std::span<const Entry> all, const Place& place, std::string_view query) {
    // Trimmed and lowercased once. With nothing left, only entries of the given place are kept;
    // otherwise place is ignored and any entry whose lowercased name contains q matches, so "pad"
    // finds "Warm Pad".
    const std::string q = unicode_lower(text::trim_unicode(query));
    std::vector<Entry> out;
    for (const Entry& e : all) {
        const bool keep = q.empty() ? e.place == place : unicode_lower(e.name).find(q) != std::string::npos;
        if (keep) out.push_back(e);
    }
    return out;
}

}  // namespace skeinframe::browser
