// The preset browser over a store in memory: where it opens, how it follows the session and its
// dialogs, its footer and drag geometry, and its key and pointer input.

#include "skeinframe/browser.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "skeinframe/browser_dialogs.hpp"
#include "skeinframe/memory_store.hpp"
#include "skeinframe_testing/browser_support.hpp"

namespace {

using namespace skeinframe;
using namespace browser_support;
using browser::Entry;
using browser::Held;
using browser::PlaceRow;

// A pointer at no number, used to check that the ghost still clamps into the browser.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Two factory folders, Keys and Bass, with one preset each, so a factory place and a factory
// preset can be clicked.
constexpr FactoryPreset FACTORY[] = {
    {"Keys", "Warm Pad", "name = Warm Pad\np11 = 3\n"},
    {"Bass", "Sub", "name = Sub\np11 = 4\n"},
};

// Every store preset carries the name line a load needs and the same p11 value of 5, which a load
// shows in the model.
std::string text_of(std::string_view name) { return "name = " + std::string(name) + "\np11 = 5\n"; }

// An editor whose store holds these presets (and empty folders), and its panel stack.
struct Browsing {
    // The editor state keeps the layout it is given by address: this copy outlives a caller's
    // temporary.
    Layout layout;
    // layout is declared before editor so it is initialised first; the editor is built from it and
    // keeps its address.
    fixture::Editor editor;
    // Built from editor.state, so it must follow editor in declaration order.
    Stack stack{editor.state};

    // Folders are added before presets, then the store is handed to the editor state with the
    // factory span; later writes in the tests go through the session's shared store.
    explicit Browsing(std::initializer_list<PresetPath> presets, std::initializer_list<const char*> folders = {},
                      std::span<const FactoryPreset> factory = {}, const Layout& given = LARGE_PANEL)
        : layout(given), editor(layout) {
        auto store = std::make_unique<MemoryStore>();
        for (const char* f : folders) EXPECT_TRUE(store->add_folder(f));
        for (const PresetPath& p : presets) EXPECT_TRUE(store->write(p, text_of(p.name)));
        editor.state.set_presets(std::move(store), factory);
    }
    EditorState& state() { return editor.state; }
    // Opens the browser on the stack and returns it; row and point helpers below read the browser
    // on the stack, so they need this first.
    PresetBrowser& open() {
        open_browser(stack);
        return stack.browser();
    }
    // Reads the store's current folder tree through the session's shared cell; index 0 is the root
    // and named folders follow.
    std::vector<Folder> tree() { return (*state().session().store->borrow())->tree(); }
    // Linear search of the rows now shown; nullopt when the place has no row.
    std::optional<std::size_t> row_of(const Place& place) {
        const auto& rows = stack.browser().rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i] == PlaceRow::of(place)) return i;
        }
        return std::nullopt;
    }
    // Dereferences row_of, so the place must be listed.
    Point place_point(const Place& place) { return middle(stack.browser().place_row(*row_of(place))); }
    Point entry_point(std::size_t i) { return middle(stack.browser().preset_row(i)); }
    // The status-line notice lives in the browser's shared state, not in the session.
    std::optional<std::string> notice() { return stack.browser().shared().borrow()->notice; }
};

std::vector<std::string> names(const std::vector<Entry>& entries) {
    std::vector<std::string> out;
    for (const Entry& e : entries) out.push_back(e.name);
    return out;
}

// A given place wins when it still exists and gives the root when it doesn't; with no place, a
// preset of the session's name is looked up factory first, then the first factory folder, then the
// root.
TEST(PresetBrowser, OpensWhereTheCurrentPresetLives) {
    struct Case {
        const char* what;
        bool factory;
        std::optional<std::string> name;
        std::optional<Place> place;
        Place want;
    };
    const Case cases[] = {
        {"the current place", true, "Air", Place::user("Pads"), Place::user("Pads")},
        {"a name without a place: its first preset, factory first", true, "Sub", std::nullopt, Place::factory("Bass")},
        {"a user preset's name without a place", true, "Air", std::nullopt, Place::user("Pads")},
        {"an unknown name: the first factory folder", true, "Nope", std::nullopt, Place::factory("Keys")},
        {"nothing current and no factory presets: the root", false, std::nullopt, std::nullopt,
         Place::user(std::nullopt)},
        {"a restored place whose folder is gone: the root", false, "Air", Place::user("Gone"),
         Place::user(std::nullopt)},
        {"a factory folder the product no longer has: the root", false, "Sub", Place::factory("Bass"),
         Place::user(std::nullopt)},
    };
    for (const Case& c : cases) {
        // A fresh editor per case over the same Pads/Air store, with or without the factory
        // presets.
        Browsing b({{"Pads", "Air"}}, {},
                   c.factory ? std::span<const FactoryPreset>(FACTORY) : std::span<const FactoryPreset>());
        b.state().set_preset_name(c.name);
        b.state().set_preset_place(c.place);
        EXPECT_EQ(b.open().place(), c.want) << c.what;
    }
}

TEST(PresetBrowser, AnEmptyStoreShowsTheRootSelectedAndNoPresets) {
    Browsing b({});
    PresetBrowser& browser = b.open();
    EXPECT_EQ(browser.place_labels(), (std::vector<std::string>{"USER", "   Uncategorised", "   + New Folder"}));
    // Row 0 is the USER header, so the root is row 1.
    EXPECT_EQ(browser.place_list().selected, 1u);
    EXPECT_TRUE(browser.entries().empty());
    EXPECT_EQ(debug_text(browser),
              "PresetBrowser { rect: Rect { x: 190, y: 140, w: 520, h: 320 }, place: User(None), query: \"\", entries: "
              "0, .. }");
}

TEST(PresetBrowser, TheCurrentPresetIsSelectedAndCentredInItsColumn) {
    std::vector<PresetPath> many;
    // The zero padding keeps Pad 30 at index 30 of the listed order, which the selection check
    // relies on.
    for (int i = 0; i < 40; ++i) many.push_back({"Pads", "Pad " + std::string(i < 10 ? "0" : "") + std::to_string(i)});
    Browsing b({});
    // Written through the session's shared store after the editor holds it, and before the browser
    // opens.
    for (const PresetPath& p : many) ASSERT_TRUE((*b.state().session().store->borrow_mut())->write(p, text_of(p.name)));
    b.state().set_preset_name("Pad 30");
    b.state().set_preset_place(Place::user("Pads"));
    const PresetBrowser& browser = b.open();
    EXPECT_EQ(browser.preset_list().selected, 30u);
    // 40 rows in a 258-high column (ch 258): row 30's top 540 less (258 − 18) / 2.
    EXPECT_FLOAT_EQ(browser.preset_list().scroll, 420);
}

