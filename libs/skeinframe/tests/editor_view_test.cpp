// The editor view over a small panel: input between the panel stack and the controls, panel
// replies and polls, preset notices and their timing, binding requests, pages, cursors, editor
// widgets, the end of a gesture when the view lets go, and the facade that owns a state and a view.

#include "skeinframe/editor_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "skeinframe/dialog.hpp"
#include "skeinframe/dropdown.hpp"
#include "skeinframe/editor.hpp"
#include "skeinframe/list.hpp"
#include "skeinframe/live_meter.hpp"
#include "skeinframe/live_scope.hpp"
#include "skeinframe/memory_store.hpp"
#include "skeinframe/preset_field.hpp"
#include "skeinframe/preset_io.hpp"
#include "skeinframe/table.hpp"
#include "skeinframe_core/dropdown_binding.hpp"
#include "skeinframe_core/knob_binding.hpp"
#include "skeinframe_core/preset_button.hpp"
#include "skeinframe_core/tab_binding.hpp"
#include "skeinframe_core/toggle_binding.hpp"
#include "skeinframe_core/unbound_binding.hpp"
#include "skeinframe_testing/editor_fixture.hpp"

namespace {

using namespace skeinframe;
using fixture::LEVEL;
using fixture::MODE;
using fixture::TONE;

namespace id {
// Each id equals the position of its control in CONTROLS, from 0 to 10. The tests rely on this
// when they index CONTROLS, the view's states and the controller's bindings through
// control_number. The death test's "11 controls" is the length of this list.
constexpr ControlId LEVEL{0}, MODE{1}, TAB_ONE{2}, TAB_TWO{3}, ACT{4}, SCOPE{5}, METER{6}, SCREEN{7}, TONE{8}, SHAPE{9},
    PRESET{10};
}

// The rectangles are logical units on a 200 × 100 panel, and bindings() must list one binding per
// entry in this order. Only tone carries a PageRef: page 1 of group 0. So it takes no hover until
// the second tab is shown, as ATabShowsItsPageAndIsDrawnSelected checks.
constexpr Control CONTROLS[] = {
    {Rect{0, 0, 40, 40}, "level", nullptr, ControlKind(ControlKind::Knob), id::LEVEL, std::nullopt},
    {Rect{40, 0, 20, 20}, "mode", nullptr, ControlKind(ControlKind::Toggle), id::MODE, std::nullopt},
    {Rect{60, 0, 20, 10}, "one", nullptr, ControlKind::tab("pages", 0), id::TAB_ONE, std::nullopt},
    {Rect{80, 0, 20, 10}, "two", nullptr, ControlKind::tab("pages", 1), id::TAB_TWO, std::nullopt},
    {Rect{100, 0, 20, 20}, "act", nullptr, ControlKind(ControlKind::Action), id::ACT, std::nullopt},
    {Rect{120, 0, 40, 40}, "scope", nullptr, ControlKind(ControlKind::Scope), id::SCOPE, std::nullopt},
    {Rect{160, 0, 10, 40}, "meter", nullptr, ControlKind(ControlKind::Meter), id::METER, std::nullopt},
    {Rect{0, 50, 60, 40}, "screen", nullptr, ControlKind(ControlKind::Canvas), id::SCREEN, std::nullopt},
    {Rect{100, 50, 40, 40}, "tone", nullptr, ControlKind(ControlKind::Knob), id::TONE, PageRef{0, 1}},
    {Rect{140, 50, 40, 16}, "shape", nullptr, ControlKind(ControlKind::Dropdown), id::SHAPE, std::nullopt},
    {Rect{140, 70, 56, 16}, "preset", nullptr, ControlKind(ControlKind::Preset), id::PRESET, std::nullopt},
};
// The single group "pages" covers x 60 to 200 and y 10 to 100, which includes tone at (100, 50).
// The tabs sit just above it at y 0 to 10.
constexpr PageGroup GROUPS[] = {{"pages", fixture::TWO_PAGES, Rect{60, 10, 140, 90}}};
// The 200 × 100 size matches View::frame, which is why a full repaint shows up as the rectangle
// {0, 0, 200, 100}.
constexpr Layout LAYOUT{CONTROLS, GROUPS, Size{200, 100}};

// An action that posts the requests it is given on every click, and prefers a cursor.
class Requester final : public Binding {
public:
    // Only clicks post. Presses, moves and wheels reach this binding but do nothing, so a click
    // posts every queued request once, in order.
    void on_event(const ControlEvent& event, Edit& edit) override {
        if (!std::holds_alternative<control::Click>(event)) return;
        for (const Request& r : posts) edit.request(r);
    }
    WidgetState display(const Model&) const override { return {}; }
    std::span<const ParamIndex> params() const override { return {}; }
    // The view turns this code into a cursor. An unknown code such as 9 counts as no preference,
    // and the control kind's cursor is used instead.
    std::uint8_t cursor() const override { return cursor_code; }
    Result<void> attach(const Control&, std::span<const ParamSpec>, const Layout&) override { return ok(); }
    // The tests fill this through View::act() before clicking the action at (110, 10).
    std::vector<Request> posts;
    std::uint8_t cursor_code = NO_CURSOR_PREFERENCE;
};

// The canvas's widget: says it changed as often as `changes` asks.
class Screen final : public EditorWidget {
public:
    // The counter is shared because the widget is built later, inside the factory that make_state
    // registers. The test then changes the count through View::screen_changes.
    explicit Screen(std::shared_ptr<int> changes) : changes_(std::move(changes)) {}
    // While the count is positive this decrements it and reports a change; at zero it reports
    // none. With a count of 1, one update returns true and every later one returns false.
    bool update(EditorState&) override { return *changes_ > 0 && (--*changes_, true); }
    void draw(raster::Pixmap&, const Rect&, const raster::Transform&, const WidgetState&) const override {}

private:
    std::shared_ptr<int> changes_;
};

// A faceplate of one colour.
class Plain final : public RasterSource {
public:
    // Reports the layout's logical size, so the faceplate always matches LAYOUT.
    Size size() const override { return LAYOUT.size; }
    // The pixmap is cached and rebuilt only when none exists or its width differs from the pixel
    // width at this scale. Repeated frames at one scale reuse it.
    const raster::Pixmap& faceplate(float scale) override {
        const PixelSize px = pixel_size(LAYOUT.size, scale);
        if (!pixmap_ || pixmap_->width() != px.w) {
            pixmap_ = raster::Pixmap::make(px.w, px.h);
            pixmap_->fill(raster::Colour::rgba8(30, 40, 50, 255));
        }
        return *pixmap_;
    }

private:
    std::optional<raster::Pixmap> pixmap_;
};

// What a scripted panel was asked and answers.
struct Script {
    // The default rectangle spans x 50 to 150 and y 20 to 80. The tests press at (60, 30) to land
    // inside it and at (10, 10) to land outside it, on the level knob.
    Rect rect{50, 20, 100, 60};
    // Every event the view delivers through input() is recorded here, so a test can check both
    // whether the panel saw an event and its exact kind and time.
    std::vector<RawEvent> inputs;
    std::vector<std::string>* calls = nullptr;  // "poll {name}", "update {name}", "cancel {name}", shared by a stack
    // The defaults: input is handled, a poll is ignored, and an update asks for no redraw. Tests
    // swap these functions to script other answers.
    std::function<Reply()> reply = [] { return Reply::handled(); };
    std::function<Reply()> poll = [] { return Reply::ignored(); };
    std::function<Redraw()> redraw = [] { return Redraw::nothing(); };
    // Read live by takes_text(), so flipping it changes what the view reports without reopening
    // the panel.
    bool text = false;
};

// A panel whose behaviour comes from a shared Script, which the test keeps a handle to. Its cursor
// is always Text, which the cursor test uses to tell the panel's cursor apart from the controls'.
class ScriptedPanel final : public Panel {
public:
    // Several panels can write to one calls vector through their scripts. The name tells their
    // entries apart.
    ScriptedPanel(std::shared_ptr<Script> script, std::string name)
        : script_(std::move(script)), name_(std::move(name)) {}
    Rect rect() const override { return script_->rect; }
    void draw(raster::Pixmap&, const raster::Transform&) const override {}
    Cursor cursor(float, float) const override { return Cursor::Text; }
    // The event is recorded before reply() runs, so a reply that edits the script, such as moving
    // its rectangle, happens after the event is logged.
    Reply input(const RawEvent& event, EditorState&) override {
        script_->inputs.push_back(event);
        return script_->reply();
    }
    bool takes_text() const override { return script_->text; }
    // Logged as "poll" plus the name, so the order of polls, updates and cancels across a stack
    // can be compared as plain strings.
    Reply poll(EditorState&) override {
        if (script_->calls) script_->calls->push_back("poll " + name_);
        return script_->poll();
    }
    Redraw update(EditorState&) override {
        if (script_->calls) script_->calls->push_back("update " + name_);
        return script_->redraw();
    }
    void cancel(EditorState&) override {
        if (script_->calls) script_->calls->push_back("cancel " + name_);
    }

private:
    std::shared_ptr<Script> script_;
    std::string name_;
};

// Hands out the outcomes queued in `events`.
class ScriptedIo final : public PresetIo {
public:
    // Export and import requests do nothing here. The tests drive outcomes only through
    // take_event.
    void export_text(std::string_view, std::string_view, std::size_t) override {}
    void import_file() override {}
    // Hands out queued outcomes first in, first out, and nullopt once empty. The import/export
    // test checks that the queue is empty after one tick.
    std::optional<IoEvent> take_event() override {
        if (events.empty()) return std::nullopt;
        IoEvent e = std::move(events.front());
        events.pop_front();
        return e;
    }
    std::deque<IoEvent> events;
};

// One binding per CONTROLS entry, in the same order. The scope, meter and canvas get Unbound;
// their drawing comes from editor widgets instead.
std::vector<std::unique_ptr<Binding>> bindings() {
    std::vector<std::unique_ptr<Binding>> out;
    out.push_back(std::make_unique<ParamKnob>(LEVEL));
    out.push_back(std::make_unique<ParamToggle>(MODE));
    out.push_back(std::make_unique<TabButton>());
    out.push_back(std::make_unique<TabButton>());
    out.push_back(std::make_unique<Requester>());
    out.push_back(std::make_unique<Unbound>());
    out.push_back(std::make_unique<Unbound>());
    out.push_back(std::make_unique<Unbound>());
    out.push_back(std::make_unique<ParamKnob>(TONE));
    out.push_back(std::make_unique<ParamDropDown>(fixture::SHAPE));
    out.push_back(std::make_unique<PresetButton>());
    return out;
}

// Every state gets a widget factory for the canvas. Without it, making a view stops the program,
// as ACanvasWithoutAWidgetStopsTheProgram shows.
EditorState make_state(std::shared_ptr<fixture::LinkLog> link, std::shared_ptr<int> changes) {
    EditorState state(LAYOUT, fixture::PARAMS, bindings(), std::make_unique<fixture::FakeLink>(std::move(link)));
    // The factory captures the shared counter, so each Screen it builds reads the same count the
    // test changes.
    state.set_widget(id::SCREEN, [changes](EditorState&) { return std::make_unique<Screen>(changes); });
    return state;
}

// The empty braces leave each event's first field at its default. The pointer position and button
// are the parts the tests vary.
raw::Down down(float x, float y, Button b = Button::Left) { return {{}, {x, y}, b}; }
raw::Up up(float x, float y) { return {{}, {x, y}, Button::Left}; }
raw::Move move(float x, float y) { return {{}, {x, y}}; }

// Members are initialised in declaration order, and each one relies on that order. The state needs
// link and screen_changes, the view needs the state, and the clock starts at 1000 ms.
struct View {
    std::shared_ptr<fixture::LinkLog> link = std::make_shared<fixture::LinkLog>();
    std::shared_ptr<int> screen_changes = std::make_shared<int>(0);
    EditorState state = make_state(link, screen_changes);
    EditorView view = EditorView::make(state, std::make_unique<Plain>());
    raster::Pixmap frame = *raster::Pixmap::make(200, 100);
    double now = 1000.0;

