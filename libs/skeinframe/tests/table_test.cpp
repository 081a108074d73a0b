// The table panel edited by keys, pointer and wheel, as tables of events and the model values
// they leave; its repaints, choice menus and close box; Value drags that end their gesture
// however they are abandoned; and pictures of it over a test product's panel
// (table_x1.png, table_x2.png).

#include "skeinframe/table.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "skeinframe/theme.hpp"
#include "skeinframe_core_testing/compositor_test_panel.hpp"
#include "skeinframe_testing/editor_fixture.hpp"
#include "skeinframe_testing/panel_events.hpp"

namespace {

using namespace skeinframe;
using namespace panel_events;

// Twenty-five labels, more than the ten rows a choice menu shows, so the Filter menu has to
// scroll.
inline constexpr std::string_view TYPES[25] = {
    "Ladder",    "Sallen-Key", "Diode",     "Steiner", "Korg",     "MS-20",  "Comb", "Formant A", "Formant E",
    "Formant I", "Formant O",  "Formant U", "Notch",   "Peak",     "Shelf",  "Tilt", "Phaser",    "Vowel",
    "Ring",      "Fold",       "Sine fold", "Crush",   "Decimate", "Glitch", "Off"};

// Mix runs from 0 to 1 with default 0.2, and Pan from -1 to 1 with a bipolar taper. Filter steps
// over TYPES with default 4, and Shape over the fixture's shapes with default 1.
inline constexpr std::array<ParamSpec, 6> PARAMS = {
    ParamSpec{.name = "Mix", .default_value = 0.2f, .decimals = 2, .id = ParamId{1}},
    ParamSpec{.name = "Pan", .min = -1, .taper = Taper::bipolar(), .decimals = 2, .id = ParamId{2}},
    ParamSpec::toggle("Bypass").with_id(3),
    ParamSpec::stepped("Filter", TYPES, 4).with_id(4),
    ParamSpec::stepped("Shape", fixture::SHAPES, 1).with_id(5),
    ParamSpec{.name = "Drive", .max = 10, .default_value = 5, .unit = "dB", .decimals = 2, .id = ParamId{6}},
};
// Indexes into PARAMS, in the same order.
inline constexpr ParamIndex MIX{0}, PAN{1}, BYPASS{2}, FILTER{3}, SHAPE{4}, DRIVE{5};

// A test product with no controls of its own: the table is all it shows.
inline constexpr Layout EDITOR{{}, {}, Size{400, 300}};

// The log is shared with the FakeLink inside state, so take_events returns, and clears, whatever
// the editor has sent to the engine since the last call.
struct Product {
    std::shared_ptr<fixture::LinkLog> link = std::make_shared<fixture::LinkLog>();
    EditorState state{EDITOR, PARAMS, {}, std::make_unique<fixture::FakeLink>(link)};