TEST(PresetBrowser, UpdateRebuildsOnceForEachChangeOfTheSessionOrADialog) {
    Browsing b({{"Pads", "Air"}, {"Keys", "Rhodes"}});
    PresetBrowser& browser = b.open();
    // Nothing has changed since opening, so nothing is redrawn.
    EXPECT_EQ(browser.update(b.state()), Redraw::nothing());

    b.state().flash_preset("Imported \u201CLead\u201D");
    // A session flash shows once: the first update redraws and copies it into the notice, the next
    // finds nothing new.
    EXPECT_EQ(browser.update(b.state()), Redraw::whole());
    EXPECT_EQ(b.notice(), "Imported \u201CLead\u201D") << "the session's messages show in the status line";
    EXPECT_EQ(browser.update(b.state()), Redraw::nothing());

    browser::Shared::done(browser.shared(), "Deleted", Place::user("Pads"));
    // done marks the shared state dirty; the update rebuilds, takes the place given and clears the
    // mark.
    EXPECT_EQ(browser.update(b.state()), Redraw::whole());
    EXPECT_EQ(browser.place(), Place::user("Pads"));
    EXPECT_EQ(names(browser.entries()), (std::vector<std::string>{"Air"}));
    EXPECT_EQ(browser.update(b.state()), Redraw::nothing()) << "the mark is taken";

    ASSERT_TRUE((*b.state().session().store->borrow_mut())->remove_folder("Pads"));
    // No place is given and the shown folder was removed, so the rebuild falls back to the root.
    browser::Shared::done(browser.shared(), std::nullopt, std::nullopt);
    EXPECT_EQ(browser.update(b.state()), Redraw::whole());
    EXPECT_EQ(browser.place(), Place::user(std::nullopt)) << "the selected folder went: the root";
}

TEST(PresetBrowser, FooterButtonsDependOnTheServiceAndPackAgainstTheRightEdge) {
    struct Case {
        std::optional<bool> shares;  // none: no service
        std::vector<std::string> labels;
    };
    // Without a service only the four local buttons show; any service adds Export and Import, and
    // one that shares adds Share after them.
    const Case cases[] = {
        {std::nullopt, {"Random", "Init", "Save", "Save As\u2026"}},
        {false, {"Export", "Import", "Random", "Init", "Save", "Save As\u2026"}},
        {true, {"Export", "Import", "Share", "Random", "Init", "Save", "Save As\u2026"}},
    };
    for (const Case& c : cases) {
        Browsing b({});
        // The flag passed to make decides whether the recording service can share.
        if (c.shares) b.state().set_preset_io(Shared<RecordingIo>::make(*c.shares));
        const PresetBrowser& browser = b.open();
        EXPECT_EQ(browser.footer_labels(), c.labels);
        const Rect last = browser.footer_button(c.labels.size() - 1);
        const Rect r = browser.rect();
        // Positions are rounded, so ends and gaps get one unit of slack.
        EXPECT_NEAR(last.x + last.w, r.x + r.w - 5, 1) << "4 after the last button, 1 inside the outline";
        EXPECT_EQ(last.y, r.y + r.h - 25);
        for (std::size_t i = 1; i < c.labels.size(); ++i) {
            const Rect a = browser.footer_button(i - 1), b2 = browser.footer_button(i);
            EXPECT_NEAR(b2.x - (a.x + a.w), 4, 1) << c.labels[i];
        }
    }
}

TEST(PresetBrowser, AFooterTooWideForTheBrowserShrinksEveryButtonAlike) {
    // A 250-wide editor gives a 234-wide browser, 16 smaller as in the sizing test; the seven
    // buttons of a sharing service can't fit at natural width, so their slots shrink.
    Browsing b({}, {}, {}, Layout{fixture::CONTROLS, {}, Size{250, 200}});
    b.state().set_preset_io(Shared<RecordingIo>::make(true));
    const PresetBrowser& browser = b.open();
    ASSERT_EQ(browser.rect().w, 234);
    // The slots shrink to w − 6 in all: the first button starts 5 inside, the last ends before
    // the right edge less its shrunk gap.
    EXPECT_EQ(browser.footer_button(0).x, browser.rect().x + 5);
    const Rect last = browser.footer_button(6);
    EXPECT_LT(last.x + last.w, browser.rect().x + browser.rect().w - 1);
}

TEST(PresetBrowser, ADropTargetIsAnotherUserPlaceUnderThePointer) {
    // Pads holds the dragged Air and Keys is an empty user folder; FACTORY adds a factory folder
    // also called Keys, so a matching name alone doesn't make a target.
    Browsing b({{"Pads", "Air"}, {std::nullopt, "Root One"}}, {"Keys"}, FACTORY);
    b.state().set_preset_place(Place::user("Pads"));
    PresetBrowser& browser = b.open();
    const Entry air{"Air", Place::user("Pads")};
    // A target pairs the row index with the folder name, nullopt for the root.
    const auto over = [&](Point p) { return browser.drop_target(Held{air, p}); };
    const std::size_t keys = *b.row_of(Place::user("Keys")), root = *b.row_of(Place::user(std::nullopt));
    EXPECT_EQ(over(b.place_point(Place::user("Keys"))), std::make_pair(keys, std::optional<std::string>("Keys")));
    EXPECT_EQ(over(b.place_point(Place::user(std::nullopt))), std::make_pair(root, std::optional<std::string>()));
    struct Case {
        const char* what;
        Point p;
    };
    // The last case uses the row one past the end, below the list, at the mid-height a next row
    // would have.
    const Case none[] = {
        {"its own folder", b.place_point(Place::user("Pads"))},
        {"a factory folder", b.place_point(Place::factory("Keys"))},
        {"a header", middle(browser.place_row(0))},
        {"the new-folder row", middle(browser.place_row(browser.rows().size() - 1))},
        {"the preset column", b.entry_point(0)},
        {"below the last row", {b.place_point(Place::user("Keys")).x, browser.place_row(browser.rows().size()).y + 9}},
    };
    for (const Case& c : none) EXPECT_EQ(over(c.p), std::nullopt) << c.what;
    // The held entry must still be listed; Gone is not, so nothing is a target.
    EXPECT_EQ(browser.drop_target(Held{{"Gone", Place::user("Pads")}, b.place_point(Place::user("Keys"))}), std::nullopt)
        << "a preset no longer listed";
}

