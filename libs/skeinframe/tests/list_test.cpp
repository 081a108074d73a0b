// The list panel: its scroll geometry, key and pointer sequences (wheel, keys, presses, the scroll
// bar, hover), hit testing at its edges, and drawing that stays inside the rows' area
// (list_x1.png and list_x2.png under $SKEINFRAME_TEST_OUT for a person to look at).

#include "skeinframe/list.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skeinframe/theme.hpp"
#include "skeinframe_testing/editor_fixture.hpp"
#include "skeinframe_testing/panel_events.hpp"

namespace {

using namespace skeinframe;
using namespace panel_events;

// Builds n rows named by their index, "Item 0" up to "Item n−1"; an n of 0 gives the empty list
// that the key sequences use.
std::vector<std::string> numbered(std::size_t n) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back("Item " + std::to_string(i));
    return out;
}

// A list whose action records the rows it is called with and answers Close.
struct Recorded {
    // Shared so that the action captured in each List and the test read the same record, even
    // after the List holds its own copy of the action.
    std::shared_ptr<std::vector<std::size_t>> activated = std::make_shared<std::vector<std::size_t>>();
    // Each call returns a new action over the same record; Close is the reply that an activation
    // must show in the sequences.
    ListAction action() {
        return [seen = activated](std::size_t row, EditorState&) {
            seen->push_back(row);
            return Reply::close();
        };
    }
};

// 100 rows in a box 186 high: 180 of rows, ten visible, the bar at x 122..127.
constexpr Rect TALL{10, 20, 120, 186};
// Row i's vertical middle at scroll 0.
constexpr float row_y(int i) { return TALL.y + 3 + 18.0f * static_cast<float>(i) + 9; }

// Rows are 18 high in a rows' area of 180 (the box's 186 less 3 above and 3 below), so 100 rows
// take 1800 and overflow by 1800 − 180 = 1620, the farthest scroll.
TEST(List, AHundredRowsScrollByTheirOverflowWithAThumbOfTheirShare) {
    Recorded r;
    const List list = List::make(TALL, numbered(100), r.action());
    EXPECT_FLOAT_EQ(list.max_scroll(), 1620.0f);
    EXPECT_TRUE(list.has_bar());
    // Thumb 180 × 176 / 1800 = 17.6 high at the top: from y 25 to round(42.6).
    struct Case {
        std::size_t selected;
        float scroll;
    };
    // with_selected centres the row's middle in the view: row 50's middle is 50 × 18 + 9 = 909,
    // less half the view (90) gives 819; row 5 gives 99 − 90 = 9; row 0 would go below 0 and
    // clamps to 0; row 99 gives 1701 and clamps to 1620.
    for (const Case c : {Case{50, 819}, Case{0, 0}, Case{99, 1620}, Case{5, 9}}) {
        const List l = List::make(TALL, numbered(100), r.action()).with_selected(c.selected);
        EXPECT_EQ(l.selected, c.selected);
        EXPECT_FLOAT_EQ(l.scroll, c.scroll) << "row " << c.selected << " centred where the rows allow";
    }
    // A row past the end is not selected, and the scroll stays at 0.
    const List past = List::make(TALL, numbered(100), r.action()).with_selected(100);
    EXPECT_EQ(past.selected, std::nullopt);
    EXPECT_FLOAT_EQ(past.scroll, 0.0f);
    // The debug text gives the item count rather than the items, and elides the other fields with
    // "..".
    EXPECT_EQ(debug_text(List::make(TALL, numbered(3), r.action()).with_selected(1)),
              "List { rect: Rect { x: 10, y: 20, w: 120, h: 186 }, items: 3, scroll: 0, selected: 1, .. }");
}

// One scenario: a list of `items` rows that starts from `start` and `start_scroll`, gets the
// events in order, and must then show these replies (as text), this selection, this scroll and
// these activated rows.
struct Sequence {
    const char* name;
    std::size_t items;
    std::optional<std::size_t> start;  // the row selected before the events
    float start_scroll;
    std::vector<RawEvent> events;
    std::vector<std::string> replies;
    std::optional<std::size_t> selected;
    float scroll;
    std::vector<std::size_t> activated;
};