    std::vector<EngineEvent> take_events() { return std::exchange(link->events, {}); }
};

// The widths sum to 330, the table's width, but columns start 1 in, so the Type column would end
// at 351; its cells are cut at x 349, as the hover test shows.
std::vector<Column> columns() { return {{"Name", 80}, {"On", 30}, {"Value", 120}, {"Type", 100}}; }

// A label followed by three cells, matching the four columns in order.
Row labelled(std::string name, Cell on, Cell value, Cell type) {
    Row r;
    r.cells.push_back(cell::Label{std::move(name)});
    r.cells.push_back(std::move(on));
    r.cells.push_back(std::move(value));
    r.cells.push_back(std::move(type));
    return r;
}

// Rows: 0 Mix (bypass toggle, Mix bar, Filter choice); 1 Pan (Mix toggle, Pan bar, Shape choice);
// 2 Drive (a flag, the Drive bar, an action).
std::vector<Row> rows(std::shared_ptr<int> actions = std::make_shared<int>(0)) {
    std::vector<Row> out;
    out.push_back(labelled("Mix", cell::Toggle{BYPASS}, cell::Value{MIX}, cell::Choice{FILTER, nullptr}));
    out.push_back(labelled("Pan", cell::Toggle{MIX}, cell::Value{PAN}, cell::Choice{SHAPE, nullptr}));
    // The action bumps a counter shared with the caller, so a test can pass its own counter and
    // read the call count afterwards.
    out.push_back(labelled("Drive", cell::Flag{}, cell::Value{DRIVE},
                           cell::Action{"Reset", [actions](EditorState&) { ++*actions; }}));
    return out;
}

// The table at (20, 30), 330 × 200: columns from x 21 (Name), 101 (On), 131 (Value), 251 (Type);
// rows from y 51, 20 high.
constexpr Rect AT{20, 30, 330, 200};
// Column centres: On spans 101 to 131, Value 131 to 251, and Type from 251.
constexpr float COL_ON = 116, COL_VALUE = 191, COL_TYPE = 301;
// Vertical centre of row r with no scroll: row 0 spans 51 to 71, so row_y(0) is 61.
constexpr float row_y(int r) { return 51 + 20.0f * static_cast<float>(r) + 10; }

// A drag maps 300 units of horizontal travel to the parameter's whole range, and shift divides
// that by ten. So 300 right from 0.2 would be 1.2 and clamps to 1, with shift it gives 0.3, and 90
// left clamps at 0. Pan's 75 units are a quarter of its span of 2, taking 0 to 0.5. Vertical
// travel does not count. Each wheel event moves one step whatever its size, so -2 lines gives
// 0.49, and a toggle treats 0.5 and above as on.
TEST(Table, KeyPointerAndWheelSequencesLeaveTheseValues) {
    struct Step {
        RawEvent event;
        std::string reply;
    };
    struct Case {
        const char* name;
        float mix;  // Mix's value before the events
        std::vector<Step> steps;
        ParamIndex param;
        float value;
    };
    const Modifiers shift{.shift = true}, shortcut{.ctrl = true, .shortcut = true};
    // Three lines sideways and none vertically, over Mix's bar.
    const RawEvent sideways{raw::Wheel{{}, {COL_VALUE, row_y(0)}, {3, 0}}};
    // clang-format off
    const Case cases[] = {
        {"a bar dragged 300 right goes from 0.2 to 1, clamped", 0.2f,
         {{down(COL_VALUE, row_y(0)), "Handled"}, {move(COL_VALUE + 150, row_y(0)), "Ignored"},
          {move(COL_VALUE + 300, row_y(2)), "Ignored"}, {up(COL_VALUE + 300, row_y(2)), "Handled"}},
         MIX, 1.0f},
        {"with shift 300 units move it by a tenth", 0.2f,
         {{down(COL_VALUE, row_y(0)), "Handled"}, {{raw::Move{shift, {COL_VALUE + 300, row_y(0)}}}, "Ignored"},
          {up(COL_VALUE + 300, row_y(0)), "Handled"}},
         MIX, 0.3f},
        {"dragged left past the start it stops at 0", 0.2f,
         {{down(COL_VALUE, row_y(0)), "Handled"}, {move(COL_VALUE - 90, row_y(0)), "Ignored"},
          {up(0, 0), "Handled"}},
         MIX, 0.0f},
        {"a plain click starts a drag without changing the value", 0.7f,
         {{down(COL_VALUE, row_y(0)), "Handled"}, {up(COL_VALUE, row_y(0)), "Handled"}}, MIX, 0.7f},
        {"a shortcut click resets to the default", 0.7f,
         {{down(COL_VALUE, row_y(0), shortcut), "Handled"}, {up(COL_VALUE, row_y(0)), "Ignored"}}, MIX, 0.2f},
        {"a wheel notch up steps by 0.01", 0.5f, {{wheel(1, COL_VALUE, row_y(0)), "Handled"}}, MIX, 0.51f},
        {"a wheel notch down steps by 0.01", 0.5f, {{wheel(-2, COL_VALUE, row_y(0)), "Handled"}}, MIX, 0.49f},
        {"with shift by 0.001", 0.5f, {{{raw::Wheel{shift, {COL_VALUE, row_y(0)}, {0, -1}}}, "Handled"}}, MIX, 0.499f},
        {"a purely sideways wheel steps upwards", 0.5f, {{sideways, "Handled"}}, MIX, 0.51f},
        {"the wheel stops at 1", 0.995f, {{wheel(1, COL_VALUE, row_y(0)), "Handled"}}, MIX, 1.0f},
        {"a toggle at 0.5 becomes 0", 0.5f, {{down(COL_ON, row_y(1)), "Handled"}, {up(COL_ON, row_y(1)), "Ignored"}}, MIX, 0.0f},
        {"a toggle at 0.4 becomes 1", 0.4f, {{down(COL_ON, row_y(1)), "Handled"}}, MIX, 1.0f},
        {"a right press flips it too", 0.4f, {{{raw::Down{{}, {COL_ON, row_y(1)}, Button::Right}}, "Handled"}}, MIX, 1.0f},
        {"a press on a label does nothing", 0.4f, {{down(40, row_y(0)), "Ignored"}}, MIX, 0.4f},
        {"a press below the rows does nothing", 0.4f, {{down(COL_ON, row_y(5)), "Ignored"}}, MIX, 0.4f},
        {"keys do nothing", 0.4f,
         {{key(Key::ArrowUp), "Ignored"}, {key(Key::Enter), "Ignored"}, {typed('1'), "Ignored"}}, MIX, 0.4f},
        {"a bipolar bar dragged right from the centre", 0.0f,
         {{down(COL_VALUE, row_y(1)), "Handled"}, {move(COL_VALUE + 75, row_y(1)), "Ignored"},
          {up(COL_VALUE + 75, row_y(1)), "Handled"}},
         PAN, 0.5f},
    };
    // clang-format on
    for (const Case& c : cases) {
        Product p;
        // Mix is set before the table is built, so the table starts from the case's value.
        p.state.edit([&](Edit& e) { e.set(MIX, c.mix); });
        Table table(AT, columns(), rows(), p.state);
        // A shortcut click resets without starting a drag, so its release is Ignored, while a
        // plain click's release ends a drag and is Handled.
        for (const Step& s : c.steps) EXPECT_EQ(shown(table.input(s.event, p.state)), s.reply) << c.name;
        EXPECT_NEAR(p.state.model().value(c.param), c.value, 1e-6f) << c.name;
        // Whatever the sequence, no gesture may be left open and the table must not still be
        // dragging.
        EXPECT_FALSE(p.state.model().any_gesture_open()) << c.name;
        EXPECT_FALSE(table.dragging()) << c.name;
    }
}

TEST(Table, ADragIsOneGestureThatReachesTheEngineAndMakesOneUndoStep) {
    Product p;
    Table table(AT, columns(), rows(), p.state);
    (void)p.take_events();
    table.input(down(COL_VALUE, row_y(0)), p.state);
    EXPECT_TRUE(p.state.model().gesture(MIX).has_value());
    EXPECT_EQ(p.take_events(), std::vector{EngineEvent::gesture_begin(MIX)}) << "the press is flushed at once";
    table.input(move(COL_VALUE + 30, row_y(0)), p.state);
    table.input(move(COL_VALUE + 60, row_y(0)), p.state);
    table.input(up(COL_VALUE + 60, row_y(0)), p.state);
    // Each 30 units is a tenth of the 300-unit range, so the two moves send 0.3 and 0.4, and the
    // release closes the gesture.
    const std::vector<EngineEvent> expected = {EngineEvent::make_value(MIX, 0.3f), EngineEvent::make_value(MIX, 0.4f),
                                               EngineEvent::gesture_end(MIX)};
    const std::vector<EngineEvent> sent = p.take_events();
    ASSERT_EQ(sent.size(), expected.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].tag, expected[i].tag) << i;
        EXPECT_NEAR(sent[i].value, expected[i].value, 1e-6f) << i;
    }
    // The whole drag lands as one undo step, and undoing it restores the value from before the
    // press.
    EXPECT_EQ(p.state.model().history().done().size(), 1u);
    EXPECT_TRUE(p.state.undo());
    EXPECT_FLOAT_EQ(p.state.model().value(MIX), 0.2f);
}