TEST(PresetBrowser, TheGhostFollowsThePointerInsideTheBrowserEvenWhenTooShortForIt) {
    Browsing b({{std::nullopt, "Lead"}});
    PresetBrowser& browser = b.open();  // (190, 140, 520, 320)
    const Entry lead{"Lead", Place::user(std::nullopt)};
    const Lettering l = Lettering::shared();
    // The ghost is the label's measured width plus 12, so the expectations measure it the same
    // way.
    const float gw = l.text.borrow_mut()->width(*l.face, "Lead", 11, 1) + 12;
    struct Case {
        const char* what;
        Point p;
        Rect want;
    };
    // The ghost sits 10 right of and 9 above the pointer, 18 high, clamped 1 inside (190, 140,
    // 520, 320): right edge 709, top 141, lowest top 460 − 1 − 18 = 441. A NaN pointer ends at the
    // right and bottom clamps.
    const Case cases[] = {
        {"beside the pointer", {300, 300}, {310, 291, gw, 18}},
        {"at the right edge", {700, 300}, {709 - gw, 291, gw, 18}},
        {"a pointer at no number", {NaN, NaN}, {709 - gw, 441, gw, 18}},
        {"above the top", {300, 100}, {310, 141, gw, 18}},
        {"below the bottom", {300, 600}, {310, 441, gw, 18}},
    };
    for (const Case& c : cases) EXPECT_EQ(browser.ghost_rect(Held{lead, c.p}, 1), c.want) << c.what;
    EXPECT_EQ(browser.ghost_rect(Held{{"Gone", Place::user(std::nullopt)}, {300, 300}}, 1), std::nullopt);

    // A browser 10 high (an editor 26 high): the bounds cross and the top one wins.
    Browsing tiny({{std::nullopt, "Lead"}}, {}, {}, Layout{fixture::CONTROLS, {}, Size{600, 26}});
    PresetBrowser& small = tiny.open();
    ASSERT_EQ(small.rect().h, 10);
    // With h 10 the lowest top y + 10 − 1 − 18 lies above the top bound y + 1, and every pointer,
    // NaN included, gets the top bound.
    for (const float py : {0.0f, 13.0f, 100.0f, NaN}) {
        EXPECT_EQ(small.ghost_rect(Held{lead, {50, py}}, 1)->y, small.rect().y + 1) << py;
    }
}

TEST(PresetBrowser, TheCursorPointsOverEveryExistingRow) {
    Browsing b({{std::nullopt, "Lead"}});
    const PresetBrowser& browser = b.open();
    // Headers count as rows for the cursor, as entries do; past the last entry or away from the
    // lists it is the arrow.
    const Point header = middle(browser.place_row(0)), entry = b.entry_point(0);
    EXPECT_EQ(browser.cursor(header.x, header.y), Cursor::PointingHand);
    EXPECT_EQ(browser.cursor(entry.x, entry.y), Cursor::PointingHand);
    EXPECT_EQ(browser.cursor(entry.x, entry.y + 18), Cursor::Arrow) << "past the last entry";
    EXPECT_EQ(browser.cursor(browser.rect().x + 10, browser.rect().y + 10), Cursor::Arrow);
}

TEST(PresetBrowserInput, APressDragsOnlyPastFourUnitsAndADropMovesThePresetAndItsCurrentPlace) {
    Browsing b({{"Pads", "Air"}, {"Pads", "Bell"}}, {"Keys"});
    b.state().set_preset_name("Air");
    b.state().set_preset_place(Place::user("Pads"));
    Stack& s = b.stack;
    PresetBrowser& browser = b.open();
    const Point start = b.entry_point(0);
    // A left down on an entry records a press but no drag yet.
    s.send({raw::Down{{}, start, Button::Left}});
    ASSERT_TRUE(browser.press());
    // A move of exactly 4 keeps the press; 4.1 passes the threshold, starts the drag and asks for
    // a repaint.
    s.send(panel_events::move(start.x + 4, start.y));
    EXPECT_FALSE(browser.drag()) << "4 units is still a press";
    const std::string repaint = s.send(panel_events::move(start.x + 4.1f, start.y));
    EXPECT_EQ(repaint.substr(0, 7), "Repaint");
    ASSERT_TRUE(browser.drag());
    EXPECT_EQ(browser.drag()->entry, (Entry{"Air", Place::user("Pads")}));

    const Point keys = b.place_point(Place::user("Keys"));
    s.send(panel_events::move(keys.x, keys.y));
    // The drop target's row and the ghost, each grown by 2.
    const std::vector<Rect> rects = browser.drag_rects(*browser.drag());
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1], browser::grown(browser.place_row(*b.row_of(Place::user("Keys"))), 2));
    // Neither Leave nor Cancel ends a drag, so the later release can still land.
    s.send(RawEvent{raw::Leave{}});
    s.send({raw::Cancel{}});
    EXPECT_TRUE(browser.drag()) << "a leave or cancel keeps the drag";

    // The release over Keys ends press and drag and moves Air out of Pads; since Air was current,
    // both the browser's place and the session's place follow it.
    EXPECT_EQ(s.send(panel_events::up(keys.x, keys.y)), "Handled");
    EXPECT_FALSE(browser.drag());
    EXPECT_FALSE(browser.press());
    EXPECT_EQ(b.tree()[1], (Folder{"Keys", {"Air"}}));
    EXPECT_EQ(b.tree()[2], (Folder{"Pads", {"Bell"}}));
    EXPECT_EQ(browser.place(), Place::user("Keys")) << "the browser shows where the preset went";
    EXPECT_EQ(b.state().session().place, Place::user("Keys")) << "the current preset moved with it";
    EXPECT_EQ(names(browser.entries()), (std::vector<std::string>{"Air"}));
}

