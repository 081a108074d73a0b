/*
 * Checks how the browser's shared state turns a preset store and the product's factory presets
 * into place rows and preset entries, how those rows compare, how a Place prints, how a search
 * filters and labels entries, and what Shared::done records for the next rebuild. Stores are
 * MemoryStore instances filled through store_with, so every case starts from a known folder tree.
 */
#include "skeinframe/browser_rows.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "skeinframe/memory_store.hpp"

namespace skeinframe::browser {
// Lets gtest print an Entry as its quoted name and place when an expectation on entries fails.
void PrintTo(const Entry& e, std::ostream* os) { *os << '"' << e.name << "\" in " << e.place; }
}  // namespace skeinframe::browser

namespace {

using namespace skeinframe;
using browser::Entry;
using browser::entry_label;
using browser::filter_entries;
using browser::place_label;
using browser::PlaceRow;
using browser::SharedCell;

// Folder A appears twice and not side by side, so the place rows must list it once and keep it
// first.
constexpr FactoryPreset FACTORY[] = {
    {"A", "Warm", "name = Warm\n"},
    {"B", "Bright", "name = Bright\n"},
    {"A", "Bass Lead", "name = Bass Lead\n"},
};

// Folders are added before presets; each preset's text is only its name line, and a refused add or
// write fails the calling test through EXPECT_TRUE.
std::unique_ptr<PresetStore> store_with(std::initializer_list<PresetPath> presets,
                                        std::initializer_list<const char*> folders = {}) {
    auto store = std::make_unique<MemoryStore>();
    for (const char* f : folders) EXPECT_TRUE(store->add_folder(f));
    for (const PresetPath& p : presets) EXPECT_TRUE(store->write(p, "name = " + p.name + "\n"));
    return store;
}

std::vector<std::string> labels(const std::vector<PlaceRow>& rows) {
    std::vector<std::string> out;
    for (const PlaceRow& r : rows) out.push_back(place_label(r));
    return out;
}

std::vector<std::string> labels(const std::vector<Entry>& entries, std::string_view query) {
    std::vector<std::string> out;
    for (const Entry& e : entries) out.push_back(entry_label(e, query));
    return out;
}

// An empty store still yields the USER header, the root labelled Uncategorised and the new-folder
// row, folder rows indented by three spaces.
TEST(BrowserRows, AnEmptyStoreWithoutFactoryPresetsListsTheUserHeaderTheRootAndTheNewFolderRow) {
    const browser::Shared shared{.store = std::make_unique<MemoryStore>()};
    EXPECT_EQ(labels(shared.place_rows()), (std::vector<std::string>{"USER", "   Uncategorised", "   + New Folder"}));
    EXPECT_TRUE(shared.all().empty());
}

TEST(BrowserRows, FactoryFoldersComeFirstEachOnceInTheirFirstOrderThenTheUserFolders) {
    // Drums is an empty folder and still gets a row; Pads exists only because a preset was written
    // into it.
    const browser::Shared shared{.store = store_with({{"Pads", "Air"}}, {"Drums"}), .factory = FACTORY};
    EXPECT_EQ(labels(shared.place_rows()),
              (std::vector<std::string>{"FACTORY", "   A", "   B", "USER", "   Uncategorised", "   Drums", "   Pads",
                                        "   + New Folder"}));
    const std::vector<PlaceRow> rows = shared.place_rows();
    EXPECT_EQ(rows[1], PlaceRow::of(Place::factory("A")));
    EXPECT_EQ(rows[5], PlaceRow::of(Place::user("Drums")));
    EXPECT_EQ(rows[4], PlaceRow::of(Place::user(std::nullopt)));
}

TEST(BrowserRows, EveryPresetIsListedFactoryFirstThenTheStoreInTreeOrder) {
    // Factory entries keep their array order, so A's Bass Lead follows B's Bright; the store's
    // entries follow, the root's Zed and alpha before the Pads folder's Air.
    const browser::Shared shared{.store = store_with({{"Pads", "Air"}, {std::nullopt, "Zed"}, {std::nullopt, "alpha"}}),
                                 .factory = FACTORY};
    const std::vector<Entry> want = {
        {"Warm", Place::factory("A")},      {"Bright", Place::factory("B")},      {"Bass Lead", Place::factory("A")},
        {"Zed", Place::user(std::nullopt)}, {"alpha", Place::user(std::nullopt)}, {"Air", Place::user("Pads")},
    };
    EXPECT_EQ(shared.all(), want);
}

TEST(BrowserRows, RowsAreEqualByKindAndPlace) {
    // Equality ignores a header's text, and the root place (nullopt) differs from a folder whose
    // name is empty.
    EXPECT_EQ(PlaceRow::header("FACTORY"), PlaceRow::header("USER")) << "headers compare by kind alone";
    EXPECT_EQ(PlaceRow::new_folder(), PlaceRow::new_folder());
    EXPECT_NE(PlaceRow::of(Place::user(std::nullopt)), PlaceRow::of(Place::user("")));
    EXPECT_NE(PlaceRow::of(Place::user("A")), PlaceRow::of(Place::factory("A")));
    EXPECT_NE(PlaceRow::of(Place::user("A")), PlaceRow::new_folder());
    EXPECT_TRUE(PlaceRow::of(Place::user("A")).is_user_folder());
    // Only a named user folder counts: the root, factory folders, headers and the new-folder row
    // do not.
    for (const PlaceRow& r : {PlaceRow::of(Place::user(std::nullopt)), PlaceRow::of(Place::factory("A")),
                              PlaceRow::header("USER"), PlaceRow::new_folder()}) {
        EXPECT_FALSE(r.is_user_folder()) << place_label(r);
    }
}

TEST(BrowserRows, PlacesHaveATupleDebugText) {
    const auto text = [](const Place& p) {
        std::ostringstream out;
        out << p;
        return out.str();
    };
    // User folder names print in Some/None form, factory names bare.
    EXPECT_EQ(text(Place::factory("Bass")), "Factory(\"Bass\")");
    EXPECT_EQ(text(Place::user("Pads")), "User(Some(\"Pads\"))");
    EXPECT_EQ(text(Place::user(std::nullopt)), "User(None)");
}

TEST(BrowserRows, ASearchMatchesTrimmedLowerCasedNamesAnywhereAndLabelsTheirPlaces) {
    const browser::Shared shared{
        .store = store_with({{std::nullopt, "Sub bass 2"}, {"Drums", "BASS"}, {"Drums", "Kick"}}), .factory = FACTORY};
    const std::vector<Entry> all = shared.all();
    struct Case {
        const char* query;
        std::vector<std::string> labels;
    };
    // A non-blank query searches every entry whatever the current place and labels each with its
    // place after a middle dot, in the order of all; an empty query keeps only the Drums entries
    // with bare names.
    const Case cases[] = {
        {"  Bass ",
         {"Bass Lead  \u00B7  Factory \u00B7 A", "Sub bass 2  \u00B7  User \u00B7 Uncategorised",
          "BASS  \u00B7  User \u00B7 Drums"}},
        {"", {"BASS", "Kick"}},
        // Blanks alone filter as an empty query but already give the long labels.
        {"   ", {"BASS  \u00B7  User \u00B7 Drums", "Kick  \u00B7  User \u00B7 Drums"}},
        {"kic", {"Kick  \u00B7  User \u00B7 Drums"}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        // The label is given the raw query, which is why blanks alone, trimmed to nothing for the
        // filter, still produce the long labels.
        EXPECT_EQ(labels(filter_entries(all, Place::user("Drums"), c.query), c.query), c.labels) << c.query;
    }
}

TEST(BrowserRows, ASearchFoldsCaseBeyondAscii) {
    const std::vector<Entry> all = {{"ÉTÉ Pad", Place::user(std::nullopt)},
                                    {"Straße", Place::user(std::nullopt)},
                                    {"Winter", Place::user(std::nullopt)}};
    // Names and queries are lower-cased character by character rather than case-folded: É lowers
    // to é and capital ẞ to ß, but SS never becomes ß.
    EXPECT_EQ(filter_entries(all, Place::user("x"), "été"), (std::vector<Entry>{all[0]}));
    EXPECT_EQ(filter_entries(all, Place::user("x"), "STRASSE").size(), 0u) << "lower case, not case folding";
    EXPECT_EQ(filter_entries(all, Place::user("x"), "STRAẞE"), (std::vector<Entry>{all[1]}));
}

TEST(BrowserRows, DoneReplacesTheNoticeKeepsAnEarlierSelectionAndMarksDirty) {
    const SharedCell shared =
        SharedCell::make(browser::Shared{.notice = "old", .store = std::make_unique<MemoryStore>()});
    // done replaces the notice even with none, changes the selection only when a place is given,
    // and marks the state dirty each time; dirty is reset by hand between the calls so the second
    // one is seen to set it again.
    browser::Shared::done(shared, std::nullopt, Place::user("Pads"));
    EXPECT_EQ(shared.borrow()->notice, std::nullopt);
    EXPECT_EQ(shared.borrow()->select, Place::user("Pads"));
    EXPECT_TRUE(shared.borrow()->dirty);
    shared.borrow_mut()->dirty = false;
    browser::Shared::done(shared, "Deleted", std::nullopt);
    EXPECT_EQ(shared.borrow()->notice, "Deleted");
    EXPECT_EQ(shared.borrow()->select, Place::user("Pads")) << "only a given place replaces the selection";
    EXPECT_TRUE(shared.borrow()->dirty);
}

}  // namespace