// However a Value drag is abandoned, its gesture ends and is flushed, so undo is not blocked.
TEST(Table, AnAbandonedDragEndsItsGestureAndFlushesIt) {
    struct Case {
        const char* how;
        void (*abandon)(Table&, EditorState&);
    };
    const Case cases[] = {
        {"the view takes the table away (Escape, a press outside, a Close)",
         [](Table& t, EditorState& s) { t.cancel(s); }},
        {"the window closes: the view cancels every open panel",
         [](Table& t, EditorState& s) {
             t.cancel(s);
             // A second cancel finds no drag and must change nothing.
             t.cancel(s);
         }},
        {"a Cancel event", [](Table& t, EditorState& s) { EXPECT_EQ(shown(t.input({raw::Cancel{}}, s)), "Handled"); }},
        {"another button pressed elsewhere",
         [](Table& t, EditorState& s) {
             // A right press on a label is not handled, yet it still ends the drag in progress.
             EXPECT_EQ(shown(t.input({raw::Down{{}, {40, row_y(0)}, Button::Right}}, s)), "Ignored");
         }},
        {"a press on another bar, which starts its own drag",
         [](Table& t, EditorState& s) {
             // Pressing Drive's bar ends Mix's gesture before beginning Drive's; that order is why
             // gesture_end(MIX) has to come first.
             t.input(down(COL_VALUE, row_y(2)), s);
             t.input(up(COL_VALUE, row_y(2)), s);
         }},
    };
    for (const Case& c : cases) {
        Product p;
        Table table(AT, columns(), rows(), p.state);
        table.input(down(COL_VALUE, row_y(0)), p.state);
        // The drag has moved Mix from 0.2 to 0.5; taking the events here leaves only what the
        // abandoning step sends.
        table.input(move(COL_VALUE + 90, row_y(0)), p.state);
        (void)p.take_events();
        c.abandon(table, p.state);
        EXPECT_FALSE(table.dragging()) << c.how;
        EXPECT_FALSE(p.state.model().any_gesture_open()) << c.how;
        const std::vector<EngineEvent> sent = p.take_events();
        ASSERT_FALSE(sent.empty()) << c.how;
        EXPECT_EQ(sent.front(), EngineEvent::gesture_end(MIX)) << c.how << ": sent before anything else";
        // Undo works only because the gesture was closed, and it restores the value from before
        // the press.
        EXPECT_TRUE(p.state.undo()) << c.how;
        EXPECT_FLOAT_EQ(p.state.model().value(MIX), 0.2f) << c.how;
        EXPECT_EQ(shown(table.input(up(0, 0), p.state)), "Ignored") << c.how << ": a late release finds no drag";
    }
    // Without a drag, cancelling changes nothing.
    Product p;
    Table table(AT, columns(), rows(), p.state);
    (void)p.take_events();
    // With no drag, cancel sends nothing and a Cancel event is Ignored.
    table.cancel(p.state);
    EXPECT_EQ(shown(table.input({raw::Cancel{}}, p.state)), "Ignored");
    EXPECT_TRUE(p.take_events().empty());
}