// Worked numbers for the cases: a wheel notch is one row, so wheel(−3) scrolls 3 × 18 = 54; a page
// is ten rows, and after End a PageUp puts row 89 at the top, 89 × 18 = 1602; a key that moves
// below the view scrolls just far enough to show the row at the bottom, so row 11 needs 12 × 18 −
// 180 = 36 and row 40 needs 41 × 18 − 180 = 558.
TEST(List, KeyAndPointerSequencesSelectScrollAndActivate) {
    // 10 + 120 − 8 = 122; presses at bx + 2 fall inside the bar, and a press at bx − 1 (x 121) is
    // already in the bar zone.
    const float bx = TALL.x + TALL.w - 8;  // the bar's left edge
    // Each of these keys must answer Ignored and leave the selection at row 4.
    const Key other_keys[] = {Key::Escape,    Key::Tab,        Key::Backspace,      Key::Delete,
                              Key::ArrowLeft, Key::ArrowRight, Key::character(U'a')};
    std::vector<RawEvent> others;
    std::vector<std::string> ignored;
    for (const Key k : other_keys) {
        others.push_back(key(k));
        ignored.emplace_back("Ignored");
    }
    // clang-format off
    const Sequence cases[] = {
        {"wheel down three lines", 100, {}, 0, {wheel(-3)}, {"Handled"}, {}, 54, {}},
        {"wheel up at the top", 100, {}, 0, {wheel(1)}, {"Ignored"}, {}, 0, {}},
        {"wheel far down stops at the end", 100, {}, 0, {wheel(-1000), wheel(-1)}, {"Handled", "Ignored"}, {}, 1620, {}},
        {"wheel with rows that fit", 5, {}, 0, {wheel(-3)}, {"Ignored"}, {}, 0, {}},
        {"press and release on one row", 100, {}, 0, {down(50, row_y(2)), up(60, row_y(2) + 8)}, {"Handled", "Close"}, 2, 0, {2}},
        {"release on another row", 100, {}, 0, {down(50, row_y(2)), up(50, row_y(5))}, {"Handled", "Ignored"}, 2, 0, {}},
        {"release without a press", 100, {}, 0, {up(50, row_y(2))}, {"Ignored"}, {}, 0, {}},
        {"press off the rows", 100, 3, 0, {down(50, TALL.y + 1), up(50, TALL.y + 1)}, {"Ignored", "Ignored"}, 3, 0, {}},
        {"arrow down selects the first row", 100, {}, 0, {key(Key::ArrowDown)}, {"Handled"}, 0, 0, {}},
        {"page up without a selection", 100, {}, 0, {key(Key::PageUp)}, {"Handled"}, 0, 0, {}},
        {"arrow up at the first row", 100, 0, 0, {key(Key::ArrowUp)}, {"Handled"}, 0, 0, {}},
        {"arrow down past the view scrolls a row each", 100, 9, 0, {key(Key::ArrowDown), key(Key::ArrowDown)},
         {"Handled", "Handled"}, 11, 36, {}},
        {"end then home", 100, {}, 0, {key(Key::End), key(Key::Home)}, {"Handled", "Handled"}, 0, 0, {}},
        {"end shows the last row", 100, {}, 0, {key(Key::End)}, {"Handled"}, 99, 1620, {}},
        {"page down from 95", 100, 95, 0, {key(Key::PageDown)}, {"Handled"}, 99, 1620, {}},
        {"page up from 50 shows row 40 at the bottom", 100, 50, 0, {key(Key::PageUp)}, {"Handled"}, 40, 558, {}},
        {"end, then page up scrolls back to the row", 100, {}, 0, {key(Key::End), key(Key::PageUp)},
         {"Handled", "Handled"}, 89, 1602, {}},
        {"enter activates the selected row", 100, 7, 0, {key(Key::Enter)}, {"Close"}, 7, 0, {7}},
        {"enter without a selection", 100, {}, 0, {key(Key::Enter)}, {"Ignored"}, {}, 0, {}},
        {"keys in an empty list", 0, {}, 0, {key(Key::ArrowDown), key(Key::End)}, {"Ignored", "Ignored"}, {}, 0, {}},
        {"released keys", 100, 4, 0, {released(Key::ArrowDown), released(Key::Enter)}, {"Ignored", "Ignored"}, 4, 0, {}},
        {"other keys", 100, 4, 0, others, ignored, 4, 0, {}},
        {"press on the bar below the thumb pages down", 100, {}, 0, {down(bx + 2, 150), down(bx + 2, 150)},
         {"Handled", "Handled"}, {}, 324, {}},
        {"paging down stops at the end", 100, {}, 1500, {down(bx + 2, 195)}, {"Handled"}, {}, 1620, {}},
        {"press left of the bar above the thumb pages up", 100, {}, 1620, {down(bx - 1, 30)}, {"Handled"}, {}, 1458, {}},
        {"thumb dragged to the end", 100, {}, 0, {down(bx + 2, 30), move(bx + 2, 30 + 158), up(0, 0)},
         {"Handled", "Handled", "Handled"}, {}, 1620, {}},
        {"thumb dragged half way and back", 100, {}, 0, {down(bx + 2, 30), move(bx + 2, 30 + 79), move(bx + 2, 30)},
         {"Handled", "Handled", "Handled"}, {}, 0, {}},
        {"a press after a drag ends selects", 100, {}, 0, {down(bx + 2, 30), up(0, 0), down(50, row_y(1))},
         {"Handled", "Handled", "Handled"}, 1, 0, {}},
        {"hover within a row, then the next one", 100, {}, 0,
         {move(50, row_y(0)), move(70, row_y(0) + 5), move(70, row_y(1))},
         {"Repaint(..) 11,23,118,18", "Ignored", "Repaint(..) 11,23,118,18 11,41,118,18"}, {}, 0, {}},
        {"hover off the rows clears it once", 100, {}, 0, {move(50, row_y(0)), move(5, 5), move(6, 6)},
         {"Repaint(..) 11,23,118,18", "Repaint(..) 11,23,118,18", "Ignored"}, {}, 0, {}},
        {"a partly hidden row repaints its visible part", 100, {}, 9, {move(50, TALL.y + 4)},
         {"Repaint(..) 11,23,118,9"}, {}, 9, {}},
        {"leave and cancel keep everything", 100, 3, 0, {move(50, row_y(3)), RawEvent{raw::Leave{}}, RawEvent{raw::Cancel{}}},
         {"Repaint(..) 11,77,118,18", "Ignored", "Ignored"}, 3, 0, {}},
    };
    // clang-format on
    for (const Sequence& c : cases) {
        // A new editor and record for each case, so neither state nor activations carry over into
        // the next case.
        fixture::Editor editor;
        Recorded r;
        // A press on the bar outside the thumb pages by the view less one row, 180 − 18 = 162, so
        // two presses reach 324 and one press at 1620 goes back to 1458. The thumb, rounded, is 18
        // high, which leaves 176 − 18 = 158 of travel, so a drag of 158 scrolls to 1620 and one of
        // 79 to half of it.
        List list = List::make(TALL, numbered(c.items), r.action());
        // Set directly rather than through with_selected, so that the case starts from exactly the
        // scroll it names and not from a centred one.
        list.selected = c.start;
        list.scroll = c.start_scroll;
        std::vector<std::string> replies;
        // The events go one at a time to the same list, so a release sees what its press left
        // behind: the pressed row, or a thumb drag that a release anywhere, even at 0,0, ends.
        for (const RawEvent& e : c.events) replies.push_back(shown(list.input(e, editor.state)));
        // A hover reply lists the boxes to repaint: a row's box is 118 wide from x 11 and 18 high;
        // at scroll 9 row 0 shows only its lower 9 lines, so its repaint is 9 high. Moving within
        // one row, or off the rows a second time, repaints nothing.
        EXPECT_EQ(replies, c.replies) << c.name;
        EXPECT_EQ(list.selected, c.selected) << c.name;
        EXPECT_FLOAT_EQ(list.scroll, c.scroll) << c.name;
        EXPECT_EQ(*r.activated, c.activated) << c.name;
    }
}