TEST(PresetBrowserInput, ADropAnywhereButAnotherUserFolderMovesNothing) {
    struct Case {
        const char* what;
        // Each case computes its release point from the fresh browser, since row positions are
        // known only after open.
        std::function<Point(Browsing&)> at;
    };
    const Case cases[] = {
        {"its own folder", [](Browsing& b) { return b.place_point(Place::user("Pads")); }},
        {"a header", [](Browsing& b) { return middle(b.stack.browser().place_row(0)); }},
        {"the new-folder row",
         [](Browsing& b) { return middle(b.stack.browser().place_row(b.stack.browser().rows().size() - 1)); }},
        {"outside the places column", [](Browsing& b) { return b.entry_point(1); }},
    };
    for (const Case& c : cases) {
        Browsing b({{"Pads", "Air"}, {"Pads", "Bell"}}, {"Keys"});
        b.state().set_preset_place(Place::user("Pads"));
        b.open();
        const Point start = b.entry_point(0), end = c.at(b);
        b.stack.send({raw::Down{{}, start, Button::Left}});
        // A 30-unit move passes the 4-unit threshold, so a drag is under way before the release.
        b.stack.send(panel_events::move(start.x, start.y + 30));
        b.stack.send(panel_events::move(end.x, end.y));
        // A drop that moves nothing is still handled, and Pads keeps both presets.
        EXPECT_EQ(b.stack.send(panel_events::up(end.x, end.y)), "Handled") << c.what;
        EXPECT_EQ(b.tree()[2], (Folder{"Pads", {"Air", "Bell"}})) << c.what;
        EXPECT_EQ(b.stack.browser().place(), Place::user("Pads")) << c.what;
    }
}

TEST(PresetBrowserInput, AReleaseActsOnThePressedPresetEvenWhenTheListWasRebuiltMeanwhile) {
    // A drag starts on a row; meanwhile "Air" goes and the list is rebuilt, so "Bell" moves up
    // into row 0. The release moves the preset pressed, never the one now in its row.
    struct Case {
        const char* what;
        std::size_t row;
        Folder keys, pads;
    };
    const Case cases[] = {
        {"Bell, pressed in row 1, is moved", 1, {"Keys", {"Bell"}}, {"Pads", {}}},
        {"Air, pressed in row 0, has gone: Bell stays", 0, {"Keys", {}}, {"Pads", {"Bell"}}},
    };
    for (const Case& c : cases) {
        Browsing b({{"Pads", "Air"}, {"Pads", "Bell"}}, {"Keys"});
        b.state().set_preset_place(Place::user("Pads"));
        PresetBrowser& browser = b.open();
        const Point start = b.entry_point(c.row);
        b.stack.send({raw::Down{{}, start, Button::Left}});
        b.stack.send(panel_events::move(start.x, start.y + 30));
        // The store changes behind the browser; done marks it dirty and frame lets the stack
        // rebuild the list before the release.
        ASSERT_TRUE((*b.state().session().store->borrow_mut())->remove({"Pads", "Air"}));
        browser::Shared::done(browser.shared(), std::nullopt, std::nullopt);
        b.stack.frame();
        const Point keys = b.place_point(Place::user("Keys"));
        b.stack.send(panel_events::move(keys.x, keys.y));
        EXPECT_EQ(b.stack.send(panel_events::up(keys.x, keys.y)), "Handled") << c.what;
        // Bell, pressed in row 1, is moved although it now sits in row 0; Air, pressed in row 0,
        // no longer exists, so nothing moves.
        EXPECT_EQ(b.tree()[1], c.keys) << c.what;
        EXPECT_EQ(b.tree()[2], c.pads) << c.what;
    }
}

TEST(PresetBrowserInput, HoverMarksFollowThePointerAndStayOverALeave) {
    Browsing b({{std::nullopt, "Lead"}});
    PresetBrowser& browser = b.open();
    const Rect random = browser.footer_button(0);
    // Moving onto a footer button repaints only that button's rectangle.
    EXPECT_EQ(b.stack.send(panel_events::move(random.x + 2, random.y + 2)),
              panel_events::shown(Reply::repaint({random})));
    EXPECT_EQ(browser.hovered_button(), 0u);
    b.stack.send(RawEvent{raw::Leave{}});
    EXPECT_EQ(browser.hovered_button(), 0u) << "drawn hot until the next move";
    const Rect close = browser.geometry().close_hit();
    // Moving onto the close square makes it hot and clears the footer hover.
    b.stack.send(panel_events::move(close.x + 3, close.y + 3));
    EXPECT_TRUE(browser.close_hot());
    EXPECT_EQ(browser.hovered_button(), std::nullopt);
    const Point lead = b.entry_point(0);
    b.stack.send(panel_events::move(lead.x, lead.y));
    EXPECT_EQ(browser.hovered_entry(), 0u);
    // A move within the same entry row changes no mark, so the event is ignored and nothing
    // repaints.
    EXPECT_EQ(b.stack.send(panel_events::move(lead.x + 1, lead.y)), "Ignored") << "the same row: nothing to repaint";
}

TEST(PresetBrowserInput, RightPressesOpenTheRowMenusOfUserRowsOnly) {
    Browsing b({{"Pads", "Air"}}, {}, FACTORY);
    b.state().set_preset_place(Place::user("Pads"));
    PresetBrowser& browser = b.open();
    const auto right = [&](Point p) { return b.stack.send({raw::Down{{}, p, Button::Right}}); };
    // Neither the root nor a factory folder has a row menu, yet the press is handled.
    EXPECT_EQ(right(b.place_point(Place::user(std::nullopt))), "Handled") << "the root has no menu";
    EXPECT_EQ(right(b.place_point(Place::factory("Keys"))), "Handled");
    const Point air = b.entry_point(0);
    EXPECT_EQ(right(air), "Open(..)");
    ASSERT_TRUE(b.stack.top<List>());
    EXPECT_EQ(b.stack.top<List>()->items, (std::vector<std::string>{"Rename", "Move to\u2026", "Delete"}));
    // The menu opens at the pointer, 150 wide and 18 per item plus 6: three items give 60, two
    // give 42.
    EXPECT_EQ(b.stack.top<List>()->rect(), (Rect{air.x, air.y, 150, 60}));
    // Popping the menu by hand leaves the browser alone on the stack for the next press.
    b.stack.panels.pop_back();
    EXPECT_EQ(right(b.place_point(Place::user("Pads"))), "Open(..)");
    EXPECT_EQ(b.stack.top<List>()->items, (std::vector<std::string>{"Rename", "Delete"}));
    EXPECT_EQ(b.stack.top<List>()->rect().h, 42);
    b.stack.panels.pop_back();

    // A factory preset has no menu.
    b.stack.click(b.place_point(Place::factory("Keys")));
    // Clicking the factory folder lists its one preset; a right press on it opens nothing, so the
    // stack stays one deep.
    ASSERT_EQ(names(browser.entries()), (std::vector<std::string>{"Warm Pad"}));
    EXPECT_EQ(right(b.entry_point(0)), "Handled");
    EXPECT_EQ(b.stack.depth(), 1u);
}

