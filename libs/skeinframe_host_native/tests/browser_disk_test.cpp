// The preset browser over the real on-disk store in a temporary XDG_DATA_HOME, driven by key and
// pointer sequences as a user would, with the files checked afterwards; and pictures of it on
// this product's panel and on a larger one (browser_*.png under $SKEINFRAME_TEST_OUT).

#include <gtest/gtest.h>

#include <algorithm>

#include "skeinframe/confirm.hpp"
#include "skeinframe/save_as.hpp"
#include "skeinframe_host_native_testing/data_home.hpp"
#include "skeinframe_testing/browser_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace skeinframe;
using namespace browser_support;
using data_home::contents;
using data_home::listing;
using data_home::put;

// Preset file text whose name line and p11 level let a test tell which file was loaded, moved or
// rewritten; for example, ("Lead", 1) ends with "p11 = 1".
std::string text_of(std::string_view name, int level) {
    return "# skeinframe preset\nname = " + std::string(name) + "\np11 = " + std::to_string(level) + "\n";
}

// Entry names in the order the browser lists them.
std::vector<std::string> names(const std::vector<browser::Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.name);
    return out;
}

// Sets up three folders (Drums left empty) and six presets: two uncategorised, two in Bass and two
// in Pads. TearDown checks that nothing was written outside the preset folder, that
// outside/keep.preset is unchanged, and that no .tmp file is left in the store.
class BrowserOnDisk : public data_home::DirStoreTest {
protected:
    void SetUp() override {
        DirStoreTest::SetUp();
        make_root();
        for (const char* f : {"Bass", "Pads", "Drums"}) fs::create_directory(root / f);
        lay("Lead", 1);
        lay("Sub bass 2", 2);
        lay("Bass/Warm", 3);
        // BASS differs from its folder name only in case, and later a search for "bass" finds it.
        lay("Bass/BASS", 4);
        lay("Pads/Air pad", 5);
        lay("Pads/Soft Pad", 6);
    }
    void lay(const std::string& rel, int level) {
        // The name line holds only the last path component, so "Bass/Warm" writes Bass/Warm.preset
        // containing "name = Warm".
        put(root / (rel + ".preset"), text_of(fs::path(rel).filename().native(), level));
    }
    // An editor over the store on disk, its browser open.
    // `current` and `at`: the session's current preset before the browser opens.
    void open(const Layout& layout = LARGE_PANEL, std::optional<std::string> current = std::nullopt,
              std::optional<Place> at = std::nullopt) {
        editor.emplace(layout);
        stack.emplace(Stack{editor->state});
        // The editor gets its own DirStore built from the fixture's one.
        editor->state.set_presets(std::make_unique<DirStore>(*store), {});
        // Only a test that sets io before calling open gets its export requests recorded.
        if (io) editor->state.set_preset_io(*io);
        editor->state.set_preset_name(std::move(current));
        editor->state.set_preset_place(std::move(at));
        open_browser(*stack);
    }
    PresetBrowser& browser() { return stack->browser(); }
    // Finds a user folder's row by value; nullopt is the Uncategorised row.
    Point place(std::optional<std::string> folder) {
        const auto& rows = browser().rows();
        const auto it = std::find(rows.begin(), rows.end(), browser::PlaceRow::of(Place::user(std::move(folder))));
        EXPECT_NE(it, rows.end());
        return middle(browser().place_row(static_cast<std::size_t>(it - rows.begin())));
    }
    Point entry(std::string_view name) {
        const auto& entries = browser().entries();
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == name; });
        EXPECT_NE(it, entries.end()) << name;
        return middle(browser().preset_row(static_cast<std::size_t>(it - entries.begin())));
    }
    Point footer(std::string_view label) {
        const auto labels = browser().footer_labels();
        const auto at = std::find(labels.begin(), labels.end(), label) - labels.begin();
        return middle(browser().footer_button(static_cast<std::size_t>(at)));
    }
    void right_click(Point p) { stack->send({raw::Down{{}, p, Button::Right}}); }
    // The dialog's right-hand button (the action), by pointer.
    std::string press_action() {
        // Both offsets aim at the middle of a button in the dialog's bottom-right corner. The
        // action sits 46 left of the right edge and cancel sits 124 left of it, both 21 above the
        // bottom; for a dialog ending at x 500, that is x 454 and x 376.
        const Rect r = stack->panels.back()->rect();
        return stack->tap({r.x + r.w - 82 + 36, r.y + r.h - 32 + 11});
    }
    std::string press_cancel() {
        const Rect r = stack->panels.back()->rect();
        return stack->tap({r.x + r.w - 160 + 36, r.y + r.h - 32 + 11});
    }
    std::optional<std::string> notice() { return browser().shared().borrow()->notice; }
    // Everything under the data home but the preset folder itself.
    std::vector<std::string> beside_the_store() {
        std::vector<std::string> out;
        const std::string inside = "Tallowin/presets/";
        for (const std::string& p : listing(base)) {
            if (!p.starts_with(inside) || p == inside) out.push_back(p);
        }
        return out;
    }
    void TearDown() override {
        EXPECT_EQ(beside_the_store(),
                  (std::vector<std::string>{"Tallowin/", "Tallowin/presets/", "outside/", "outside/keep.preset"}))
            << "nothing is written outside the preset folder";
        EXPECT_EQ(contents(outside / "keep.preset"), "name = keep\n");
        for (const std::string& p : listing(root)) EXPECT_FALSE(p.ends_with(".tmp")) << p;
        // The stack is reset before the editor whose state it was built on.
        stack.reset();
        editor.reset();
        DirStoreTest::TearDown();
    }

    // When set before open, this hands the editor a RecordingIo, and the test then reads its
    // exports.
    std::optional<Shared<RecordingIo>> io;
    std::optional<fixture::Editor> editor;
    std::optional<Stack> stack;
};