    // Each input is stamped 10 ms after the previous one. A click is therefore a press and a
    // release 10 ms apart, and two clicks in a row land within 30 ms.
    void input(RawKind kind) { view.handle(state, RawEvent{std::move(kind), now += 10.0}); }
    // Ticks set the clock instead of advancing it. Later inputs continue from t, 10 ms at a time.
    void tick_at(double t) { view.tick(state, now = t); }
    void click(float x, float y) {
        input(down(x, y));
        input(up(x, y));
    }
    // Copies the rectangles the view reports as redrawn, so the tests can compare them or check
    // that there are none.
    std::vector<IRect> render() {
        const auto drawn = view.render(state, frame);
        return {drawn.begin(), drawn.end()};
    }
    // The cast holds because bindings() puts the Requester at position 4, which is id::ACT.
    Requester& act() { return dynamic_cast<Requester&>(state.controller().binding(id::ACT)); }
    // The script is returned so a test can change the panel's rectangle, replies or text flag
    // after it is on the stack.
    std::shared_ptr<Script> open(std::string name = "A", std::vector<std::string>* calls = nullptr) {
        auto script = std::make_shared<Script>();
        script->calls = calls;
        view.open_panel(state, std::make_unique<ScriptedPanel>(script, std::move(name)));
        return script;
    }
    // True when the pending damage covers the logical rectangle.
    bool damaged(const Rect& r) const {
        // Converts the logical rectangle at the compositor's current scale and needs one pending
        // rectangle to contain it whole. Two pending pieces that together cover it do not count.
        const IRect want = r.to_physical(view.compositor().scale());
        return std::ranges::any_of(view.compositor().pending(), [&](const IRect& p) {
            return p.x <= want.x && p.y <= want.y && p.right() >= want.right() && p.bottom() >= want.bottom();
        });
    }
};

// True when the gesture recogniser holds no press, which is how the tests check that a press was
// never taken up or was let go.
bool idle(const EditorView& view) {
    return std::holds_alternative<GestureRecognizer::Idle>(view.gestures().press_state());
}

// ---- input with a panel open ----

TEST(EditorViewPanels, InputGoesToTheTopPanelOrClosesItByKindAndPlace) {
    struct Case {
        const char* what;
        RawKind event;
        bool to_panel;
        std::size_t panels_left;
    };
    // A press outside closes the panel whatever its button. Releases, moves and other keys outside
    // still go to the panel. A wheel outside neither reaches the panel nor closes it. Only an
    // Escape press closes; its release goes to the panel. A leave, a cancel and a drop reach
    // nothing.
    const Case cases[] = {
        {"a press inside", down(60, 30), true, 1},
        {"a press outside, on the knob", down(10, 10), false, 0},
        {"a press outside with another button", down(10, 10, Button::Right), false, 0},
        {"a release outside", up(10, 10), true, 1},
        {"a move outside", move(10, 10), true, 1},
        {"a wheel inside", raw::Wheel{{}, {60, 30}, {0, 1}}, true, 1},
        {"a wheel outside, over the knob", raw::Wheel{{}, {10, 10}, {0, 1}}, false, 1},
        {"Escape pressed", raw::Key{Key::Escape, {}, true}, false, 0},
        {"Escape released", raw::Key{Key::Escape, {}, false}, true, 1},
        {"another key with the pointer outside", raw::Key{Key::character('a'), {}, true}, true, 1},
        {"a leave", raw::Leave{}, false, 1},
        {"a cancel", raw::Cancel{}, false, 1},
        {"a drop nothing takes", raw::Drop{DropPayload::values({1}), {60, 30}}, false, 1},
    };
    // Each case starts from a fresh View, so no panel or gesture carries over between cases.
    for (const Case& c : cases) {
        View v;
        v.input(move(10, 10));  // the pointer outside the panel-to-be, over the knob
        const auto script = v.open();
        // The log's end is read after opening the panel. An unchanged end afterwards shows that no
        // binding edited the model.
        const std::uint64_t logged = v.state.model().log().end();
        v.input(c.event);
        ASSERT_EQ(script->inputs.size(), c.to_panel ? 1u : 0u) << c.what;
        if (c.to_panel) {
            // The panel receives the event unchanged, with the time the View stamped on it.
            EXPECT_EQ(script->inputs[0], (RawEvent{c.event, v.now})) << c.what;
        }
        EXPECT_EQ(v.view.panel_count(), c.panels_left) << c.what;
        EXPECT_EQ(v.state.model().log().end(), logged) << c.what << ": no binding was reached";
        EXPECT_TRUE(idle(v.view)) << c.what;
        EXPECT_EQ(v.view.gestures().key_focus(), std::nullopt) << c.what;
    }
}

TEST(EditorViewPanels, WithoutAPanelAPressAndReleaseOnAKnobReachItsBinding) {
    View v;
    // Sets a non-default level first, so the double click's return to 2 can be seen.
    v.state.edit([](Edit& e) { e.set(LEVEL, 7.0f); });
    v.click(10, 10);
    EXPECT_EQ(v.state.model().value(LEVEL), 7.0f) << "a single click changes nothing";
    // The second click's press comes 20 ms after the first click's release, which makes the pair a
    // double click.
    v.click(10, 10);
    EXPECT_EQ(v.state.model().value(LEVEL), 2.0f) << "a double click returns the knob to its default";
    EXPECT_EQ(v.view.gestures().key_focus(), id::LEVEL);
}

TEST(EditorViewPanels, RepliesRepaintOrChangeTheStack) {
    struct Case {
        const char* what;
        std::function<Reply()> reply;
        bool moves;  // the panel's rectangle changes with the input
        std::size_t panels;
        std::vector<Rect> damaged;
    };
    // first is Script's default rectangle; moved and other lie partly outside it, so their damage
    // is separate from the panel's own.
    const Rect first{50, 20, 100, 60}, moved{10, 60, 30, 30}, other{20, 20, 40, 40};
    const auto another = [other] {
        auto s = std::make_shared<Script>();
        s->rect = other;
        return std::make_unique<ScriptedPanel>(s, "B");
    };
    const Case cases[] = {
        {"Ignored", [] { return Reply::ignored(); }, false, 1, {}},
        {"Handled", [] { return Reply::handled(); }, true, 1, {first, moved}},
        {"Repaint",
         [] {
             // A repaint reply damages only the rectangles it names, not the whole panel.
             return Reply::repaint({Rect{1, 2, 3, 4}});
         },
         false,
         1,
         {Rect{1, 2, 3, 4}}},
        {"Close", [] { return Reply::close(); }, false, 0, {first}},
        {"Open", [&] { return Reply::open(another()); }, false, 2, {first, other}},
        {"Replace", [&] { return Reply::replace(another()); }, false, 1, {first, other}},
    };
    // Each case renders once before the press, so pending damage afterwards comes only from the
    // reply.
    for (const Case& c : cases) {
        View v;
        const auto script = v.open();
        (void)v.render();
        // Wraps the case's reply so that for Handled the panel has already moved when it answers.
        // The view must then damage both the old and the new rectangle.
        script->reply = [&] {
            if (c.moves) script->rect = moved;
            return c.reply();
        };
        v.input(down(60, 30));
        EXPECT_EQ(v.view.panel_count(), c.panels) << c.what;
        EXPECT_EQ(v.view.compositor().overlay_count(), c.panels) << c.what;
        for (const Rect& r : c.damaged) EXPECT_TRUE(v.damaged(r)) << c.what << " " << r;
        // Ignored leaves nothing pending, so the next render draws nothing.
        if (c.damaged.empty()) {
            EXPECT_TRUE(v.render().empty()) << c.what;
        }
    }
    // With two panels stacked, Escape pops only B, and the top rectangle falls back to A's default
    // one.
    View v;
    (void)v.open();
    v.view.open_panel(v.state, another());
    EXPECT_EQ(v.view.top_panel_rect(), other);
    v.input(raw::Key{Key::Escape, {}, true});
    EXPECT_EQ(v.view.top_panel_rect(), first) << "Escape closes the top panel only";
}

TEST(EditorViewPanels, EachTickPollsTheTopPanelAndUpdatesEveryPanelBottomFirst) {
    View v;
    std::vector<std::string> calls;
    const auto a = v.open("A", &calls);
    const auto b = v.open("B", &calls);
    // B is moved so its whole-panel redraw damages a rectangle distinct from A's.
    b->rect = Rect{20, 20, 40, 40};
    a->redraw = [] { return Redraw::rects({Rect{150, 90, 10, 10}}); };
    b->redraw = [] { return Redraw::whole(); };
    (void)v.render();
    calls.clear();
    v.tick_at(2000);
    // Only the top panel is polled, and updates run from the bottom panel up.
    EXPECT_EQ(calls, (std::vector<std::string>{"poll B", "update A", "update B"}));
    EXPECT_TRUE(v.damaged(Rect{150, 90, 10, 10}));
    EXPECT_TRUE(v.damaged(b->rect));

    // A Close answered to a poll is applied like one answered to input, so B is gone after this
    // tick.
    b->poll = [] { return Reply::close(); };
    v.tick_at(2016);
    EXPECT_EQ(v.view.panel_count(), 1u) << "the poll's reply is applied";
    EXPECT_FALSE(v.view.takes_text());
    // takes_text follows the panel now on top, A, and reads its flag live.
    a->text = true;
    EXPECT_TRUE(v.view.takes_text());
}

TEST(EditorViewPanels, OpeningAPanelEndsAGestureOnAControl) {
    View v;
    // The press is 20 units below the knob's top edge at y 0. The move up to y 10 makes it a drag,
    // which opens a level gesture.
    v.input(down(10, 30));
    v.input(move(10, 10));
    ASSERT_TRUE(v.state.model().gesture(LEVEL)) << "the drag holds a gesture open";
    (void)v.open();
    EXPECT_FALSE(v.state.model().gesture(LEVEL));
    EXPECT_TRUE(idle(v.view));
    EXPECT_EQ(v.view.gestures().hover(), std::nullopt) << "the recogniser was fed a leave";
    // The release after the panel opened finds no drag, so no gesture reopens.
    v.input(up(10, 10));
    EXPECT_FALSE(v.state.model().gesture(LEVEL));
}

TEST(EditorViewPanels, CancelEndsTheDragUnderWay) {
    View v;
    v.input(down(10, 30));
    // Moving up 30 units raises the level above its default of 2.
    v.input(move(10, 0));
    const float dragged = v.state.model().value(LEVEL);
    EXPECT_GT(dragged, 2.0f);
    v.view.cancel(v.state);
    EXPECT_FALSE(v.state.model().gesture(LEVEL));
    EXPECT_EQ(v.state.model().history().done().size(), 1u) << "the drag is one undo step";
    // After the cancel the recogniser is idle, so this move is hover only.
    v.input(move(10, 30));
    EXPECT_EQ(v.state.model().value(LEVEL), dragged) << "moves after the cancel drag nothing";
}

TEST(EditorViewPanels, APanelIsCancelledBeforeItIsTakenAwayAndEveryPanelTopFirstWhenTheViewCancels) {
    struct Case {
        const char* what;
        std::function<void(View&, Script&)> act;
        std::vector<std::string> cancelled;
        std::size_t panels_left;
    };
    // C gets a script of its own with no calls vector, so its own cancels are not logged. Only A
    // and B appear in calls.
    const auto replaced = [] { return std::make_unique<ScriptedPanel>(std::make_shared<Script>(), "C"); };
    const Case cases[] = {
        {"Escape",
         [](View& v, Script&) {
             v.input(raw::Key{Key::Escape, {}, true});
         },
         {"cancel B"},
         1},
        {"a press outside", [](View& v, Script&) { v.input(down(10, 10)); }, {"cancel B"}, 1},
        {"a Close reply",
         [](View& v, Script& b) {
             b.reply = [] { return Reply::close(); };
             v.input(down(60, 30));
         },
         {"cancel B"},
         1},
        {"a Replace reply",
         [&](View& v, Script& b) {
             b.reply = [&] { return Reply::replace(replaced()); };
             v.input(down(60, 30));
         },
         {"cancel B"},
         2},
        {"a Close answered to a poll",
         [](View& v, Script& b) {
             b.poll = [] { return Reply::close(); };
             v.tick_at(2000);
         },
         {"cancel B"},
         1},
        {"an Open reply keeps both",
         [&](View& v, Script& b) {
             b.reply = [&] { return Reply::open(replaced()); };
             v.input(down(60, 30));
         },
         {},
         3},
        {"the view cancels", [](View& v, Script&) { v.view.cancel(v.state); }, {"cancel B", "cancel A"}, 2},
    };
    // A sits below B. Each case acts on B's script.
    for (const Case& c : cases) {
        View v;
        std::vector<std::string> calls;
        (void)v.open("A", &calls);
        const auto b = v.open("B", &calls);
        c.act(v, *b);
        // Poll and update entries are dropped, leaving only cancels in their order. A Replace
        // reply leaves A and C; an Open reply leaves all three; the view's own cancel reaches B
        // and then A but leaves both panels.
        std::erase_if(calls, [](const std::string& call) { return !call.starts_with("cancel "); });
        EXPECT_EQ(calls, c.cancelled) << c.what;
        EXPECT_EQ(v.view.panel_count(), c.panels_left) << c.what;
    }
}

// A Value drag in a real table, abandoned by the view, ends its gesture: the engine hears the end
// and undo takes the whole drag back as one step.
TEST(EditorViewPanels, ATableDragAbandonedByTheViewEndsItsGesture) {
    // The table at (40, 20), 150 × 60, closable: its close box at (169, 21), 20 × 20; one row
    // from y 41 with Level's bar from x 91.
    const Rect at{40, 20, 150, 60};
    struct Case {
        const char* how;
        std::function<void(View&)> abandon;
        std::size_t panels_left;
    };
    const Case cases[] = {
        {"Escape",
         [](View& v) {
             v.input(raw::Key{Key::Escape, {}, true});
         },
         0},
        {"a press outside the table", [](View& v) { v.input(down(10, 10, Button::Right)); }, 0},
        {"the table's close box", [](View& v) { v.input(down(179, 31, Button::Right)); }, 0},
        {"the window closes", [](View& v) { v.view.cancel(v.state); }, 1},
        {"the window closes with another panel above the table",
         [](View& v) {
             (void)v.open();
             v.view.cancel(v.state);
         },
         2},
    };
    for (const Case& c : cases) {
        View v;
        std::vector<Row> rows;
        // One row: a label and a value cell for LEVEL. The comment above places the value's bar
        // from x 91 on the row starting at y 41.
        rows.push_back(Row{{cell::Label{"Level"}, cell::Value{LEVEL}}, {}, {}, {}});
        auto table =
            std::make_unique<Table>(at, std::vector<Column>{{"Name", 50}, {"Value", 98}}, std::move(rows), v.state);
        table->closable = true;
        v.view.open_panel(v.state, std::move(table));
        // (100, 51) falls inside Level's bar, so the press starts a value drag.
        v.input(down(100, 51));
        v.input(move(190, 51));  // 90 right: a tenth of the range per 30
        ASSERT_TRUE(v.state.model().gesture(LEVEL)) << c.how;
        // The assertion expects 90 units of drag to take the level from its default of 2 to 5.
        ASSERT_NEAR(v.state.model().value(LEVEL), 5.0f, 1e-5f) << c.how;
        // The link log is cleared so that only the events caused by abandoning the drag are
        // counted.
        v.link->events.clear();

        c.abandon(v);
        EXPECT_EQ(v.view.panel_count(), c.panels_left) << c.how;
        EXPECT_FALSE(v.state.model().any_gesture_open()) << c.how;
        // Exactly one gesture end reaches the engine, whichever way the drag is abandoned.
        EXPECT_EQ(std::ranges::count(v.link->events, EngineEvent::gesture_end(LEVEL)), 1) << c.how;
        // The drag is one undo step, and undoing it restores the level from before the press.
        EXPECT_EQ(v.state.model().history().done().size(), 1u) << c.how;
        EXPECT_TRUE(v.state.undo()) << c.how;
        EXPECT_EQ(v.state.model().value(LEVEL), 2.0f) << c.how << ": the whole drag is undone";
    }
}

// ---- notices ----

TEST(EditorViewNotices, AFailedPresetStepsMessageLives1500MsFromTheFrameThatSawIt) {
    View v;
    // With no preset store set, stepping to the next preset fails and leaves a notice.
    v.act().posts = {Request{Request::PresetStep{true}}};
    v.click(110, 10);
    // The click's release is the last input, so seen is the time of the frame that handled it.
    const double seen = v.now;
    EXPECT_EQ(v.state.session().notice, "No presets yet");
    EXPECT_EQ(v.view.status(), "No presets yet");
    EXPECT_EQ(v.view.status_until(), seen + 1500.0);
    v.tick_at(seen + 1499.0);
    EXPECT_EQ(v.state.session().notice, "No presets yet");
    v.tick_at(seen + 1500.0);
    EXPECT_EQ(v.state.session().notice, std::nullopt);
    EXPECT_EQ(v.view.status(), std::nullopt);

    // The same failure again. The tick 1000 ms later runs while that notice is still showing.
    v.click(110, 10);
    v.tick_at(v.now + 1000.0);
    // A different notice only starts its 1500 ms at the next frame that sees it, here 16 ms later.
    v.state.flash_preset("Other");
    v.tick_at(v.now + 16.0);
    const double other = v.now;
    v.tick_at(other + 1499.0);
    EXPECT_EQ(v.state.session().notice, "Other") << "a different notice restarts the time";
    v.tick_at(other + 1500.0);
    EXPECT_EQ(v.state.session().notice, std::nullopt);
}

TEST(EditorViewNotices, ANoticeArrivingInTheFrameThePreviousOneExpiresGetsItsFullTime) {
    View v;
    auto io = Shared<ScriptedIo>::make();
    v.state.set_preset_io(io);
    // flash_preset only sets the notice. Its time starts at the tick at 1000, so it ends at 2500.
    v.state.flash_preset("First");
    v.tick_at(1000);
    ASSERT_EQ(v.view.status_until(), 2500.0);
    io.borrow_mut()->events.push_back(IoEvent::failed("Couldn't export: disk full"));
    // The I/O failure arrives at the tick where "First" expires. It replaces it and is timed from
    // 2500, so it ends at 4000.
    v.tick_at(2500);
    EXPECT_EQ(v.state.session().notice, "Couldn't export: disk full");
    EXPECT_EQ(v.view.status_until(), 4000.0);
    v.tick_at(3999);
    EXPECT_EQ(v.state.session().notice, "Couldn't export: disk full");
    v.tick_at(4000);
    EXPECT_EQ(v.state.session().notice, std::nullopt);
}

TEST(EditorViewNotices, ImportAndExportOutcomesBecomeNotices) {
    struct Case {
        IoEvent event;
        std::string notice;
        float level;
    };
    // Each outcome becomes a notice at the first tick. Only the import changes the level; it loads
    // the preset text it carries, and the test expects a level of 6. Export counts above zero are
    // appended as "(n left out)".
    const Case cases[] = {
        {IoEvent::imported("name = Lead\np11 = 6\n"), "Imported \u201CLead\u201D", 6.0f},
        {IoEvent::exported("Lead.preset"), "Exported \u201CLead.preset\u201D", 2.0f},
        {IoEvent::exported("Mine.presetbank", 1), "Exported \u201CMine.presetbank\u201D (1 left out)", 2.0f},
        {IoEvent::exported("Mine.presetbank", 12), "Exported \u201CMine.presetbank\u201D (12 left out)", 2.0f},
        {IoEvent::failed("Couldn't import: it is not a file"), "Couldn't import: it is not a file", 2.0f},
    };
    for (const Case& c : cases) {
        View v;
        auto io = Shared<ScriptedIo>::make();
        io.borrow_mut()->events.push_back(c.event);
        v.state.set_preset_io(io);
        v.tick_at(1000);
        EXPECT_EQ(v.state.session().notice, c.notice);
        EXPECT_EQ(v.view.status(), c.notice);
        EXPECT_EQ(v.state.model().value(LEVEL), c.level) << c.notice;
        // The view drained the queue at that tick.
        EXPECT_TRUE(io.borrow()->events.empty());
    }
}

// ---- requests ----

TEST(EditorViewRequests, PresetAndLevelRequestsRunOnTheState) {
    struct Case {
        const char* what;
        Request request;
        std::function<void(EditorState&)> setup;
        std::optional<std::string> notice;
        float level;
    };
    // Saves "Warm" at the default level of 2, then raises the level to 8 so the state differs from
    // the saved preset.
    const auto saved_warm = [](EditorState& s) {
        s.set_app_version(AppVersion{"Tallowin", "0.3.1"});
        s.set_presets(std::make_unique<MemoryStore>(), {});
        ASSERT_TRUE(s.write_user_preset("Warm", std::nullopt));
        s.edit([](Edit& e) { e.set(LEVEL, 8.0f); });
    };
    // Feeds the engine's first peak pair, which MatchLevel reads.
    const auto peak = [](EditorState& s) { s.live().engine_peaks[0] = {0.5f, 0.25f}; };
    // Save in place keeps 8 and names "Warm" in its notice. Init and a step back to "Warm" both
    // return the level to 2. Matching the peak to -6.0206 dB, an amplitude ratio of 0.5, gives 1.
    // A panel request for a control with no panel factory opens nothing.
    const Case cases[] = {
        {"save in place", Request{Request::PresetSave{}}, saved_warm, "Saved \u201CWarm\u201D", 8.0f},
        {"init", Request{Request::PresetInit{}}, saved_warm, std::nullopt, 2.0f},
        {"step", Request{Request::PresetStep{false}}, saved_warm, std::nullopt, 2.0f},
        {"match level", Request{Request::MatchLevel{0, LEVEL, -6.0206f}}, peak, std::nullopt, 1.0f},
        {"panel without a factory", Request{Request::Panel{id::ACT}}, [](EditorState&) {}, std::nullopt, 2.0f},
    };
    for (const Case& c : cases) {
        View v;
        c.setup(v.state);
        v.act().posts = {c.request};
        v.click(110, 10);
        EXPECT_EQ(v.state.session().notice, c.notice) << c.what;
        EXPECT_NEAR(v.state.model().value(LEVEL), c.level, 1e-4f) << c.what;
        EXPECT_EQ(v.view.panel_count(), 0u) << c.what;
    }

    // Randomising names the session "Random" whatever values it draws.
    View v;
    v.act().posts = {Request{Request::PresetRandomise{}}};
    v.click(110, 10);
    EXPECT_EQ(v.state.session().name, "Random");
}

TEST(EditorViewRequests, ATabShowsItsPageAndIsDrawnSelected) {
    View v;
    (void)v.render();
    // (110, 60) is tone's place, but page 0 is shown, so nothing is hovered.
    v.input(move(110, 60));
    EXPECT_EQ(v.view.gestures().hover(), std::nullopt) << "the tone knob is on the page not shown";
    // (85, 5) lies on the second tab, which spans x 80 to 100.
    v.input(down(85, 5));
    v.input(up(85, 5));
    EXPECT_EQ(v.state.shown_pages()[0], 1);
    EXPECT_EQ(v.view.compositor().shown()[0], 1);
    // The view has taken the page change from the state, so nothing is left pending there.
    EXPECT_FALSE(v.state.pages_changed());
    // Both tabs are damaged, because one loses its selected look and the other gains it.
    EXPECT_TRUE(v.damaged(CONTROLS[control_number(id::TAB_ONE)].rect));
    EXPECT_TRUE(v.damaged(CONTROLS[control_number(id::TAB_TWO)].rect));
    (void)v.render();
    EXPECT_FALSE(v.view.states()[control_number(id::TAB_ONE)].selected);
    EXPECT_TRUE(v.view.states()[control_number(id::TAB_TWO)].selected);
    v.input(move(110, 60));
    EXPECT_EQ(v.view.gestures().hover(), id::TONE);

    // A page shown through the state (a restored UI state) reaches the view at its next frame.
    v.state.show_page(0, 0);
    (void)v.render();
    EXPECT_EQ(v.view.compositor().shown()[0], 0);
    EXPECT_TRUE(v.view.states()[control_number(id::TAB_ONE)].selected);
    EXPECT_EQ(v.view.gestures().hover(), std::nullopt);
}

// ---- cursors ----

TEST(EditorViewCursor, TheBindingsPreferenceElseTheKindsElseThePanels) {
    View v;
    // All cases share one View, so each starts from the pointer and buttons the previous case
    // left. Their order matters.
    struct Case {
        const char* what;
        std::vector<RawKind> events;
        Cursor cursor;
    };
    // A drag keeps the cursor of the control it began on, even over empty space. A right press
    // begun on a control keeps that control's cursor when moved off. A right press begun off the
    // controls keeps the arrow even over a knob. The last case first releases the right button
    // held by the case before it.
    const Case cases[] = {
        {"over nothing", {move(190, 90)}, Cursor::Arrow},
        {"over a knob", {move(10, 10)}, Cursor::ResizeVertical},
        {"over a toggle", {move(45, 5)}, Cursor::PointingHand},
        {"over a tab", {move(65, 5)}, Cursor::PointingHand},
        {"over a drop-down", {move(150, 55)}, Cursor::PointingHand},
        {"over a preset field", {move(150, 75)}, Cursor::PointingHand},
        {"over the meter, which takes no input", {move(165, 10)}, Cursor::Arrow},
        {"dragging a knob off it", {move(10, 30), down(10, 30), move(10, 80), move(190, 90)}, Cursor::ResizeVertical},
        {"released off it", {up(190, 90)}, Cursor::Arrow},
        {"a right press begun on the toggle, moved off",
         {move(45, 5), down(45, 5, Button::Right), move(190, 90)},
         Cursor::PointingHand},
        {"a right press begun off the controls, over a knob",
         {raw::Up{{}, {190, 90}, Button::Right}, down(190, 90, Button::Right), move(10, 10)},
         Cursor::Arrow},
    };
    for (const Case& c : cases) {
        for (const RawKind& e : c.events) v.input(e);
        EXPECT_EQ(v.view.cursor(v.state), c.cursor) << c.what;
    }
    // Releases the right button the last case left held, so the next hover is plain.
    v.input(raw::Up{{}, {10, 10}, Button::Right});

    // The action is hovered with a preference for Text, which overrides the kind's own pointing
    // hand.
    v.act().cursor_code = static_cast<std::uint8_t>(Cursor::Text);
    v.input(move(110, 10));
    EXPECT_EQ(v.view.cursor(v.state), Cursor::Text) << "the binding's own preference";
    v.act().cursor_code = 9;
    EXPECT_EQ(v.view.cursor(v.state), Cursor::PointingHand) << "an unknown code counts as no preference";

    (void)v.open();
    v.input(move(60, 30));
    EXPECT_EQ(v.view.cursor(v.state), Cursor::Text) << "the panel's, inside it";
    v.input(move(10, 10));
    EXPECT_EQ(v.view.cursor(v.state), Cursor::Arrow) << "outside the panel";
    // A leave clears the pointer, and the cursor falls back to the arrow.
    v.input(raw::Leave{});
    EXPECT_EQ(v.state.pointer(), std::nullopt);
    EXPECT_EQ(v.view.cursor(v.state), Cursor::Arrow);
}

// ---- widgets, theme, seeding, the facade ----

TEST(EditorView, ScopeMeterAndCanvasGetEditorWidgetsThatRepaintTheirControlsWhenTheyChange) {
    View v;
    // The widgets are listed in control order: the scope, meter and canvas, and the preset field,
    // which gets a widget too.
    const auto& widgets = v.view.widgets();
    ASSERT_EQ(widgets.size(), 4u);
    EXPECT_EQ(widgets[0].first, id::SCOPE);
    EXPECT_NE(dynamic_cast<const LiveScope*>(widgets[0].second.borrow().get()), nullptr);
    EXPECT_EQ(widgets[1].first, id::METER);
    EXPECT_NE(dynamic_cast<const LiveMeter*>(widgets[1].second.borrow().get()), nullptr);
    EXPECT_EQ(widgets[2].first, id::SCREEN);
    EXPECT_NE(dynamic_cast<const Screen*>(widgets[2].second.borrow().get()), nullptr);
    EXPECT_EQ(widgets[3].first, id::PRESET);
    EXPECT_NE(dynamic_cast<const PresetField*>(widgets[3].second.borrow().get()), nullptr);

    (void)v.render();
    v.tick_at(2000);
    EXPECT_TRUE(v.render().empty()) << "the live widgets copied their first state in the first frame";
    *v.screen_changes = 1;
    v.tick_at(2016);
    EXPECT_EQ(v.render(), (std::vector<IRect>{CONTROLS[control_number(id::SCREEN)].rect.to_physical(1)}));
}

TEST(EditorView, ANewThemeRepaintsTheWholeFrame) {
    View v;
    (void)v.render();
    // Changing the theme is noticed at the next render, which redraws the whole 200 × 100 frame.
    // The render after it has nothing left to draw.
    v.state.theme().background = ThemeColour{10, 20, 30, 200};
    EXPECT_EQ(v.render(), (std::vector<IRect>{{0, 0, 200, 100}}));
    EXPECT_TRUE(v.render().empty());
}

TEST(EditorView, ItsDebugTextNamesTheCompositorAndElidesTheRest) {
    View v;
    std::ostringstream compositor, view;
    compositor << v.view.compositor();
    view << v.view;
    // The view prints only its compositor, then ".." for everything else.
    EXPECT_EQ(view.str(), "EditorView { compositor: " + compositor.str() + ", .. }");
}

TEST(EditorView, OnlyTheFirstTickMixesTheClockIntoTheRandomState) {
    View v;
    v.state.session().rng_state = 0x1234;
    v.tick_at(1000.0);
    // The first tick XORs the raw bits of its time into the random state. The second tick leaves
    // it as it was.
    EXPECT_EQ(v.state.session().rng_state, 0x1234 ^ std::bit_cast<std::uint64_t>(1000.0));
    v.tick_at(1016.0);
    EXPECT_EQ(v.state.session().rng_state, 0x1234 ^ std::bit_cast<std::uint64_t>(1000.0));
}

TEST(EditorView, ALaterViewStartsWithWhatWasLoggedBeforeItAlreadyRead) {
    View v;
    v.state.edit([](Edit& e) { e.set(LEVEL, 5.0f); });
    // A view made after an edit starts from the state's current values. The state moves its view
    // cursor to the log's end and keeps no entries.
    EditorView second = EditorView::make(v.state, std::make_unique<Plain>());
    EXPECT_EQ(v.state.view_cursor(), v.state.model().log().end());
    EXPECT_EQ(v.state.model().log().size(), 0u) << "nothing is held back for the view";
    const auto drawn = second.render(v.state, v.frame);
    // The new view's first render covers the whole frame.
    EXPECT_EQ(std::vector<IRect>(drawn.begin(), drawn.end()), (std::vector<IRect>{{0, 0, 200, 100}}));
    // The level of 5 set above is what this view shows, as a display value of 0.5.
    EXPECT_EQ(second.states()[control_number(id::LEVEL)].value, 0.5f);
}

TEST(Editor, OwnsAStateAndItsViewAndUndoesThroughTheState) {
    auto link = std::make_shared<fixture::LinkLog>();
    Editor editor = Editor::make(make_state(link, std::make_shared<int>(0)), std::make_unique<Plain>());
    raster::Pixmap frame = *raster::Pixmap::make(200, 100);
    // The first render is a single rectangle, the whole frame.
    EXPECT_EQ(editor.render(frame).size(), 1u);
    editor.handle(RawEvent{move(10, 10), 1000});
    EXPECT_EQ(editor.cursor(), Cursor::ResizeVertical);
    // A wheel of 10 over the knob raises the level from 2 to 3.
    editor.handle(RawEvent{raw::Wheel{{}, {10, 10}, {0, 10}}, 1010});
    EXPECT_NEAR(editor.state().model().value(LEVEL), 3.0f, 1e-5f);
    editor.tick(1020);
    EXPECT_FALSE(editor.render(frame).empty());
    // Undo goes through the state and returns the level to its default.
    EXPECT_TRUE(editor.undo());
    EXPECT_EQ(editor.state().model().value(LEVEL), 2.0f);
    EXPECT_FALSE(editor.takes_text());
    editor.open_panel(std::make_unique<ScriptedPanel>(std::make_shared<Script>(), "A"));
    EXPECT_EQ(editor.top_panel_rect(), (Rect{50, 20, 100, 60}));
    editor.close_panel();
    EXPECT_EQ(editor.top_panel_rect(), std::nullopt);
    // Scale 2 doubles the 200 × 100 logical size to a 400 × 200 frame.
    editor.set_scale(2);
    EXPECT_EQ(editor.view().compositor().frame_size(), (PixelSize{400, 200}));
}

TEST(EditorViewRequests, ADropDownOpensItsMenuWhichSetsTheChosenLabel) {
    View v;
    (void)v.render();
    // Hovering first means the click has a hover to let go when the menu opens.
    v.input(move(150, 55));
    v.click(150, 55);
    ASSERT_EQ(v.view.panel_count(), 1u);
    const Rect menu = *v.view.top_panel_rect();
    // The menu's rectangle is the one dropdown::menu builds for this control, with 1 as its last
    // argument.
    EXPECT_EQ(menu, dropdown::menu(v.state, id::SHAPE, fixture::SHAPE, 1).rect());
    EXPECT_EQ(v.view.highlight().hovered, std::nullopt) << "the recogniser was fed a leave";
    // The keys go to the open menu. Enter picks the next label, closes the menu and sets the value
    // in one undo step.
    v.input(raw::Key{Key::ArrowDown, {}, true});  // from the current "Saw" to "Square"
    v.input(raw::Key{Key::Enter, {}, true});
    EXPECT_EQ(v.state.model().value(fixture::SHAPE), 2.0f);
    EXPECT_EQ(v.view.panel_count(), 0u);
    EXPECT_EQ(v.state.model().history().done().size(), 1u);
    (void)v.render();
    // After the pick, the control's display value is 1.0 for the third and last of three labels.
    EXPECT_EQ(v.view.states()[control_number(id::SHAPE)].value, 1.0f) << "the field shows the last of three labels";
}

TEST(EditorViewRequests, ThePresetFieldStepsAndShowsTheNoticeUntilItGoes) {
    View v;
    (void)v.render();
    // (192, 75) is near the right end of the field, which spans x 140 to 196. A click there steps
    // to the next preset and fails for want of a store.
    v.click(192, 75);  // its right end: the next preset
    EXPECT_EQ(v.state.session().notice, "No presets yet");
    const auto field = [&] { return dynamic_cast<const PresetField*>(v.view.widgets()[3].second.borrow().get()); };
    // The field's widget copies the state's notice, and its rectangle is damaged for the repaint.
    EXPECT_EQ(field()->notice, "No presets yet");
    EXPECT_TRUE(v.damaged(CONTROLS[control_number(id::PRESET)].rect));
    (void)v.render();
    v.tick_at(v.now + 1500.0);
    // At 1500 ms the notice clears, and the field takes the cleared value in the same frame.
    EXPECT_EQ(field()->notice, std::nullopt) << "the field takes the cleared notice in the same frame";
    EXPECT_TRUE(v.damaged(CONTROLS[control_number(id::PRESET)].rect));
}

TEST(EditorViewRequests, SavingWithoutANamedUserPresetAndSaveAsOpenTheSaveDialogCentredOnThePanel) {
    // The panel is 200 × 100: the dialog's anchor is 184 × 84 at (8, 8).
    const Rect anchor{8, 8, 184, 84};
    // The save dialog is 280 × 130 and centred over the anchor inside the 200 × 100 panel. The
    // browser opens on the anchor itself.
    const Rect dialog = dialog::centred_over(anchor, 280, 130, 200, 100);
    struct Case {
        const char* what;
        Request request;
        bool store;
        std::optional<Rect> opened;
    };
    // Without a store, neither Save As nor the browser opens anything, and neither leaves a
    // notice. Saving with a store but no named user preset opens the same dialog as Save As.
    const Case cases[] = {
        {"save, no preset yet", Request{Request::PresetSave{}}, true, dialog},
        {"save as", Request{Request::PresetSaveAs{}}, true, dialog},
        {"save as without a store", Request{Request::PresetSaveAs{}}, false, std::nullopt},
        {"the browser", Request{Request::Presets{id::PRESET}}, true, anchor},
        {"the browser without a store", Request{Request::Presets{id::PRESET}}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        View v;
        if (c.store) v.state.set_presets(std::make_unique<MemoryStore>(), {});
        v.act().posts = {c.request};
        // Hovering the action first lets the case check that opening a panel clears the controls'
        // hover.
        v.input(move(110, 10));
        v.click(110, 10);
        EXPECT_EQ(v.view.top_panel_rect(), c.opened) << c.what;
        EXPECT_EQ(v.state.session().notice, std::nullopt) << c.what;
        if (c.opened) {
            EXPECT_EQ(v.view.highlight().hovered, std::nullopt) << c.what << ": the controls let go";
        }
    }

    View v;
    v.state.set_presets(std::make_unique<MemoryStore>(), {});
    v.view.open_save_as(v.state);
    // The dialog starts with "New Preset" selected, so typing replaces it. Enter saves under the
    // typed name and closes the dialog.
    for (const char32_t c : U"Lead") v.input(raw::Key{Key::character(c), {}, true});
    v.input(raw::Key{Key::Enter, {}, true});
    EXPECT_EQ(v.view.panel_count(), 0u);
    EXPECT_EQ(v.state.session().notice, "Saved \u201CLead\u201D") << "the typing replaced the selected \"New Preset\"";
    EXPECT_EQ(v.state.session().name, "Lead");
}

using EditorViewDeath = ::testing::Test;

// The state gets no widget for the canvas, so making the view stops the program with this message.
TEST(EditorViewDeath, ACanvasWithoutAWidgetStopsTheProgram) {
    EXPECT_DEATH(
        {
            EditorState state(LAYOUT, fixture::PARAMS, bindings(),
                              std::make_unique<fixture::FakeLink>(std::make_shared<fixture::LinkLog>()));
            (void)EditorView::make(state, std::make_unique<Plain>());
        },
        "control \"canvas.screen\" has nothing to paint it: give it a widget with EditorState::set_widget");
}

// Id 42 is past the 11 controls, and handling the request stops the program.
TEST(EditorViewDeath, ARequestNamingNoControlStopsTheProgram) {
    EXPECT_DEATH(
        {
            View v;
            v.act().posts = {Request{Request::ShowPage{ControlId{42}}}};
            v.click(110, 10);
        },
        "control 42 is beyond the layout's 11 controls");
}

}  // namespace