TEST(PresetBrowserInput, ALeftPressOnTheMoreSpanOpensTheMenuInsteadOfAPress) {
    Browsing b({{"Pads", "Air"}});
    b.state().set_preset_place(Place::user("Pads"));
    PresetBrowser& browser = b.open();
    const Rect row = browser.preset_row(0);
    // 20 before a preset row's right edge, and 29 before a folder row's, both lie in the more span
    // (30 to 8 before it); the press opens the menu and records no press, so no drag can start.
    EXPECT_EQ(b.stack.send(panel_events::down(row.x + row.w - 20, row.y + 9)), "Open(..)");
    EXPECT_FALSE(browser.press());
    b.stack.panels.pop_back();
    const Rect folder = browser.place_row(*b.row_of(Place::user("Pads")));
    EXPECT_EQ(b.stack.send(panel_events::down(folder.x + folder.w - 29, folder.y + 9)), "Open(..)");
    EXPECT_EQ(b.stack.top<List>()->items, (std::vector<std::string>{"Rename", "Delete"}));
}

TEST(PresetBrowserInput, PlaceClicksSelectAPlaceAndClearTheSearchWhileHeadersOnlyRebuild) {
    Browsing b({{"Pads", "Air"}, {std::nullopt, "Pad Root"}});
    PresetBrowser& browser = b.open();
    // Clicking the search field focuses it so typed text becomes the query.
    b.stack.click(middle(browser.geometry().search()));
    b.stack.type("pad");
    ASSERT_EQ(browser.query(), "pad");
    // A header click is handled but leaves the query and the root place as they were.
    EXPECT_EQ(b.stack.click(middle(browser.place_row(0))), "Handled");
    EXPECT_EQ(browser.query(), "pad") << "a header click changes nothing";
    EXPECT_EQ(browser.place(), Place::user(std::nullopt));
    // A place click selects the place and clears both the query and the search field's text.
    EXPECT_EQ(b.stack.click(b.place_point(Place::user("Pads"))), "Handled");
    EXPECT_EQ(browser.place(), Place::user("Pads"));
    EXPECT_EQ(browser.query(), "");
    EXPECT_EQ(browser.search().text(), "");
    EXPECT_EQ(names(browser.entries()), (std::vector<std::string>{"Air"}));
}

TEST(PresetBrowserInput, TheNewFolderRowMakesTheNextFreeNameAndOpensItsNameField) {
    // A lower-case "new folder" already blocks "New Folder" and "New Folder 2" is taken, so the
    // result shows names compared regardless of case.
    Browsing b({}, {"new folder", "New Folder 2"});
    PresetBrowser& browser = b.open();
    // The click creates and selects the folder at once and opens a name field over its row.
    EXPECT_EQ(b.stack.click(middle(browser.place_row(browser.rows().size() - 1))), "Open(..)");
    EXPECT_EQ(browser.place(), Place::user("New Folder 3"));
    const TextField* field = b.stack.top<TextField>();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "New Folder 3");
    EXPECT_EQ(field->rect(), browser.place_row(*b.row_of(Place::user("New Folder 3"))));
    b.stack.type("Drums");
    // Enter closes the field; the rename applies on the next frame, after which the folder is
    // Drums and the tree holds the root and three folders.
    EXPECT_EQ(b.stack.press(Key::Enter), "Close");
    b.stack.frame();
    EXPECT_EQ(browser.place(), Place::user("Drums"));
    EXPECT_EQ(b.tree().size(), 4u);
    EXPECT_EQ(b.tree()[1].name, "Drums");
}

TEST(PresetBrowserInput, TypingFiltersArrowsMoveTheSelectionAndEnterLoads) {
    Browsing b({{"Pads", "Air pad"}, {"Keys", "Soft Pad"}, {std::nullopt, "Lead"}});
    PresetBrowser& browser = b.open();
    // Typing with the browser on top goes to the search; results span folders in tree order, Keys
    // before Pads, with long labels.
    b.stack.type("pad");
    EXPECT_EQ(names(browser.entries()), (std::vector<std::string>{"Soft Pad", "Air pad"}));
    EXPECT_EQ(browser.preset_labels()[0], "Soft Pad  \u00B7  User \u00B7 Keys");
    EXPECT_EQ(b.stack.press(Key::ArrowDown), "Handled");
    EXPECT_EQ(b.stack.press(Key::ArrowDown), "Handled");
    // Two arrow presses leave index 1, Air pad, selected, and Enter loads it into the session with
    // its place and the text's p11 value of 5.
    EXPECT_EQ(browser.preset_list().selected, 1u);
    EXPECT_EQ(b.stack.press(Key::Enter), "Handled");
    EXPECT_EQ(b.state().session().name, "Air pad");
    EXPECT_EQ(b.state().session().place, Place::user("Pads"));
    EXPECT_EQ(b.state().model().value(fixture::LEVEL), 5);
    // Backspace edits the query; key releases are not used.
    b.stack.press(Key::Backspace);
    EXPECT_EQ(browser.query(), "pa");
    EXPECT_EQ(b.stack.send(panel_events::released(Key::Backspace)), "Ignored");
}

TEST(PresetBrowserInput, LoadingAPresetThatIsGoneOrBrokenLeavesANoticeAndTheValues) {
    Browsing b({{std::nullopt, "Ghost"}, {std::nullopt, "Bad"}});
    PresetBrowser& browser = b.open();
    // After opening, Bad is rewritten without a name line and Ghost removed, so the shown list is
    // stale: row 0 is Bad, row 1 Ghost.
    ASSERT_TRUE((*b.state().session().store->borrow_mut())->write({std::nullopt, "Bad"}, "p11 = 3\n"));
    ASSERT_TRUE((*b.state().session().store->borrow_mut())->remove({std::nullopt, "Ghost"}));
    b.stack.click(b.entry_point(1));
    // Loading a preset that has gone leaves a notice and changes nothing.
    EXPECT_EQ(b.notice(), "\u201CGhost\u201D has gone");
    b.stack.click(b.entry_point(0));
    EXPECT_EQ(b.notice(), "\u201CBad\u201D: no `name = ...` line");
    // A broken preset names its problem; the session stays unnamed and the model keeps its value
    // of 2.
    EXPECT_EQ(b.state().session().name, std::nullopt);
    EXPECT_EQ(b.state().model().value(fixture::LEVEL), 2);
    // An index past the entries returns a result whose what holds its variant's first alternative.
    EXPECT_EQ(browser.load(99, b.state()).what.index(), 0u) << "an index past the entries is ignored";
}