TEST_F(BrowserOnDisk, ListsPlacesAndPresetsSearchesSelectsAndLoadsOnAClick) {
    const std::vector<std::string> before = listing(root);
    open();
    // Uncategorised is the place shown first, so its two presets are the first entries.
    EXPECT_EQ(browser().place_labels(), (std::vector<std::string>{"USER", "   Uncategorised", "   Bass", "   Drums",
                                                                  "   Pads", "   + New Folder"}));
    EXPECT_EQ(names(browser().entries()), (std::vector<std::string>{"Lead", "Sub bass 2"}));

    stack->click(place("Pads"));
    EXPECT_EQ(browser().place(), Place::user("Pads"));
    EXPECT_EQ(names(browser().entries()), (std::vector<std::string>{"Air pad", "Soft Pad"}));

    stack->click(middle(browser().geometry().search()));
    // The leading spaces are typed as well, and the results come from every folder with case
    // ignored, each labelled with its folder.
    stack->type("  bass");
    EXPECT_EQ(browser().preset_labels(), (std::vector<std::string>{"Sub bass 2  \u00B7  User \u00B7 Uncategorised",
                                                                   "BASS  \u00B7  User \u00B7 Bass"}));
    stack->press(Key::ArrowDown);
    stack->press(Key::ArrowDown);
    // Two arrow presses and Enter load the second result, BASS, with its folder and level.
    EXPECT_EQ(stack->press(Key::Enter), "Handled");
    EXPECT_EQ(editor->state.session().name, "BASS");
    EXPECT_EQ(editor->state.session().place, Place::user("Bass"));
    EXPECT_EQ(editor->state.model().value(fixture::LEVEL), 4);
    stack->frame();
    EXPECT_EQ(browser().preset_list().selected, 1u) << "the loaded preset stays selected";

    // Six backspaces erase the six typed characters, and the list returns to Pads, the folder open
    // before the search.
    for (int i = 0; i < 6; ++i) stack->press(Key::Backspace);
    EXPECT_EQ(browser().query(), "");
    EXPECT_EQ(names(browser().entries()), (std::vector<std::string>{"Air pad", "Soft Pad"}));
    EXPECT_EQ(stack->click(entry("Soft Pad")), "Handled");
    EXPECT_EQ(editor->state.session().name, "Soft Pad");
    EXPECT_EQ(editor->state.model().value(fixture::LEVEL), 6);
    EXPECT_EQ(listing(root), before) << "browsing and loading change nothing on disk";
}