// Worked edges: rows start at x 11, y 23; row 0 covers y 23 up to but not including 41, and row 9
// is the last that shows, ending before 203. With a bar the rows stop before x 121; without one
// they reach 10 + 120 − 1 = 129.
TEST(List, HitTestingStopsAtTheRowsAreaAndTheBarZone) {
    Recorded r;
    const List tall = List::make(TALL, numbered(100), r.action());
    // Two rows of 18 fit easily, so there is no bar, and 23 + 36 = 59 is the first line past the
    // rows while still inside the 60-high box.
    const List short_list = List::make(Rect{10, 20, 120, 60}, numbered(2), r.action());  // rows end at y 59
    struct Case {
        const List& list;
        float x, y;
        std::optional<std::size_t> row;
    };
    const Case cases[] = {
        {tall, 11, 23, 0},                // the rows' top left corner
        {tall, 10.9f, 30, std::nullopt},  // left of the rows
        {tall, 50, 22.9f, std::nullopt},  // above them
        {tall, 50, 40.9f, 0},             // row 0's last line
        {tall, 50, 41, 1},
        {tall, 50, 202.9f, 9},          // the last visible line
        {tall, 50, 203, std::nullopt},  // below the rows' area
        {tall, 120.9f, 30, 0},          // just left of the bar zone
        {tall, 121, 30, std::nullopt},  // the bar zone
        {short_list, 128.9f, 30, 0},    // no bar: rows reach w − 1
        {short_list, 129, 30, std::nullopt},
        {short_list, 50, 58.9f, 1},
        {short_list, 50, 59, std::nullopt},  // past the last row, still inside the box
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.list.row_at(c.x, c.y), c.row) << c.x << ", " << c.y;
        // The cursor follows the hit test: a pointing hand exactly where a row is hit, and the
        // arrow everywhere else.
        EXPECT_EQ(c.list.cursor(c.x, c.y), c.row ? Cursor::PointingHand : Cursor::Arrow) << c.x << ", " << c.y;
    }
    EXPECT_FALSE(short_list.has_bar());
    EXPECT_EQ(tall.opaque(), (Rect{13, 23, 114, 180}));
    // An empty list in a box only 6 wide has no opaque area at all.
    EXPECT_EQ(List::make(Rect{0, 0, 6, 40}, {}, r.action()).opaque(), std::nullopt);
}