TEST(PresetBrowserInput, TheFooterButtonsRunTheSessionsOperations) {
    Browsing b({{std::nullopt, "Lead"}}, {}, FACTORY);
    auto io = Shared<RecordingIo>::make(true);
    b.state().set_preset_io(io);
    PresetBrowser& browser = b.open();
    // Finds a button by label, since which buttons exist depends on the service.
    const auto button = [&](std::string_view label) {
        const auto labels = browser.footer_labels();
        const auto at = std::find(labels.begin(), labels.end(), label) - labels.begin();
        return middle(browser.footer_button(static_cast<std::size_t>(at)));
    };
    // say sets a notice that Random and then Init must each clear.
    browser::PresetBrowser::say(browser.shared(), "old");
    EXPECT_EQ(b.stack.tap(button("Random")), "Handled");
    EXPECT_EQ(b.state().session().name, "Random");
    EXPECT_EQ(b.notice(), std::nullopt);
    browser::PresetBrowser::say(browser.shared(), "old");
    b.stack.tap(button("Init"));
    EXPECT_EQ(b.state().session().name, std::nullopt);
    EXPECT_EQ(b.notice(), std::nullopt);
    // Import and Share go to the recording service; a share also leaves a notice.
    b.stack.tap(button("Import"));
    EXPECT_EQ(io.borrow()->imports, 1);
    b.stack.tap(button("Share"));
    EXPECT_EQ(b.notice(), "Link copied");
    EXPECT_EQ(io.borrow()->shared.size(), 1u);

    // "Save" of a factory preset asks for a name; of a user preset it saves in place.
    b.stack.click(b.place_point(Place::factory("Keys")));
    b.stack.click(b.entry_point(0));
    ASSERT_EQ(b.state().session().name, "Warm Pad");
    EXPECT_EQ(b.stack.tap(button("Save")), "Open(..)");
    EXPECT_TRUE(b.stack.top<dialog::SaveAs>());
    b.stack.panels.pop_back();
    b.stack.click(b.place_point(Place::user(std::nullopt)));
    b.stack.click(b.entry_point(0));
    // The control drag modifies the loaded user preset, so the in-place Save has a change to
    // write.
    b.editor.drag(ControlId{0}, 7);
    EXPECT_EQ(b.stack.tap(button("Save")), "Handled");
    EXPECT_EQ(b.stack.depth(), 1u);
    // The saved notice appears only on the next frame, and the session is no longer modified.
    b.stack.frame();
    EXPECT_EQ(b.notice(), "Saved \u201CLead\u201D") << "on the next frame";
    EXPECT_FALSE(b.state().session().modified);
}

TEST(PresetBrowserInput, TheExportMenuSitsOnItsButtonAndExportsThePresetOrTheLibrary) {
    Browsing b({}, {}, {}, PRODUCT_PANEL);
    auto io = Shared<RecordingIo>::make();
    b.state().set_preset_io(io);
    PresetBrowser& browser = b.open();
    const Rect exp = browser.footer_button(0);
    // The export menu opens with its bottom on the button's top: two items make it 42 high.
    EXPECT_EQ(b.stack.tap(middle(exp)), "Open(..)");
    ASSERT_TRUE(b.stack.top<List>());
    const Rect menu = b.stack.top<List>()->rect();
    EXPECT_EQ(menu, browser.export_menu_rect());
    EXPECT_EQ(menu, (Rect{exp.x, exp.y - 42, 150, 42})) << "its bottom on the button's top";
    // Item 1 exports the library; with no user presets nothing reaches the service, and the notice
    // follows on the next frame.
    EXPECT_EQ(b.stack.choose(1), "Close");
    EXPECT_TRUE(io.borrow()->exports.empty());
    b.stack.frame();
    EXPECT_EQ(b.notice(), "No user presets to export");

    // Item 0 exports the current values under the session's name, as Lead.preset, even though no
    // Lead is stored.
    b.state().set_preset_name("Lead");
    b.stack.tap(middle(exp));
    b.stack.choose(0);
    ASSERT_EQ(io.borrow()->exports.size(), 1u);
    EXPECT_EQ(io.borrow()->exports[0].file, "Lead.preset");
    EXPECT_NE(io.borrow()->exports[0].text.find("name = Lead"), std::string::npos);
    EXPECT_EQ(io.borrow()->exports[0].left_out, 0u);

    // An entry that isn't a preset is left out, and what is shown after the export says so.
    ASSERT_TRUE((*b.state().session().store->borrow_mut())->write(PresetPath::root("Odd"), "not a preset\n"));
    b.stack.tap(middle(exp));
    b.stack.choose(1);
    b.stack.frame();
    EXPECT_EQ(b.notice(), "No user presets to export (1 left out)");
    ASSERT_TRUE((*b.state().session().store->borrow_mut())->write(PresetPath::root("Lead"), text_of("Lead")));
    b.stack.tap(middle(exp));
    b.stack.choose(1);
    ASSERT_EQ(io.borrow()->exports.size(), 2u);
    // The library goes to one bank file with a bracketed section per preset; Odd appears nowhere
    // in it.
    EXPECT_EQ(io.borrow()->exports[1].file, "User presets.presetbank");
    EXPECT_NE(io.borrow()->exports[1].text.find("[Lead]"), std::string::npos);
    EXPECT_EQ(io.borrow()->exports[1].text.find("Odd"), std::string::npos);
    EXPECT_EQ(io.borrow()->exports[1].left_out, 1u);
}