TEST_F(BrowserOnDisk, RenamesDeletesWithAQuestionAndMakesFolders) {
    open();
    stack->click(place("Pads"));
    right_click(entry("Air pad"));
    // Item 0 of a preset's menu is Rename, and it replaces the menu with a name field.
    EXPECT_EQ(stack->choose(0), "Replace(..)");
    stack->type("Breath");
    EXPECT_EQ(stack->press(Key::Enter), "Close");
    stack->frame();
    EXPECT_FALSE(fs::exists(root / "Pads/Air pad.preset"));
    // The file keeps its old name line, which shows it was renamed on disk and not rewritten.
    EXPECT_EQ(contents(root / "Pads/Breath.preset"), text_of("Air pad", 5)) << "renamed, not rewritten";
    EXPECT_EQ(names(browser().entries()), (std::vector<std::string>{"Breath", "Soft Pad"}));

    // The folder's "more" button, then Rename.
    const Rect drums = browser().place_row(3);
    EXPECT_EQ(stack->send(panel_events::down(drums.x + drums.w - 19, drums.y + 9)), "Open(..)");
    stack->send(panel_events::up(drums.x + drums.w - 19, drums.y + 9));
    stack->choose(0);
    stack->type("Beats");
    stack->press(Key::Enter);
    stack->frame();
    EXPECT_TRUE(fs::is_directory(root / "Beats"));
    EXPECT_FALSE(fs::exists(root / "Drums"));

    // Deleting asks first; Cancel keeps the preset.
    right_click(entry("Soft Pad"));
    // Item 2 of a preset's menu is Delete, and it opens a question before anything is removed.
    stack->choose(2);
    ASSERT_TRUE(stack->top<dialog::Confirm>());
    EXPECT_EQ(stack->top<dialog::Confirm>()->message(), "Delete \u201CSoft Pad\u201D?");
    EXPECT_EQ(press_cancel(), "Close");
    EXPECT_TRUE(fs::exists(root / "Pads/Soft Pad.preset"));
    right_click(entry("Soft Pad"));
    stack->choose(2);
    EXPECT_EQ(press_action(), "Close");
    stack->frame();
    EXPECT_FALSE(fs::exists(root / "Pads/Soft Pad.preset"));
    EXPECT_EQ(notice(), "Deleted \u201CSoft Pad\u201D");

    right_click(place("Bass"));
    // Item 1 of a folder's menu is Delete.
    stack->choose(1);
    // Bass holds Warm and BASS, hence the count of 2 presets.
    EXPECT_EQ(stack->top<dialog::Confirm>()->message(), "Delete \u201CBass\u201D and its 2 presets?");
    press_action();
    stack->frame();
    EXPECT_FALSE(fs::exists(root / "Bass"));

    // The last row is "+ New Folder". Clicking it creates "New Folder" on disk at once and opens a
    // name field, and Enter then renames the folder to Strings.
    EXPECT_EQ(stack->click(middle(browser().place_row(browser().rows().size() - 1))), "Open(..)");
    EXPECT_TRUE(fs::is_directory(root / "New Folder"));
    stack->type("Strings");
    stack->press(Key::Enter);
    stack->frame();
    EXPECT_EQ(browser().place(), Place::user("Strings"));
    // Bass went with its presets, Drums became Beats, Soft Pad was deleted and Air pad became
    // Breath.
    EXPECT_EQ(listing(root), (std::vector<std::string>{"Beats/", "Lead.preset", "Pads/", "Pads/Breath.preset",
                                                       "Strings/", "Sub bass 2.preset"}));
}

TEST_F(BrowserOnDisk, MovesPresetsByDragAndDropAndByTheMoveMenu) {
    open();
    stack->click(place("Pads"));
    const Point air = entry("Air pad"), bass = place("Bass");
    // A press, a short move that starts the drag, and then a move over the Bass row.
    stack->send({raw::Down{{}, air, Button::Left}});
    stack->send(panel_events::move(air.x - 40, air.y));
    stack->send(panel_events::move(bass.x, bass.y));
    ASSERT_TRUE(browser().drop_target(*browser().drag()));
    EXPECT_EQ(stack->send(panel_events::up(bass.x, bass.y)), "Handled");
    EXPECT_EQ(contents(root / "Bass/Air pad.preset"), text_of("Air pad", 5));
    EXPECT_FALSE(fs::exists(root / "Pads/Air pad.preset"));
    // After the drop, the browser follows the preset into its new folder.
    EXPECT_EQ(browser().place(), Place::user("Bass"));

    // Dropped on its own folder: nothing moves.
    const Point warm = entry("Warm");
    stack->send({raw::Down{{}, warm, Button::Left}});
    stack->send(panel_events::move(warm.x - 40, warm.y));
    stack->send(panel_events::move(place("Bass").x, place("Bass").y));
    stack->send(panel_events::up(place("Bass").x, place("Bass").y));
    EXPECT_TRUE(fs::exists(root / "Bass/Warm.preset"));

    stack->click(place(std::nullopt));
    right_click(entry("Lead"));
    // Item 1 of a preset's menu is Move, and it replaces the menu with a list of folders.
    EXPECT_EQ(stack->choose(1), "Replace(..)");
    // The folder list leaves out Uncategorised, where Lead lies, so item 1 is Drums.
    EXPECT_EQ(stack->top<List>()->items, (std::vector<std::string>{"Bass", "Drums", "Pads"}));
    EXPECT_EQ(stack->choose(1), "Close");
    stack->frame();
    EXPECT_EQ(contents(root / "Drums/Lead.preset"), text_of("Lead", 1));
    EXPECT_EQ(browser().place(), Place::user("Drums"));
    EXPECT_EQ(listing(root).size(), 9u) << "six presets and three folders: nothing lost";
}