// Counts the pictures a list paints, with the colour each row got.
struct Painted {
    // Shared so the painter copy given to a list records into the vector the test reads.
    std::shared_ptr<std::vector<std::pair<std::size_t, ThemeColour>>> rows =
        std::make_shared<std::vector<std::pair<std::size_t, ThemeColour>>>();
    // Each call records the row and the colour it was given, then fills the picture's box with
    // that colour so that the picture also shows in the pixels.
    GlyphPainter painter() {
        return std::make_shared<
            const std::function<void(raster::Pixmap&, const Rect&, std::size_t, ThemeColour, const raster::Transform&)>>(
            [rows = rows](raster::Pixmap& p, const Rect& box, std::size_t row, ThemeColour colour,
                          const raster::Transform& t) {
                rows->emplace_back(row, colour);
                List::fill(p, box, colour, t);
            });
    }
};

// At scroll 9 the rows' area runs from y 23 to 203; row 0 spans 14..32 and so shows only 23..31,
// and row 10 spans 194..212 and is cut at 203, so neither gets a picture.
TEST(List, ALongListDrawsOnlyTheRowsInItsAreaAndPicturesOnlyWhereTheyFitWhole) {
    fixture::Editor editor;
    Recorded r;
    Painted painted;
    const Theme theme;
    // Scrolled by half a row: row 0 shows its lower half, row 10 its upper half.
    List list =
        List::make(TALL, numbered(100), r.action()).with_glyph(painted.painter()).with_dimmed({false, false, true});
    list.scroll = 9;
    list.selected = 0;
    // The pixmap is larger than the box, so the margins around the list can be checked against the
    // background.
    raster::Pixmap p = std::move(*raster::Pixmap::make(140, 220));
    // Drawing runs inside theme::with so that the list takes its colours from this theme.
    theme::with(theme, [&] { list.draw(p, {}); });

    std::vector<std::size_t> rows;
    for (const auto& [row, colour] : *painted.rows) {
        rows.push_back(row);
        EXPECT_EQ(colour, row == 2 ? theme.dim_text : theme.text) << row;
    }
    // The pictures come in row order, and only for the rows that lie wholly inside the rows' area.
    EXPECT_EQ(rows, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << "row 0 and row 10 are cut by the edges";

    // The selected row's fill starts at the rows' top, not above it; the margin shows the
    // background.
    const raster::Rgba8 bg = raster::premultiply(theme.background.colour());
    // y 22 lies in the top margin, above the rows' top at 23.
    EXPECT_EQ(p.rgba_at(60, 22), bg);
    // y 24 is inside the visible part of the selected row 0, so its fill shows there.
    EXPECT_NE(p.rgba_at(60, 24), bg);
    EXPECT_EQ(p.rgba_at(60, 32), bg) << "row 0 ends 9 below the rows' top";
    // Nothing of row 10 below the rows' area (the bottom margin from y 203 to 205).
    for (std::uint32_t x = 14; x < 120; ++x) EXPECT_EQ(p.rgba_at(x, 204), bg) << x;  // past the rounded corner
}

TEST(List, ALongTextIsCutBeforeTheBar) {
    fixture::Editor editor;
    Recorded r;
    const Theme theme;
    std::vector<std::string> rows = numbered(100);
    // Forty W's are far wider than the row, so the text must be cut.
    rows[0] = std::string(40, 'W');
    const List list = List::make(TALL, rows, r.action());
    raster::Pixmap p = std::move(*raster::Pixmap::make(140, 220));
    theme::with(theme, [&] { list.draw(p, {}); });
    const raster::Rgba8 bg = raster::premultiply(theme.background.colour());
    bool inked = false;
    // y 23 to 40 are the lines of row 0 at scroll 0.
    for (std::uint32_t y = 23; y < 41; ++y) {
        // x 121 is the first column of the bar zone, so nothing of the text may reach it.
        EXPECT_EQ(p.rgba_at(121, y), bg) << "the gap before the bar, y " << y;
        // Ink at x 119 or 120 shows that the cut falls at the bar zone and not further left.
        inked = inked || p.rgba_at(119, y) != bg || p.rgba_at(120, y) != bg;
    }
    EXPECT_TRUE(inked) << "the text runs up to the cut";
}

TEST(List, DrawsItsBarPicturesAndDimmedRowsForAPersonToCheck) {
    Recorded r;
    Painted painted;
    const Theme theme;
    // The same lists are drawn at scale 1 and 2 through a transform, into a pixmap scaled to
    // match.
    for (const float scale : {1.0f, 2.0f}) {
        raster::Pixmap p = std::move(
            *raster::Pixmap::make(static_cast<std::uint32_t>(470 * scale), static_cast<std::uint32_t>(230 * scale)));
        // A colour other than the theme background, so the lists' own backgrounds stand out.
        p.fill(raster::Colour::rgba8(60, 60, 66));
        const raster::Transform t = raster::Transform::from_scale(scale, scale);
        fixture::Editor editor;
        // A scrolled list with its bar, a selected and a hovered row; a menu that fits; one with
        // pictures and dimmed rows.
        List tall = List::make(TALL, numbered(100), r.action()).with_selected(50);
        (void)tall.input(move(60, TALL.y + 3 + 18 * 3 + 4), editor.state);
        // Four rows of 18 take 72, exactly the box's 78 less its 6 of margin, so this list fits
        // with no bar.
        const List menu =
            List::make(Rect{150, 20, 140, 78}, {"Uncategorised", "Bass", "Keys", "Pads — warm"}, r.action())
                .with_selected(2);
        std::vector<std::string> long_rows = numbered(12);
        // A name longer than the row, to show the cut in the picture list.
        long_rows[3] = "A name far too long to fit the row of this list";
        // Twelve rows overflow a box 150 high, so this list has a bar too; rows 0 and 3 are
        // dimmed, and row 4 is selected.
        const List glyphs = List::make(Rect{310, 20, 150, 150}, long_rows, r.action())
                                .with_glyph(painted.painter())
                                .with_dimmed({true, false, false, true})
                                .with_selected(4);
        theme::with(theme, [&] {
            tall.draw(p, t);
            menu.draw(p, t);
            glyphs.draw(p, t);
        });
        write_png(p, scale == 1.0f ? "list_x1.png" : "list_x2.png");
    }
}

}  // namespace