TEST(BrowserDialogs, DeletingAFolderSaysHowManyPresetsGoWithIt) {
    Browsing b({{"One", "a"}, {"Three", "a"}, {"Three", "b"}, {"Three", "c"}}, {"None"});
    const browser::SharedCell shared = b.open().shared();
    struct Case {
        const char* folder;
        std::string message;
    };
    // No presets give a bare question, one gives "its preset", more give the count.
    const Case cases[] = {
        {"None", "Delete \u201CNone\u201D?"},
        {"One", "Delete \u201COne\u201D and its preset?"},
        {"Three", "Delete \u201CThree\u201D and its 3 presets?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(browser::folder_delete(shared, {}, c.folder).message(), c.message);
    }
}

TEST(BrowserDialogs, DeletingTheCurrentPresetsFolderForgetsItsPlaceButNotItsName) {
    Browsing b({{"Pads", "Air"}});
    b.state().set_preset_name("Air");
    b.state().set_preset_place(Place::user("Pads"));
    PresetBrowser& browser = b.open();
    b.stack.send({raw::Down{{}, b.place_point(Place::user("Pads")), Button::Right}});
    // In a folder's menu (Rename, Delete) item 1 is Delete; its confirm replaces the menu.
    EXPECT_EQ(b.stack.choose(1), "Replace(..)");
    ASSERT_TRUE(b.stack.top<dialog::Confirm>());
    // Centred over (190, 140, 520, 320): 450 − 130 = 320 and 300 − 37 = 263.
    EXPECT_EQ(b.stack.top<dialog::Confirm>()->rect(), (Rect{320, 263, 260, 74})) << "centred over the browser";
    EXPECT_EQ(b.stack.press(Key::Enter), "Close");
    // Confirming drops the session's place but keeps its name; the browser reaches the root, and
    // the notice shows, only after the frame.
    EXPECT_EQ(b.state().session().place, std::nullopt);
    EXPECT_EQ(b.state().session().name, "Air");
    b.stack.frame();
    EXPECT_EQ(browser.place(), Place::user(std::nullopt));
    EXPECT_EQ(b.notice(), "Deleted \u201CPads\u201D");
    EXPECT_EQ(b.tree().size(), 1u);
}

TEST(BrowserDialogs, RenamingAFolderTrimsFollowsTheSelectionAndStaysOpenWhenRefused) {
    Browsing b({{"Drums", "Kick"}}, {"Keys"});
    b.state().set_preset_place(Place::user("Drums"));
    PresetBrowser& browser = b.open();
    b.stack.send({raw::Down{{}, b.place_point(Place::user("Drums")), Button::Right}});
    b.stack.choose(0);
    ASSERT_TRUE(b.stack.top<TextField>());
    b.stack.type("Keys");
    // Renaming to an existing folder is refused: Enter is handled, the field stays open, and the
    // reason shows on the next frame.
    EXPECT_EQ(b.stack.press(Key::Enter), "Handled") << "refused: the field stays";
    b.stack.frame();
    EXPECT_EQ(b.notice(), "a folder called \"Keys\" already exists");
    // Ctrl-A selects the field's text so typing replaces it; the surrounding blanks are trimmed on
    // Enter.
    b.stack.send(panel_events::ctrl('a'));
    b.stack.type("  Beats ");
    EXPECT_EQ(b.stack.press(Key::Enter), "Close");
    b.stack.frame();
    // The browser, the session's place and the tree all follow the new name, and the earlier
    // notice is cleared.
    EXPECT_EQ(browser.place(), Place::user("Beats"));
    EXPECT_EQ(b.state().session().place, Place::user("Beats"));
    EXPECT_EQ(b.notice(), std::nullopt);
    EXPECT_EQ(b.tree()[1], (Folder{"Beats", {"Kick"}}));
}

TEST(BrowserDialogs, TheMoveMenuListsTheOtherFoldersAndOpensWhereThePresetMenuDid) {
    Browsing b({{std::nullopt, "Lead"}});
    PresetBrowser& browser = b.open();
    const Point lead = b.entry_point(0);
    b.stack.send({raw::Down{{}, lead, Button::Right}});
    const Rect preset_menu = b.stack.top<List>()->rect();
    // In a preset's menu item 1 is Move to…; the move menu replaces it at the same origin.
    EXPECT_EQ(b.stack.choose(1), "Replace(..)");
    const List* moves = b.stack.top<List>();
    ASSERT_TRUE(moves);
    EXPECT_TRUE(moves->items.empty()) << "a root preset with no named folders";
    // With no folder to list the menu still takes one row's height: 18 + 6 = 24.
    EXPECT_EQ(moves->rect(), (Rect{preset_menu.x, preset_menu.y, 150, 24}));
    b.stack.panels.pop_back();

    ASSERT_TRUE((*b.state().session().store->borrow_mut())->add_folder("Bass"));
    ASSERT_TRUE((*b.state().session().store->borrow_mut())->add_folder("Pads"));
    // Bass, the preset's own folder, is left out; the root comes first as Uncategorised.
    const List menu = browser::move_menu({900, 600}, browser.shared(), {10, 20}, {"Bass", "Sub"}, Place::user("Bass"));
    EXPECT_EQ(menu.items, (std::vector<std::string>{"Uncategorised", "Pads"}));
    EXPECT_EQ(menu.rect(), (Rect{10, 20, 150, 42}));
}

TEST(BrowserDialogs, AMoveMenuWithMoreFoldersThanTheEditorHoldsScrollsInsideIt) {
    Browsing b({{std::nullopt, "Lead"}}, {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"}, {},
               PRODUCT_PANEL);
    PresetBrowser& browser = b.open();
    List menu =
        browser::move_menu({1290, 150}, browser.shared(), {10, 100}, {std::nullopt, "Lead"}, Place::user(std::nullopt));
    EXPECT_EQ(menu.items.size(), 10u);
    // The 150-high bounds less 2 at each edge hold seven rows, so the menu is pushed up to y 2 and
    // gets a scroll bar.
    EXPECT_EQ(menu.rect(), (Rect{10, 2, 150, 7 * 18 + 6})) << "seven rows fit in 150 less 2 at each edge";
    ASSERT_TRUE(menu.has_bar());
    // End selects the last folder and scrolls it into reach.
    EXPECT_EQ(panel_events::shown(menu.input(panel_events::key(Key::End), b.state())), "Handled");
    EXPECT_EQ(menu.selected, 9u);
    EXPECT_EQ(menu.scroll, menu.max_scroll()) << "the last folder scrolled into reach";
}

TEST(BrowserDialogs, RenamingOrDeletingTheCurrentPresetFollowsItInTheSession) {
    Browsing b({{"Pads", "Air"}});
    b.state().set_preset_name("Air");
    b.state().set_preset_place(Place::user("Pads"));
    b.open();
    // Rename in a preset's menu opens a field over the preset's row.
    b.stack.send({raw::Down{{}, b.entry_point(0), Button::Right}});
    b.stack.choose(0);
    ASSERT_TRUE(b.stack.top<TextField>());
    EXPECT_EQ(b.stack.top<TextField>()->rect(), b.stack.browser().preset_row(0));
    b.stack.type(" Breath ");
    // The trimmed name reaches the session at once; the list shows it only after the frame.
    EXPECT_EQ(b.stack.press(Key::Enter), "Close");
    EXPECT_EQ(b.state().session().name, "Breath");
    b.stack.frame();
    EXPECT_EQ(names(b.stack.browser().entries()), (std::vector<std::string>{"Breath"}));

    b.stack.send({raw::Down{{}, b.entry_point(0), Button::Right}});
    // Item 2 is Delete; confirming drops the session's place, and the list is empty after the
    // frame.
    b.stack.choose(2);
    ASSERT_TRUE(b.stack.top<dialog::Confirm>());
    EXPECT_EQ(b.stack.top<dialog::Confirm>()->message(), "Delete \u201CBreath\u201D?");
    b.stack.press(Key::Enter);
    EXPECT_EQ(b.state().session().place, std::nullopt);
    b.stack.frame();
    EXPECT_EQ(b.notice(), "Deleted \u201CBreath\u201D");
    EXPECT_TRUE(b.stack.browser().entries().empty());
}

TEST(BrowserDialogs, SaveAsStartsInTheFolderTheRandomiserSuggested) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> folders;
        std::vector<std::string> listed;
        std::optional<std::string> chosen;
    };
    // The randomiser's extra word picks the Save As folder: an existing folder matching it
    // regardless of case is chosen as the store spells it; otherwise the word itself joins the
    // list among the folders.
    const Case cases[] = {
        {"a folder of that name in another case", {"Bass", "Pads"}, {"Uncategorised", "Bass", "Pads"}, "Bass"},
        {"no such folder: added in order", {"Keys", "Pads"}, {"Uncategorised", "bass", "Keys", "Pads"}, "bass"},
    };
    for (const Case& c : cases) {
        Browsing b({}, c.folders);
        b.state().session().random_extra = "bass";
        const auto dialog = browser::save_as_dialog(b.state(), {0, 0, 900, 600}, "Pads");
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->folder_menu().items, c.listed) << c.what;
        EXPECT_EQ(dialog->folder(), c.chosen) << c.what;
        EXPECT_EQ(dialog->name_field().text(), "New Preset");
        // 280 × 130 centred in 900 × 600: (900 − 280) / 2 = 310 and (600 − 130) / 2 = 235.
        EXPECT_EQ(dialog->rect(), (Rect{310, 235, 280, 130}));
    }
    Browsing user({}, {"Pads"});
    // A session that already has a user place, here the root, keeps it over the suggestion, so the
    // folder is the root's nullopt.
    user.state().set_preset_place(Place::user(std::nullopt));
    user.state().session().random_extra = "Pads";
    EXPECT_EQ(browser::save_as_dialog(user.state(), {0, 0, 900, 600}, "Pads")->folder(), std::nullopt)
        << "a user place comes first";
    fixture::Editor no_store(LARGE_PANEL);
    // Without a store there is no dialog.
    EXPECT_EQ(browser::save_as_dialog(no_store.state, {0, 0, 900, 600}, std::nullopt), nullptr);
}