TEST_F(BrowserOnDisk, ExportsAndSavesAsWithAReplaceQuestion) {
    io = Shared<RecordingIo>::make();
    // This file holds a byte that is not valid UTF-8. The library export must leave it out, and
    // Save As must still treat it as an existing preset.
    put(root / "Broken.preset", "name = \xff\n");
    open();
    stack->click(entry("Lead"));
    stack->tap(footer("Export"));
    // Export's item 0 writes the selected preset alone, and item 1 writes the whole user library.
    stack->choose(0);
    ASSERT_EQ((*io).borrow()->exports.size(), 1u);
    EXPECT_EQ((*io).borrow()->exports[0].file, "Lead.preset");
    stack->tap(footer("Export"));
    stack->choose(1);
    ASSERT_EQ((*io).borrow()->exports.size(), 2u);
    const auto& [file, library, left_out] = (*io).borrow()->exports[1];
    EXPECT_EQ(file, "User presets.presetbank");
    // The empty folder Drums still appears, as a "[Drums/]" section.
    for (const char* section : {"[Lead]", "[Bass/Warm]", "[Pads/Soft Pad]", "[Drums/]"}) {
        EXPECT_NE(library.find(section), std::string::npos) << section;
    }
    EXPECT_EQ(library.find("[Broken]"), std::string::npos);
    EXPECT_EQ(left_out, 1u) << "Broken can't be read";

    // Over an existing preset: asked first, then replaced.
    editor->drag(ControlId{0}, 8);
    EXPECT_EQ(stack->tap(footer("Save As\u2026")), "Open(..)");
    ASSERT_TRUE(stack->top<dialog::SaveAs>());
    // Save As proposes the name of the current preset.
    EXPECT_EQ(stack->top<dialog::SaveAs>()->name_field().text(), "Lead");
    EXPECT_EQ(stack->press(Key::Enter), "Replace(..)");
    EXPECT_EQ(stack->top<dialog::Confirm>()->message(), "Replace \u201CLead\u201D?");
    EXPECT_EQ(contents(root / "Lead.preset"), text_of("Lead", 1)) << "nothing written before the answer";
    EXPECT_EQ(press_action(), "Close");
    stack->frame();
    EXPECT_NE(contents(root / "Lead.preset")->find("p11 = 8"), std::string::npos);
    EXPECT_EQ(notice(), "Saved \u201CLead\u201D");

    // A new name, in a folder chosen from the dialog's menu.
    stack->tap(footer("Save As\u2026"));
    stack->type("Fresh");
    const Rect dialog = stack->panels.back()->rect();
    // The point (100, 48) inside the dialog opens its folder menu, where item 3 is Pads.
    EXPECT_EQ(stack->tap({dialog.x + 100, dialog.y + 48}), "Open(..)");
    EXPECT_EQ(stack->top<List>()->items, (std::vector<std::string>{"Uncategorised", "Bass", "Drums", "Pads"}));
    stack->choose(3);
    EXPECT_EQ(press_action(), "Close");
    EXPECT_NE(contents(root / "Pads/Fresh.preset")->find("name = Fresh"), std::string::npos);
    stack->frame();
    EXPECT_EQ(editor->state.session().place, Place::user("Pads"));

    // A preset that can't be read is still there: the save asks before replacing it.
    stack->click(place(std::nullopt));
    stack->tap(footer("Save As\u2026"));
    // Ctrl+A selects the proposed name, so the typed text replaces it.
    stack->send(panel_events::ctrl('a'));
    stack->type("Broken");
    const Rect folder_box = stack->panels.back()->rect();
    stack->tap({folder_box.x + 100, folder_box.y + 48});
    // Folder item 0 is Uncategorised, where Broken.preset lies.
    stack->choose(0);
    EXPECT_EQ(stack->press(Key::Enter), "Replace(..)");
    EXPECT_EQ(stack->top<dialog::Confirm>()->message(), "Replace \u201CBroken\u201D?");
    EXPECT_EQ(press_cancel(), "Close");
    EXPECT_EQ(contents(root / "Broken.preset"), "name = \xff\n");
}