TEST(Table, AnActionCellCallsItsCallback) {
    Product p;
    auto calls = std::make_shared<int>(0);
    Table table(AT, columns(), rows(calls), p.state);
    // The press lands on row 2's Type cell, the Reset action, and calls it once.
    EXPECT_EQ(shown(table.input(down(COL_TYPE, row_y(2)), p.state)), "Handled");
    EXPECT_EQ(*calls, 1);
    EXPECT_EQ(shown(table.input(down(COL_ON, row_y(2)), p.state)), "Ignored") << "a flag";
}

// Rows with no parameters, used only to test scrolling.
std::vector<Row> many_rows(std::size_t n) {
    std::vector<Row> out;
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(labelled("Row " + std::to_string(i), cell::Flag{}, cell::Label{""}, cell::Label{""}));
    return out;
}

TEST(Table, TheWheelScrollsTwentyUnitsANotchWithinItsContent) {
    struct Step {
        float lines;
        float scroll;
        std::string reply;
    };
    struct Case {
        const char* name;
        std::size_t rows;
        std::vector<Step> steps;
    };
    // 30 rows in a table 200 high: body 178, content 600, largest scroll 422.
    const Case cases[] = {
        {"thirty rows",
         30,
         {{-1, 20, "Handled"},
          {-0.5f, 30, "Handled"},
          {1, 10, "Handled"},
          {1, 0, "Handled"},
          {2, 0, "Ignored"},
          {-100, 422, "Handled"},
          {-1, 422, "Ignored"},
          {0, 422, "Ignored"}}},
        {"no rows", 0, {{-1, 0, "Ignored"}, {1, 0, "Ignored"}}},
        {"rows that fit", 8, {{-1, 0, "Ignored"}}},
    };
    for (const Case& c : cases) {
        Product p;
        Table table({0, 0, 300, 200}, columns(), many_rows(c.rows), p.state);
        for (const Step& s : c.steps) {
            // Each step starts from the scroll the last one left: -1 gives 20, -0.5 adds 10, each
            // +1 takes 20 off down to 0, and -100 clamps at 422. A wheel that leaves the scroll
            // where it was is Ignored. The point (50, 100) is in the Name column, so the wheel
            // scrolls instead of stepping a value.
            EXPECT_EQ(shown(table.input(wheel(s.lines, 50, 100), p.state)), s.reply) << c.name << " by " << s.lines;
            EXPECT_FLOAT_EQ(table.scroll, s.scroll) << c.name << " by " << s.lines;
        }
    }
    // A sideways wheel off the value bars leaves the scroll as it is.
    Product p;
    Table table(AT, columns(), rows(), p.state);
    EXPECT_EQ(shown(table.input({raw::Wheel{{}, {40, row_y(0)}, {2, 0}}}, p.state)), "Ignored");
}

TEST(Table, UpdateRepaintsTheRowsWhoseParametersDimmingOrNoteChanged) {
    Product p;
    std::vector<Row> r = rows();
    auto noted = std::make_shared<bool>(false);
    // The note reads a flag the test flips, so a change of note alone, with no parameter change,
    // must cause a repaint.
    r[2].note = [noted](const Model&) { return *noted ? std::optional<std::string_view>("clips") : std::nullopt; };
    // Row 1 dims while Bypass is on, so a Bypass change repaints it though none of its cells shows
    // Bypass.
    r[1].dimmed = [](const Model& m) { return m.value(BYPASS) >= 0.5f; };
    Table table(AT, columns(), std::move(r), p.state);
    // Prints each repainted rect as y+h, or "nothing" when no repaint is asked for.
    auto rows_of = [](const Redraw& d) {
        std::ostringstream out;
        if (std::holds_alternative<Redraw::Nothing>(d.what)) return std::string("nothing");
        for (const Rect& rect : std::get<Redraw::Rects>(d.what).rects) out << rect.y << '+' << rect.h << ' ';
        return out.str();
    };
    EXPECT_EQ(rows_of(table.update(p.state)), "nothing") << "the construction took every value";
    p.state.handle_host(HostValue{MIX, 0.9f});
    EXPECT_EQ(rows_of(table.update(p.state)), "51+20 71+20 ") << "Mix shows in rows 0 and 1";
    EXPECT_EQ(rows_of(table.update(p.state)), "nothing");
    p.state.handle_host(HostValue{BYPASS, 1});
    EXPECT_EQ(rows_of(table.update(p.state)), "51+20 71+20 ") << "row 0 shows Bypass, row 1 dims";
    *noted = true;
    EXPECT_EQ(rows_of(table.update(p.state)), "91+20 ") << "a note came";
    EXPECT_EQ(rows_of(table.update(p.state)), "nothing") << "the same note";
    p.state.handle_host(HostValue{DRIVE, 7});
    // Row 2 sits at 91 without scroll; a scroll of 15 puts it at 76.
    table.scroll = 15;
    EXPECT_EQ(rows_of(table.update(p.state)), "76+20 ") << "row 2 moved up by the scroll";

    // Rows scrolled wholly out of sight give an empty list, not nothing.
    Product q;
    // At 62 high, the 20-unit header and the 1 inset leave a body from y 21 to 61. At scroll 20,
    // row 0 spans 1 to 21, just above the body, and row 1 spans 21 to 41.
    Table tall({0, 0, 300, 62}, columns(), rows(), q.state);
    tall.scroll = 20;
    q.state.handle_host(HostValue{MIX, 0.9f});
    EXPECT_EQ(rows_of(tall.update(q.state)), "21+20 ") << "row 0 is above the body, row 1 at its top";
    // At scroll 40, rows 0 and 1, the two that Bypass touches, both end at or above y 21, so the
    // list comes back empty.
    tall.scroll = 40;
    q.state.handle_host(HostValue{BYPASS, 1});
    const Redraw away = tall.update(q.state);
    ASSERT_TRUE(std::holds_alternative<Redraw::Rects>(away.what));
    EXPECT_TRUE(std::get<Redraw::Rects>(away.what).rects.empty());
}