TEST(BrowserDialogs, SaveAsAsksBeforeReplacingAndShowsItsFailuresInTheDialog) {
    Browsing b({{"Pads", "Air"}}, {}, {}, PRODUCT_PANEL);
    b.state().set_preset_place(Place::user("Pads"));
    PresetBrowser& browser = b.open();
    EXPECT_EQ(browser.rect(), (Rect{385, 8, 520, 134}));
    // With no service the footer is Random, Init, Save, Save As…, so button 3 is Save As….
    EXPECT_EQ(b.stack.tap(middle(browser.footer_button(3))), "Open(..)");
    ASSERT_TRUE(b.stack.top<dialog::SaveAs>());
    b.stack.type("a/b");
    // An invalid name keeps the dialog open and shows the error in it.
    EXPECT_EQ(b.stack.press(Key::Enter), "Handled");
    EXPECT_EQ(b.stack.top<dialog::SaveAs>()->error(), "\"a/b\" can't be a preset name (no / \\ : or leading dot)");
    b.stack.send(panel_events::ctrl('a'));
    b.stack.type("Air");
    // An existing name asks before replacing, in a confirm that replaces the dialog.
    EXPECT_EQ(b.stack.press(Key::Enter), "Replace(..)");
    ASSERT_TRUE(b.stack.top<dialog::Confirm>());
    EXPECT_EQ(b.stack.top<dialog::Confirm>()->message(), "Replace \u201CAir\u201D?");
    // The value changes after the confirm opened, and the saved text holds it, so the values are
    // read when Enter confirms.
    b.editor.drag(ControlId{0}, 9);
    EXPECT_EQ(b.stack.press(Key::Enter), "Close");
    EXPECT_EQ(b.state().session().notice, "Saved \u201CAir\u201D");
    EXPECT_NE((*b.state().session().store->borrow())->read({"Pads", "Air"})->find("p11 = 9"), std::string::npos);
}

TEST(PresetBrowser, OpensSixteenInsideTheEditorAtMost520By320) {
    struct Case {
        Size editor;
        Rect want;
    };
    // The browser is 16 smaller than the editor but at most 520 × 320, centred: 1290 × 150 gives
    // 520 × 134 at (385, 8), and 301 × 200 gives 285 × 184 at (8, 8).
    for (const Case& c : {Case{{1290, 150}, {385, 8, 520, 134}}, Case{{900, 600}, {190, 140, 520, 320}},
                          Case{{301, 200}, {8, 8, 285, 184}}}) {
        const Layout layout{fixture::CONTROLS, {}, c.editor};
        Browsing b({}, {}, {}, layout);
        EXPECT_EQ(b.open().rect(), c.want);
    }
    fixture::Editor no_store(LARGE_PANEL);
    // Without a store there is no browser.
    EXPECT_EQ(presets::browser_for(no_store.state), nullptr);
}

}  // namespace