// Pictures for a person: an empty store, a full store with a long list, a search, and the open
// menus and dialogs, on this product's 1290 × 150 panel and on a 900 × 600 one.
class BrowserPictures : public BrowserOnDisk {
protected:
    // Adds seven more folders, 40 Pads presets with levels cycling from 0 to 9, and one name too
    // long for its row.
    void fill_store() {
        for (const char* f : {"Arps", "Keys", "Leads", "Plucks", "Strings", "Textures", "Vocals"}) {
            fs::create_directory(root / f);
        }
        const char* words[] = {"Amber", "Brass", "Cinder",  "Drift", "Ember",
                               "Frost", "Glass", "Harbour", "Iris",  "Juniper"};
        for (int i = 0; i < 40; ++i) {
            lay("Pads/" + std::string(words[i % 10]) + " Pad " + std::to_string(i + 1), i % 10);
        }
        lay("Pads/A very long preset name that will not fit in its row at all, cut at the edge", 1);
    }
    // The same scene on both panels (and at scale 2 on the larger one); `current` and `at` as
    // for `open`.
    void pictures(const std::string& what, const std::function<void()>& setup,
                  std::optional<std::string> current = std::nullopt, std::optional<Place> at = std::nullopt) {
        for (const Layout* layout : {&PRODUCT_PANEL, &LARGE_PANEL}) {
            // Each open replaces the editor and stack, so setup runs on a freshly opened browser
            // for each layout.
            open(*layout, current, at);
            setup();
            const Size s = layout->size;
            const std::string size = std::to_string(int(s.w)) + "x" + std::to_string(int(s.h));
            picture(*stack, "browser_" + what + "_" + size + ".png");
            // Only the larger panel also gets a picture at scale 2.
            if (layout == &LARGE_PANEL) picture(*stack, "browser_" + what + "_" + size + "_x2.png", 2);
        }
    }
    // Hovers entry row i of the browser.
    void hover_entry(std::size_t i) {
        const Point p = middle(browser().preset_row(i));
        stack->send(panel_events::move(p.x, p.y));
    }
};

TEST_F(BrowserPictures, EmptyStore) {
    // The store folder is removed to show the empty state, then recreated so that TearDown's
    // listing of the data home still matches.
    fs::remove_all(root);
    pictures("empty", [] {});
    EXPECT_FALSE(fs::exists(root)) << "looking creates nothing";
    fs::create_directories(root);
}

TEST_F(BrowserPictures, FullStoreWithALongList) {
    fill_store();
    pictures(
        "full", [&] { hover_entry(*browser().preset_list().selected + 1); }, "Ember Pad 5", Place::user("Pads"));
}

TEST_F(BrowserPictures, ASearch) {
    fill_store();
    pictures("search", [&] {
        stack->type("pad 1");
        const Point hot = footer("Save As\u2026");
        stack->send(panel_events::move(hot.x, hot.y));
    });
}

TEST_F(BrowserPictures, MenusAndDialogs) {
    fill_store();
    io = Shared<RecordingIo>::make();
    const Place pads = Place::user("Pads");
    pictures(
        "menu",
        [&] {
            const std::size_t row = *browser().preset_list().selected;
            hover_entry(row);
            const Rect r = browser().preset_row(row);
            // Presses the selected row's more button, at (w - 19, 9) as for folders, leaving its
            // menu open.
            stack->send(panel_events::down(r.x + r.w - 19, r.y + 9));
        },
        "Brass Pad 2", pads);
    pictures(
        "confirm",
        [&] {
            right_click(place("Pads"));
            // Folder item 1 asks whether to delete Pads and its presets.
            stack->choose(1);
        },
        std::nullopt, pads);
    pictures(
        "save_as", [&] { stack->tap(footer("Save As\u2026")); }, "Lead", Place::user("Pads"));
    pictures(
        "replace",
        [&] {
            stack->tap(footer("Save As\u2026"));
            // Enter on the proposed name Lead, which already exists, brings up the replace
            // question.
            stack->press(Key::Enter);
        },
        "Lead", Place::user(std::nullopt));
    pictures(
        "drag",
        [&] {
            // Drags the first Bass preset over Drums and never releases, so the picture shows the
            // drag in progress.
            const Point from = middle(browser().preset_row(0)), to = place("Drums");
            stack->send({raw::Down{{}, from, Button::Left}});
            stack->send(panel_events::move(from.x - 30, from.y));
            stack->send(panel_events::move(to.x, to.y));
        },
        std::nullopt, Place::user("Bass"));
    pictures(
        "rename",
        [&] {
            right_click(middle(browser().preset_row(1)));
            // Rename on the second row, with a new name typed but not confirmed.
            stack->choose(0);
            stack->type("Amber Pad One");
        },
        std::nullopt, pads);
}

}  // namespace