TEST(Table, HoverRepaintsTheOldAndTheNewCellAndTheCloseBox) {
    Product p;
    Table table(AT, columns(), rows(), p.state);
    table.closable = true;
    struct Step {
        Point at;
        std::string reply;
    };
    // Entering a cell repaints it, and moving within the same cell is Ignored. Moving to another
    // cell repaints the old one and then the new, and leaving the rows repaints only the old. The
    // close box at (329, 31), 20 × 20, sits at the header's right end and repaints on entry and
    // exit.
    const Step steps[] = {
        {{COL_VALUE, row_y(0)}, "Repaint(..) 131,51,120,20"},
        {{COL_VALUE + 10, row_y(0) + 5}, "Ignored"},
        {{COL_TYPE, row_y(0)}, "Repaint(..) 131,51,120,20 251,51,98,20"},
        {{COL_TYPE, 10}, "Repaint(..) 251,51,98,20"},
        {{340, 40}, "Repaint(..) 329,31,20,20"},
        {{335, 45}, "Ignored"},
        {{300, 45}, "Repaint(..) 329,31,20,20"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(shown(table.input(move(s.at.x, s.at.y), p.state)), s.reply) << s.at.x << ", " << s.at.y;
    }
    table.scroll = 12;
    // With scroll 12, y 55 is 67 in content terms, row 0, and y 75 is 87, row 1. Row 0 spans 39 to
    // 59 on screen, cut at the body's top (51) to 8 high; row 1 spans 59 to 79.
    table.input(move(COL_ON, 55), p.state);
    EXPECT_EQ(table.hovered(), (std::pair<std::size_t, std::size_t>{0, 1}));
    EXPECT_EQ(shown(table.input(move(COL_ON, 75), p.state)), "Repaint(..) 101,51,30,8 101,59,30,20")
        << "the cells cut to the body";
}

TEST(Table, TheCursorFollowsTheKindOfCellAndTheCloseBox) {
    Product p;
    Table table(AT, columns(), rows(), p.state);
    struct Case {
        Point at;
        Cursor cursor;
    };
    // Toggles, choices and actions take a pointing hand, and Value bars a horizontal resize.
    // Labels, flags, the space below the rows, and x 349 just past the cut Type cells take an
    // arrow.
    const Case cases[] = {
        {{40, row_y(0)}, Cursor::Arrow},
        {{COL_ON, row_y(0)}, Cursor::PointingHand},
        {{COL_VALUE, row_y(0)}, Cursor::ResizeHorizontal},
        {{COL_TYPE, row_y(0)}, Cursor::PointingHand},
        {{COL_ON, row_y(2)}, Cursor::Arrow},
        {{COL_TYPE, row_y(2)}, Cursor::PointingHand},
        {{COL_ON, row_y(6)}, Cursor::Arrow},
        {{349, row_y(0)}, Cursor::Arrow},
        {{340, 40}, Cursor::Arrow},
    };
    for (const Case& c : cases) EXPECT_EQ(table.cursor(c.at.x, c.at.y), c.cursor) << c.at.x << ", " << c.at.y;
    table.closable = true;
    // The close box changes the cursor only once closable is set; its left edge is x 329, so 328.5
    // is outside.
    EXPECT_EQ(table.cursor(340, 40), Cursor::PointingHand);
    EXPECT_EQ(table.cursor(328.5f, 40), Cursor::Arrow);
}

TEST(Table, APressInTheCloseBoxClosesAClosableTable) {
    Product p;
    Table table(AT, columns(), rows(), p.state);
    EXPECT_EQ(shown(table.input(down(340, 40), p.state)), "Ignored") << "no close box as made";
    table.closable = true;
    // The box includes its left and top edges and excludes x 349: a half-open 20-unit square from
    // (329, 31).
    EXPECT_EQ(shown(table.input(down(329, 31), p.state)), "Close");
    EXPECT_EQ(shown(table.input(down(348.9f, 50.9f), p.state)), "Close");
    EXPECT_EQ(shown(table.input(down(349, 40), p.state)), "Ignored");
}

// Opening the menu of a choice cell: a Choice of 25 labels shows ten rows, 186 high.
TEST(TableMenu, OpensBelowTheCellWhereItFitsElseAboveWithinTheEditorsSides) {
    Product p;
    Table table(AT, columns(), rows(), p.state);
    struct Case {
        const char* what;
        Rect cell;
        Size editor;
        Rect menu;
    };
    const Case cases[] = {
        {"room below", {100, 20, 120, 20}, {400, 300}, {100, 41, 120, 186}},
        {"more room above", {100, 240, 120, 20}, {400, 300}, {100, 53, 120, 186}},
        {"little room either way: the larger side, cut to fit", {100, 90, 80, 20}, {400, 200}, {100, 111, 100, 78}},
        {"near the right edge: moved to end 2 units before it", {350, 20, 40, 20}, {400, 300}, {298, 41, 100, 186}},
        {"at the left edge", {-30, 20, 40, 20}, {400, 300}, {2, 41, 100, 186}},
        {"no position: against the right edge", {NAN, 20, 40, 20}, {400, 300}, {298, 41, 100, 186}},
        {"with no room at all: one row", {100, 2, 40, 20}, {400, 30}, {100, 23, 100, 24}},
    };
    // Each menu row is 18 high with 3 units of padding above and below, so ten rows make 186, four
    // make 78, and one makes 24. The menu takes the cell's width, at least 100, and starts 1 below
    // the cell, or ends 1 above it when above has more room. It stays 2 inside the editor's sides,
    // cuts to whole rows, and keeps at least one row. A cell at y 240 leaves 39 below, so the menu
    // ends at 239 and starts at 53.
    for (const Case& c : cases) {
        const List menu = table.menu(FILTER, c.cell, c.editor, nullptr, nullptr, {});
        EXPECT_EQ(menu.rect(), c.menu) << c.what;
        EXPECT_EQ(menu.items.size(), 25u);
        // The current value, Filter's default 4, is selected.
        EXPECT_EQ(menu.selected, 4u) << c.what;
    }
    const GlyphPainter painter = std::make_shared<const GlyphPainter::element_type>(
        [](raster::Pixmap&, const Rect&, std::size_t, ThemeColour, const raster::Transform&) {});
    EXPECT_EQ(table.menu(SHAPE, {10, 20, 40, 20}, {400, 300}, nullptr, painter, {}).rect(), (Rect{10, 41, 130, 60}))
        << "a menu with pictures is at least 130 wide; three rows";
    // A toggle's menu offers Off and On.
    EXPECT_EQ(table.menu(BYPASS, {10, 20, 40, 20}, {400, 300}, nullptr, nullptr, {}).items,
              (std::vector<std::string>{"Off", "On"}));
    EXPECT_EQ(table.menu(MIX, {10, 20, 40, 20}, {400, 300}, nullptr, nullptr, {}).rect().h, 24) << "no labels: one row";
}

TEST(TableMenu, TheCurrentItemIsSelectedAndCentred) {
    Product p;
    struct Case {
        float value;
        std::optional<std::size_t> selected;
        float scroll;  // ten of 25 rows shown: at most 270
    };
    // Ten of 25 rows show, so the largest scroll is 15 × 18 = 270. The scroll centres the selected
    // row in the 186-high menu: item 12's centre is 3 + 12 × 18 + 9 = 228, less 93 gives 135. Item
    // 4's scroll would be negative and clamps to 0; item 24's would be 351 and clamps to 270.
    const Case cases[] = {{0, 0, 0}, {4, 4, 0}, {12, 12, 135}, {24, 24, 270}};
    for (const Case& c : cases) {
        // p is reused across cases, so each case sets Filter before building a fresh table.
        p.state.edit([&](Edit& e) { e.set(FILTER, c.value); });
        Table table(AT, columns(), rows(), p.state);
        const List menu = table.menu(FILTER, {100, 20, 120, 20}, {400, 300}, nullptr, nullptr, {});
        EXPECT_EQ(menu.selected, c.selected) << c.value;
        EXPECT_FLOAT_EQ(menu.scroll, c.scroll) << c.value;
    }
}

TEST(TableMenu, APressOnAChoiceOpensItsMenuAndAChosenItemIsOneUndoStep) {
    Product p;
    std::vector<Row> r = rows();
    // Row 0 dims odd Filter items; the item chosen below, 6, is even.
    r[0].item_dimmed = [](const Model&, ParamIndex param, std::size_t item) {
        return param == FILTER && item % 2 == 1;
    };
    Table table(AT, columns(), std::move(r), p.state);
    Reply opened = table.input(down(COL_TYPE, row_y(0)), p.state);
    ASSERT_TRUE(std::holds_alternative<Reply::Open>(opened.what));
    // The opened panel is the List that menu() builds.
    auto* menu = dynamic_cast<List*>(std::get<Reply::Open>(opened.what).panel.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->rect(), (Rect{251, 72, 100, 186})) << "under the cell (251, 51, 100, 20)";
    EXPECT_EQ(menu->selected, 4u);
    (void)p.take_events();
    // The row of item 6 in the opened list, which starts at item 0.
    const float y = menu->rect().y + 3 + 18 * 6 + 9 - menu->scroll;
    EXPECT_EQ(shown(menu->input(down(300, y), p.state)), "Handled");
    EXPECT_EQ(shown(menu->input(up(300, y), p.state)), "Close");
    EXPECT_EQ(p.state.model().value(FILTER), 6.0f);
    // Choosing sends a whole gesture around the single value, so the choice lands as one undo
    // step.
    EXPECT_EQ(p.take_events(), (std::vector{EngineEvent::gesture_begin(FILTER), EngineEvent::make_value(FILTER, 6),
                                            EngineEvent::gesture_end(FILTER)}));
    EXPECT_EQ(p.state.model().history().done().size(), 1u);
}

TEST(TableMenu, ASetterAppliesTheChosenItemAsOneUndoStep) {
    Product p;
    // The setter applies one chosen item to both Shape and Filter, each in its own begin, set and
    // end; the test expects these to merge into one undo step.
    const ChoiceSetter both = std::make_shared<const ChoiceSetter::element_type>([](Edit& e, std::size_t item) {
        for (const ParamIndex param : {SHAPE, FILTER}) {
            e.begin(param);
            e.set(param, static_cast<float>(item));
            e.end(param);
        }
    });
    Table table(AT, columns(), rows(), p.state);
    List menu = table.menu(SHAPE, {251, 71, 100, 20}, EDITOR.size, both, nullptr, {});
    // Shape has three items, so its menu does not scroll and item 2's centre needs no scroll
    // correction.
    const float y = menu.rect().y + 3 + 18 * 2 + 9;
    menu.input(down(300, y), p.state);
    EXPECT_EQ(shown(menu.input(up(300, y), p.state)), "Close");
    EXPECT_EQ(p.state.model().value(SHAPE), 2.0f);
    EXPECT_EQ(p.state.model().value(FILTER), 2.0f);
    EXPECT_EQ(p.state.model().history().done().size(), 1u) << "two parameters, one step";
    EXPECT_TRUE(p.state.undo());
    // Undo restores both defaults, Shape 1 and Filter 4.
    EXPECT_EQ(p.state.model().value(SHAPE), 1.0f);
    EXPECT_EQ(p.state.model().value(FILTER), 4.0f);
}

TEST(TableDebug, NamesItsRectRowsAndScrollAndEachCell) {
    Product p;
    Table table(AT, columns(), rows(), p.state);
    std::ostringstream t, r;
    t << table;
    EXPECT_EQ(t.str(), "Table { rect: Rect { x: 20, y: 30, w: 330, h: 200 }, rows: 3, scroll: 0, .. }");
    // Parameter cells print their index: Toggle(2) is Bypass, Value(0) Mix, Choice(3) Filter and
    // Value(5) Drive.
    r << table.rows[0] << ' ' << table.rows[2];
    EXPECT_EQ(r.str(),
              "Row { cells: [Label(\"Mix\"), Toggle(2), Value(0), Choice(3)], .. } "
              "Row { cells: [Label(\"Drive\"), Flag, Value(5), Action(\"Reset\")], .. }");
}

TEST(TableDeath, AMissingCellOrAParameterBeyondTheTableStops) {
    Product p;
    std::vector<Row> r = rows();
    // Row 1 keeps only its label and toggle.
    r[1].cells.resize(2);
    Table table(AT, columns(), std::move(r), p.state);
    // Hovering the On column, cell 1, is still fine; reaching column 2, or asking for the cursor
    // over column 3, aborts with a message naming the row and its cell count.
    table.input(move(COL_ON, row_y(1)), p.state);
    EXPECT_DEATH(table.input(move(COL_VALUE, row_y(1)), p.state), "table row 1 has 2 cells, fewer than its 4 columns");
    EXPECT_DEATH(table.cursor(COL_TYPE, row_y(1)), "table row 1 has 2 cells");
    std::vector<Row> beyond;
    // ParamIndex 6 is one past the six PARAMS and is caught when the table is built.
    beyond.push_back(labelled("X", cell::Toggle{ParamIndex{6}}, cell::Flag{}, cell::Flag{}));
    EXPECT_DEATH(Table(AT, columns(), std::move(beyond), p.state), "a table cell shows parameter 6 of a table of 6");
}

// ---- pictures ----

// Colours in the shape's glyph: a sine, a saw, a square.
void paint_shape(raster::Pixmap& pixmap, const Rect& box, std::size_t item, ThemeColour colour,
                 const raster::Transform& t) {
    raster::PathBuilder pb;
    // A 2-unit margin on each side; ym is the vertical middle.
    const float x0 = box.x + 2, x1 = box.x + box.w - 2, y0 = box.y + 2, y1 = box.y + box.h - 2, ym = (y0 + y1) / 2;
    if (item == 0) {
        pb.move_to(x0, ym);
        // Sixteen segments of sin(f·π/8) for f up to 16 trace two full periods, rising first
        // because screen y grows downward.
        for (int i = 1; i <= 16; ++i) {
            const float f = static_cast<float>(i);
            pb.line_to(x0 + (x1 - x0) * f / 16, ym - (ym - y0) * std::sin(f * 3.14159265f / 8));
        }
    } else if (item == 1) {
        // Two rising ramps with a vertical drop at the middle.
        pb.move_to(x0, y1);
        pb.line_to((x0 + x1) / 2, y0);
        pb.line_to((x0 + x1) / 2, y1);
        pb.line_to(x1, y0);
    } else {
        // One period of a square wave: up at the left edge, down at the middle, back along the
        // bottom.
        pb.move_to(x0, y1);
        pb.line_to(x0, y0);
        pb.line_to((x0 + x1) / 2, y0);
        pb.line_to((x0 + x1) / 2, y1);
        pb.line_to(x1, y1);
    }
    // finish() may give no path, and then nothing is drawn.
    if (const auto path = std::move(pb).finish()) {
        pixmap.stroke_path(
            *path, raster::Paint::colour(colour.colour()),
            {.width = 1.2f, .miter_limit = 4, .cap = raster::LineCap::Round, .join = raster::LineJoin::Round}, t);
    }
}

TEST(TablePictures, OverATestProductsPanelThroughTheCompositor) {
    Product p;
    const GlyphPainter shapes = std::make_shared<const GlyphPainter::element_type>(paint_shape);
    // The three rows as before, with Shape drawn as glyphs, followed by six Band rows that dim
    // while Bypass is on, nine rows in all.
    auto picture_rows = [&] {
        std::vector<Row> r;
        r.push_back(labelled("Mix", cell::Toggle{BYPASS}, cell::Value{MIX}, cell::Choice{FILTER, nullptr}));
        r.push_back(labelled("Pan", cell::Toggle{MIX}, cell::Value{PAN}, cell::GlyphChoice{SHAPE, shapes}));
        r.push_back(labelled("Drive", cell::Flag{}, cell::Value{DRIVE}, cell::Action{"Reset", nullptr}));
        // Drive is set to 9 below, so this row shows its "hot" note.
        r[2].note = [](const Model& m) {
            return m.value(DRIVE) > 8 ? std::optional<std::string_view>("hot") : std::nullopt;
        };
        for (int i = 0; i < 6; ++i) {
            r.push_back(
                labelled("Band " + std::to_string(i + 1), cell::Toggle{BYPASS}, cell::Value{PAN}, cell::Label{"Bell"}));
            r.back().dimmed = [](const Model& m) { return m.value(BYPASS) >= 0.5f; };
        }
        return r;
    };
    // Bypass 1 dims the Band rows, and Shape 2 shows the square glyph.
    p.state.edit([](Edit& e) {
        e.set(MIX, 0.65f);
        e.set(PAN, -0.4f);
        e.set(DRIVE, 9);
        e.set(BYPASS, 1);
        e.set(SHAPE, 2);
    });
    const compositor_test::TestPanel& product = compositor_test::test_panel();
    // At (24, 16), 252 × 128 over the 300 × 160 panel: columns from x 25 (Band), 81 (On),
    // 109 (Level), 199 (Type).
    const std::vector<Column> picture_columns = {{"Band", 56}, {"On", 28}, {"Level", 90}, {"Type", 84}};
    // Each scale builds its own compositor and table, because the table is moved into the overlay.
    for (const float scale : {1.0f, 2.0f}) {
        SkinCache skins;
        Compositor compositor = Compositor::with_widgets(product.layout, product.widgets(skins));
        compositor.set_scale(scale);
        compositor_test::PatternFace face(product.layout.size);
        auto table = std::make_unique<Table>(Rect{24, 16, 252, 128}, picture_columns, picture_rows(), p.state);
        table->closable = true;
        table->input(wheel(-0.5f, 20, 100), p.state);    // scrolled by half a row
        table->input(move(150, 16 + 21 + 20), p.state);  // over the Pan bar
        compositor.push_overlay(
            std::make_unique<panel::Drawn>(Shared<Panel>::adopt(std::move(table)), p.state.theme()));
        raster::Pixmap frame = compositor_test::frame_for(compositor);
        // One default WidgetState for each of the product's controls.
        const std::vector<WidgetState> states(product.layout.controls.size());
        // Rendering runs inside the editor state's theme.
        theme::with(p.state.theme(), [&] { (void)compositor.render(frame, face, states); });
        write_png(frame, widget_test::str("table_x", scale, ".png"));
    }
}

}  // namespace
