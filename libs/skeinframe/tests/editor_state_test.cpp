/*
 * Tests for EditorState, each built through the fixture Editor, which owns a state wired to a fake
 * link whose host values are scripted and whose engine loads are recorded; take_events drains what
 * the state sent to the engine. The tests cover construction checks, pumping host values in and
 * flushing edits out, undo and redo marks, the view's reader of the change log, page groups,
 * tooltips, widget factories, the UI-state pairs and their validation, and the live meters with
 * level matching. Many tests call take_events first to drop the page_shown events that
 * construction sends.
 */
#include "skeinframe/editor_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "skeinframe_testing/editor_fixture.hpp"

namespace {

using namespace skeinframe;
using fixture::Editor;
using fixture::LAYOUT;
using fixture::LEVEL;
using fixture::MODE;
using fixture::NO_PAGES_LAYOUT;
using fixture::PARAMS;
using fixture::SHAPE;
using fixture::TONE;

using Tag = EngineEvent::Tag;
// NaN and INF feed host values and peaks that must be rejected, or that must produce no usable
// gain in match_level.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// ---- construction ----

TEST(EditorStateBuild, TellsTheEngineTheFirstPageOfEveryGroupAndStartsClean) {
    Editor e;
    // Construction sends one page_shown per page group, each at page 0; this layout has two
    // groups.
    EXPECT_EQ(e.take_events(),
              (std::vector<EngineEvent>{EngineEvent::page_shown(0, 0), EngineEvent::page_shown(1, 0)}));
    EXPECT_EQ(std::vector<std::uint16_t>(e.state.shown_pages().begin(), e.state.shown_pages().end()),
              (std::vector<std::uint16_t>{0, 0}));
    EXPECT_FALSE(e.state.params_changed());
    EXPECT_FALSE(e.state.pages_changed());
    // The view cursor stays DETACHED until attach_view, so the log keeps nothing for a view.
    EXPECT_EQ(e.state.view_cursor(), EventLog::DETACHED) << "no view exists yet";
    // The engine cursor starts at the log's end, so no edit is pending for the engine.
    EXPECT_EQ(e.state.engine_cursor(), e.state.model().log().end());
    // The layout has a single meter control, so one meter entry.
    EXPECT_EQ(e.state.live().meters.size(), 1u);
    EXPECT_EQ(e.state.theme(), Theme{});
    EXPECT_FALSE(e.state.pointer());
    EXPECT_FALSE(e.state.clipboard());

    Editor plain(NO_PAGES_LAYOUT);
    EXPECT_TRUE(plain.take_events().empty()) << "a layout without page groups sends nothing";
}

TEST(EditorStateBuild, ListsTheControlsOfEveryParameter) {
    Editor e;
    // Entry p lists the controls of parameter p: one parameter has no control, and two parameters
    // share control 1.
    const std::vector<std::vector<ControlId>> want = {{ControlId{0}}, {ControlId{1}}, {}, {ControlId{1}}};
    for (std::size_t p = 0; p < PARAMS.size(); ++p) {
        const auto got = e.state.controls_of(param_index(p));
        EXPECT_EQ(std::vector<ControlId>(got.begin(), got.end()), want[p]) << "parameter " << p;
    }
}

using EditorStateBuildDeath = ::testing::Test;

TEST(EditorStateBuildDeath, StopsOnAFaultOfTheProductsDefinition) {
    // Each construction needs its own link because the state takes ownership of the unique_ptr.
    auto link = [] { return std::make_unique<fixture::FakeLink>(std::make_shared<fixture::LinkLog>()); };
    // The binding count must equal the control count; dropping one binding leaves 4 for 5
    // controls.
    EXPECT_DEATH(
        {
            auto b = fixture::bindings();
            b.pop_back();
            EditorState s(LAYOUT, PARAMS, std::move(b), link());
        },
        "one binding per control is required: 4 bindings for 5 controls");
    // A binding naming a parameter index past the table aborts, with the control's name in the
    // message.
    EXPECT_DEATH(
        {
            auto b = fixture::bindings();
            b[1] = std::make_unique<fixture::TestBinding>(std::vector<ParamIndex>{ParamIndex{7}});
            EditorState s(LAYOUT, PARAMS, std::move(b), link());
        },
        "control \"knob.tone\" is bound to param 7 but the param table has only 4 entries");
    // A binding may reject its parameter with its own message, which is reported under the
    // control's name.
    EXPECT_DEATH(
        {
            auto b = fixture::bindings();
            b[0] = std::make_unique<fixture::TestBinding>(std::vector<ParamIndex>{MODE}, std::nullopt,
                                                          "wants a continuous param");
            EditorState s(LAYOUT, PARAMS, std::move(b), link());
        },
        "control \"knob.level\" wants a continuous param");
}

// ---- pump and flush ----

TEST(EditorStatePump, TakesHostValuesWithoutEchoOrModifiedMark) {
    Editor e;
    e.take_events();
    e.link->host = {{LEVEL, 7.5f}, {SHAPE, 2.0f}, {TONE, 0.5f}};  // Tone unchanged: logged nothing
    // pump answers the number of host values it read, 3 here, counting Tone even though its value
    // did not change.
    EXPECT_EQ(e.state.pump(), 3u);
    EXPECT_EQ(e.state.model().value(LEVEL), 7.5f);
    EXPECT_EQ(e.state.model().value(SHAPE), 2.0f);
    // Host-origin changes are not echoed to the engine, and they neither raise params_changed nor
    // mark the preset modified.
    EXPECT_TRUE(e.take_events().empty()) << "host values are not sent back";
    EXPECT_FALSE(e.state.params_changed());
    EXPECT_FALSE(e.state.session().modified);
}

TEST(EditorStatePump, SkipsHostValuesThatDoNotFit) {
    Editor e;
    e.link->host = {
        {LEVEL, NaN}, {TONE, std::numeric_limits<float>::infinity()}, {ParamIndex{9}, 1.0f}, {LEVEL, 99.0f}};
    // The count includes the skipped values: four were read, though only one was applied.
    EXPECT_EQ(e.state.pump(), 4u);
    EXPECT_EQ(e.state.model().value(LEVEL), 10.0f) << "the last, clamped";
    EXPECT_EQ(e.state.model().value(TONE), 0.5f);
    // handle_host applies the same checks when called directly, so neither value moves LEVEL.
    e.state.handle_host(HostValue{LEVEL, NaN});
    e.state.handle_host(HostValue{ParamIndex{42}, 1.0f});
    EXPECT_EQ(e.state.model().value(LEVEL), 10.0f);
}

TEST(EditorStatePump, WithoutHostChangesAnswersZeroAndStillForwardsPendingEdits) {
    Editor e;
    e.take_events();
    // A single DragMove makes a whole gesture inside the controller without reaching the engine
    // until the next pump.
    e.state.controller().handle_control(e.state.model(), ControlId{0}, control::DragMove{{}, Vec2{0, 4.0f}, {}});
    // With no host values pump answers zero, but it still forwards the pending begin, value and
    // end.
    EXPECT_EQ(e.state.pump(), 0u);
    EXPECT_EQ(e.take_events(),
              (std::vector<EngineEvent>{EngineEvent::gesture_begin(LEVEL), EngineEvent::make_value(LEVEL, 4.0f),
                                        EngineEvent::gesture_end(LEVEL)}));
    EXPECT_TRUE(e.state.params_changed());
    // take_params_changed answers the mark and clears it in one call.
    EXPECT_TRUE(e.state.take_params_changed());
    EXPECT_FALSE(e.state.params_changed()) << "taking the mark clears it";
    EXPECT_TRUE(e.state.session().modified);
}

TEST(EditorStateFlush, EditsGoOutOnceInOrderAndUndoMarksModified) {
    Editor e;
    e.take_events();
    // Values set inside one gesture are not merged: both sets reach the engine in order, between
    // begin and end.
    e.state.edit([](Edit& edit) {
        edit.begin(TONE);
        edit.set(TONE, 0.25f);
        edit.set(TONE, 0.75f);
        edit.end(TONE);
    });
    EXPECT_EQ(e.take_events(),
              (std::vector<EngineEvent>{EngineEvent::gesture_begin(TONE), EngineEvent::make_value(TONE, 0.25f),
                                        EngineEvent::make_value(TONE, 0.75f), EngineEvent::gesture_end(TONE)}));
    // The engine cursor is already past these events, so a second flush has nothing to send.
    e.state.flush_engine();
    EXPECT_TRUE(e.take_events().empty()) << "a second flush sends nothing";

    // The marks are cleared first so that the test can see undo raise them again.
    e.state.session().modified = false;
    e.state.take_params_changed();
    // The whole begin-to-end gesture is one undo step, so Tone returns to its default of 0.5
    // rather than to 0.25.
    EXPECT_TRUE(e.state.undo());
    EXPECT_EQ(e.state.model().value(TONE), 0.5f);
    const auto undo = e.take_events();
    ASSERT_FALSE(undo.empty());
    EXPECT_TRUE(std::find(undo.begin(), undo.end(), EngineEvent::make_value(TONE, 0.5f)) != undo.end());
    EXPECT_TRUE(e.state.session().modified) << "an undo that changes a value marks the preset modified";
    EXPECT_TRUE(e.state.params_changed());
    EXPECT_TRUE(e.state.redo());
    EXPECT_EQ(e.state.model().value(TONE), 0.75f);
    // After one undo and one redo nothing is left to redo, so redo answers false.
    EXPECT_FALSE(e.state.redo());
}

TEST(EditorStateHostState, LoadsTheFullValueListAndRaisesTheMarkEvenWhenNothingChanged) {
    Editor e;
    e.take_events();
    // An empty HostState loads every parameter at its default and still raises params_changed.
    e.state.handle_host(HostState{});
    ASSERT_EQ(e.link->loads.size(), 1u);
    EXPECT_EQ(e.link->loads[0], (std::vector<float>{2.0f, 0.0f, 1.0f, 0.5f})) << "all defaults";
    EXPECT_TRUE(e.state.params_changed());
    EXPECT_TRUE(e.take_events().empty());

    e.state.take_params_changed();
    // Parameters not listed take their defaults, so index 2 goes from 1.0 to 0.0 only because the
    // state sets it.
    e.state.handle_host(HostState{{{LEVEL, 3.0f}, {SHAPE, 0.0f}}});
    ASSERT_EQ(e.link->loads.size(), 2u);
    EXPECT_EQ(e.link->loads[1], (std::vector<float>{3.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_TRUE(e.state.params_changed());
    EXPECT_TRUE(e.take_events().empty()) << "the engine adopts a state silently";
    EXPECT_FALSE(e.state.session().modified);
}

TEST(EditorStateValues, CurrentValuesFollowThePositionsGiven) {
    Editor e;
    const ParamIndex positions[] = {TONE, LEVEL, TONE};
    // Values come back in the order of the positions given, repeats included.
    EXPECT_EQ(e.state.current_values(positions), (std::vector<float>{0.5f, 2.0f, 0.5f}));
}

// ---- the view's reader of the log ----

TEST(EditorStateLog, HostAutomationDoesNotPileUpWhileNoViewReads) {
    Editor e;
    // With no view attached, each pump lets the engine's reader pass the new entries and the log
    // compacts, so 1000 host changes leave it empty.
    for (int i = 0; i < 1000; ++i) {
        e.link->host = {{LEVEL, static_cast<float>(i % 10)}};
        e.state.pump();
    }
    EXPECT_EQ(e.state.model().log().size(), 0u) << "the engine reader alone holds nothing back";
}

TEST(EditorStateLog, AnOpenViewSeesEveryChangeFromItsOpeningOn) {
    Editor e;
    e.link->host = {{LEVEL, 1.0f}};
    e.state.pump();
    // The view attaches at the log's end, so the earlier host change to 1.0 is never shown to it.
    e.state.attach_view();
    EXPECT_TRUE(e.state.read_view().empty()) << "the view attaches at the log's end";

    e.link->host = {{LEVEL, 3.0f}};
    e.state.pump();
    e.drag(ControlId{1}, 0.25f);
    // One host change plus the drag's begin, value and end: the engine has read all four, but the
    // view has not.
    EXPECT_EQ(e.state.model().log().size(), 4u) << "kept for the view after the engine read them";
    const LogView seen = e.state.read_view();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], LogEvent::changed(LEVEL, 3.0f, Origin::Host));
    // The drag's value sits between its begin and end and carries the Ui origin.
    EXPECT_EQ(seen[2], LogEvent::changed(TONE, 0.25f, Origin::Ui));
    // compact_log drops only the entries that both readers have passed, which after read_view is
    // all of them.
    e.state.compact_log();
    EXPECT_EQ(e.state.model().log().size(), 0u);

    e.drag(ControlId{0}, 5.0f);
    EXPECT_EQ(e.state.model().log().size(), 3u);
    e.state.detach_view();
    // Detaching removes the view's hold, so the three entries it had not read are released at
    // once.
    EXPECT_EQ(e.state.model().log().size(), 0u) << "closing the view releases what it held";
    EXPECT_TRUE(e.state.read_view().empty());
}

// ---- pages ----

TEST(EditorStatePages, ShowsAPageOnceAndTellsTheEngine) {
    Editor e;
    e.take_events();
    // Showing the page already shown sends no event and leaves the pages mark unset.
    e.state.show_page(0, 0);
    EXPECT_TRUE(e.take_events().empty()) << "the page already shown";
    EXPECT_FALSE(e.state.pages_changed());
    e.state.show_page(0, 2);
    EXPECT_EQ(e.take_events(), (std::vector<EngineEvent>{EngineEvent::page_shown(0, 2)}));
    EXPECT_EQ(e.state.shown_pages()[0], 2);
    EXPECT_TRUE(e.state.pages_changed());
    e.state.clear_pages_changed();
    EXPECT_FALSE(e.state.pages_changed());
}

using EditorStatePagesDeath = ::testing::Test;

TEST(EditorStatePagesDeath, APageBeyondItsGroupStops) {
    Editor e;
    // Group 1 ("side") has no page 2, and there is no group 2 at all; both abort with a message.
    EXPECT_DEATH(e.state.show_page(1, 2), "page group side has no page 2");
    EXPECT_DEATH(e.state.show_page(2, 0), "page group 2 is beyond");
}

// ---- tooltips ----

TEST(EditorStateDescribe, NamesTheFirstParameterOrTheBindingsOwnText) {
    Editor e;
    e.state.session().comment = "Warm and round";
    // With no text of its own, a binding describes its first parameter by name and formatted
    // value.
    EXPECT_EQ(e.state.describe(ControlId{0}), "Level  2.0 dB");
    EXPECT_EQ(e.state.describe(ControlId{1}), "Tone  0.50");
    // A preset control shows the session comment, and nothing once the comment is reset.
    EXPECT_EQ(e.state.describe(ControlId{2}), "Warm and round") << "a preset control shows the comment";
    EXPECT_EQ(e.state.describe(ControlId{3}), std::nullopt) << "a display control describes nothing";
    e.state.session().comment.reset();
    EXPECT_EQ(e.state.describe(ControlId{2}), std::nullopt);

    auto b = fixture::bindings();
    // A binding that carries its own text is described by that text instead of by a parameter.
    b[0] = std::make_unique<fixture::TestBinding>(std::vector<ParamIndex>{LEVEL}, "own words");
    EditorState own(LAYOUT, PARAMS, std::move(b),
                    std::make_unique<fixture::FakeLink>(std::make_shared<fixture::LinkLog>()));
    EXPECT_EQ(own.describe(ControlId{0}), "own words");
}

// ---- factories ----

class NullWidget final : public EditorWidget {
public:
    explicit NullWidget(int which) : tag(which) {}
    bool update(EditorState&) override { return false; }
    void draw(raster::Pixmap&, const Rect&, const raster::Transform&, const WidgetState&) const override {}
    int tag;
};

TEST(EditorStateWidgets, ALaterFactoryReplacesTheEarlierOneOfItsControl) {
    Editor e;
    // widget_factory answers a pointer to the stored factory, or null for a control that has none.
    EXPECT_EQ(e.state.widget_factory(ControlId{3}), nullptr);
    e.state.set_widget(ControlId{3}, [](EditorState&) { return std::make_unique<NullWidget>(1); });
    e.state.set_widget(ControlId{1}, [](EditorState&) { return std::make_unique<NullWidget>(2); });
    // A second set_widget on control 3 replaces the first, so calling its factory builds the
    // widget tagged 3.
    e.state.set_widget(ControlId{3}, [](EditorState&) { return std::make_unique<NullWidget>(3); });
    ASSERT_NE(e.state.widget_factory(ControlId{3}), nullptr);
    EXPECT_EQ(static_cast<NullWidget&>(*(*e.state.widget_factory(ControlId{3}))(e.state)).tag, 3);
    EXPECT_EQ(static_cast<NullWidget&>(*(*e.state.widget_factory(ControlId{1}))(e.state)).tag, 2);
    EXPECT_EQ(e.state.panel_factory(ControlId{3}), nullptr) << "no operation adds panel factories";
}

// ---- UI-state pairs ----

TEST(EditorStateUi, PairsListPagesThenTheCurrentPreset) {
    Editor e;
    e.state.show_page(1, 1);
    // Page pairs come in group order, keyed by group name with the page in decimal; unset preset
    // fields and a false modified flag add no pairs.
    EXPECT_EQ(e.state.ui_state(), (std::vector<UiStatePair>{{"page.main", "0"}, {"page.side", "1"}}));

    e.state.session().name = "Warm";
    e.state.session().comment = "soft";
    e.state.session().place = Place::user("Bass");
    e.state.session().modified = true;
    const std::vector<UiStatePair> full = {{"page.main", "0"},
                                           {"page.side", "1"},
                                           {"preset.name", "Warm"},
                                           {"preset.comment", "soft"},
                                           {"preset.place", "user:Bass"},
                                           {"preset.modified", "1"}};
    EXPECT_EQ(e.state.ui_state(), full);

    Editor back;
    // Restoring the pairs into a fresh editor gives back the same list and the same place.
    back.state.restore_ui_state(full);
    EXPECT_EQ(back.state.ui_state(), full) << "the pairs round-trip";
    EXPECT_EQ(back.state.session().place, Place::user("Bass"));

    e.state.session().place = Place::user(std::nullopt);
    e.state.session().comment.reset();
    e.state.session().modified = false;
    Editor root(NO_PAGES_LAYOUT);
    // A layout without page groups ignores the page pairs, and "user:" stands for the root user
    // folder.
    root.state.restore_ui_state(e.state.ui_state());
    EXPECT_EQ(root.state.ui_state(), (std::vector<UiStatePair>{{"preset.name", "Warm"}, {"preset.place", "user:"}}));
    EXPECT_EQ(root.state.session().place, Place::user(std::nullopt)) << "the root folder";
}

TEST(EditorStateUi, RestoreClearsTheCurrentPresetFirstAndIgnoresWhatDoesNotFit) {
    struct Case {
        std::vector<UiStatePair> pairs;
        std::optional<std::string> name;
        std::optional<Place> place;
        bool modified;
    };
    // Restore clears name, comment, place and modified before applying anything. A later pair
    // replaces an earlier one with the same key, even when it is invalid, as "elsewhere" does.
    // modified is set only by "1". User folders with inner spaces are accepted, while folders with
    // a leading space, a tab, a leading dot, path parts or the name "uncategorised" are rejected.
    // Keys are case-sensitive, and an empty name is kept.
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt, false},
        {{{"preset.modified", "true"}}, std::nullopt, std::nullopt, false},
        {{{"preset.modified", "1"}, {"preset.modified", "0"}}, std::nullopt, std::nullopt, false},
        {{{"preset.place", "factory:Bass"}}, std::nullopt, std::nullopt, false},
        {{{"preset.place", "user:Bass"}, {"preset.place", "elsewhere"}}, std::nullopt, std::nullopt, false},
        {{{"preset.place", "User:Bass"}}, std::nullopt, std::nullopt, false},
        {{{"preset.place", "user:../../elsewhere"}}, std::nullopt, std::nullopt, false},
        {{{"preset.place", "user:.hidden"}}, std::nullopt, std::nullopt, false},
        {{{"preset.place", "user: Bass"}}, std::nullopt, std::nullopt, false},
        {{{"preset.place", "user:a\tb"}}, std::nullopt, std::nullopt, false},
        {{{"preset.place", "user:uncategorised"}}, std::nullopt, std::nullopt, false},
        {{{"preset.place", "user:Bass Lines"}}, std::nullopt, Place::user("Bass Lines"), false},
        {{{"preset.place", "user:"}}, std::nullopt, Place::user(std::nullopt), false},
        {{{"preset.name", ""}, {"preset.modified", "1"}}, "", std::nullopt, true},
        {{{"Preset.name", "x"}, {"other", "y"}}, std::nullopt, std::nullopt, false},
        {{{"preset.name", "a"}, {"preset.name", "b"}}, "b", std::nullopt, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Editor e;
        e.state.session().name = "Old";
        e.state.session().comment = "old";
        e.state.session().place = Place::user("Old");
        e.state.session().modified = true;
        e.state.restore_ui_state(cases[i].pairs);
        EXPECT_EQ(e.state.session().name, cases[i].name) << "case " << i;
        EXPECT_EQ(e.state.session().place, cases[i].place) << "case " << i;
        EXPECT_EQ(e.state.session().modified, cases[i].modified) << "case " << i;
        EXPECT_EQ(e.state.session().comment, std::nullopt) << "case " << i;
    }
}

TEST(EditorStateUi, AFactoryPlaceNeedsAFactoryPresetInThatFolder) {
    static constexpr FactoryPreset FACTORY[] = {{"Bass", "Deep", "name = Deep\n"}};
    Editor e;
    // A factory place is accepted only when some registered factory preset lies in that folder.
    e.state.set_presets(nullptr, FACTORY);
    e.state.restore_ui_state(std::vector<UiStatePair>{{"preset.place", "factory:Bass"}});
    EXPECT_EQ(e.state.session().place, Place::factory("Bass"));
    // "Lead" has no factory preset, so the place is left unset.
    e.state.restore_ui_state(std::vector<UiStatePair>{{"preset.place", "factory:Lead"}});
    EXPECT_EQ(e.state.session().place, std::nullopt);
}

TEST(EditorStateUi, RestoredPagesMustReadAsSixteenBitNumbersBelowTheGroupsCount) {
    struct Case {
        std::string key, value;
        std::uint16_t shown;
    };
    // A page value is accepted with at most one leading '+' followed only by digits, and it must
    // fit 16 bits and be below the group's page count. "main" accepts page 2 but not 3. Any
    // rejected value leaves page 0.
    const Case cases[] = {
        {"page.main", "+2", 2},  {"page.main", "2", 2},  {"page.main", "-2", 0},    {"page.main", "2x", 0},
        {"page.main", "", 0},    {"page.main", "3", 0},  {"page.main", "65536", 0}, {"page.main", "+", 0},
        {"page.main", "++1", 0}, {"page.main", " 1", 0}, {"page.Main", "1", 0},     {"page.none", "1", 0},
    };
    for (const Case& c : cases) {
        Editor e;
        e.take_events();
        e.state.restore_ui_state(std::vector<UiStatePair>{{c.key, c.value}});
        EXPECT_EQ(e.state.shown_pages()[0], c.shown) << c.key << " = \"" << c.value << "\"";
        // Only an accepted page that differs from the one shown sends page_shown, so every case
        // that leaves page 0 sends nothing.
        EXPECT_EQ(e.take_events().empty(), c.shown == 0) << c.key << " = \"" << c.value << "\"";
    }
    Editor same;
    same.state.show_page(0, 1);
    same.take_events();
    same.state.restore_ui_state(std::vector<UiStatePair>{{"page.main", "1"}});
    // Restoring the page already shown behaves like show_page on it: no event.
    EXPECT_TRUE(same.take_events().empty()) << "restoring the page already shown sends nothing";
}

// ---- live feed ----

TEST(EditorStateLive, MetersAreKnownByControl) {
    Editor e;
    // meter_reading answers only for meter controls, and it starts at a default reading.
    EXPECT_EQ(e.state.meter_reading(ControlId{0}), std::nullopt) << "a knob has no meter";
    ASSERT_TRUE(e.state.meter_reading(ControlId{4}));
    EXPECT_EQ(*e.state.meter_reading(ControlId{4}), MeterReading{});
    e.state.set_meter_source(ControlId{4}, MeterSource::engine_slot(5));
    EXPECT_EQ(e.state.live().meter(ControlId{4})->source, MeterSource::engine_slot(5));
    // Setting a source on a control that is not a meter aborts.
    EXPECT_DEATH(e.state.set_meter_source(ControlId{0}, MeterSource::channels()), "control 0 is not a meter");
}

TEST(EditorStateLive, MatchLevelSetsTheGainAsOneUndoStep) {
    struct Case {
        std::size_t slot;
        std::array<float, 2> peaks;
        ParamIndex param;
        bool answer;
        float level;
        float target = 0.0f;  // dB
    };
    // The gain is 10^(target/20) divided by the larger peak that is a number; with peaks 0.1 and
    // 0.125 it is 1 / 0.125 = 8. Too low a peak, a missing slot, an out-of-range parameter or a
    // gain that is not a number leaves LEVEL at 2.0 and answers false. 0.01 gives 100, which is
    // clamped to 10. An infinite peak gives 0, the gain's minimum.
    const Case cases[] = {
        {2, {0.25f, NaN}, LEVEL, true, 4.0f},    // 10^(0/20) / 0.25
        {2, {NaN, 0.2f}, LEVEL, true, 5.0f},     // the second when the first is not a number
        {2, {0.1f, 0.125f}, LEVEL, true, 8.0f},  // the larger
        {2, {0.0005f, 0.0005f}, LEVEL, false, 2.0f}, {2, {NaN, NaN}, LEVEL, false, 2.0f},
        {4, {0.5f, 0.5f}, LEVEL, false, 2.0f},       {2, {0.5f, 0.5f}, ParamIndex{9}, false, 2.0f},
        {2, {0.01f, 0.01f}, LEVEL, true, 10.0f},     // clamped
        {2, {0.5f, 0.5f}, LEVEL, false, 2.0f, NaN},  // a target that is not a number
        {2, {INF, 0.5f}, LEVEL, false, 2.0f, INF},   // inf / inf makes no gain
        {2, {INF, 0.5f}, LEVEL, true, 0.0f},         // a peak beyond any: the gain's minimum
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Editor e;
        // Peaks are written only into slots that exist, so slot 4 tests a slot beyond the engine's
        // peaks.
        if (cases[i].slot < e.state.live().engine_peaks.size())
            e.state.live().engine_peaks[cases[i].slot] = cases[i].peaks;
        e.take_events();
        EXPECT_EQ(e.state.match_level(cases[i].slot, cases[i].param, cases[i].target), cases[i].answer) << "case " << i;
        EXPECT_EQ(e.state.model().value(LEVEL), cases[i].level) << "case " << i;
        // A successful match is exactly one undo step and sends events to the engine; a failed one
        // records nothing and sends nothing.
        EXPECT_EQ(e.state.model().history().done().size(), cases[i].answer ? 1u : 0u) << "case " << i;
        EXPECT_EQ(e.take_events().empty(), !cases[i].answer) << "case " << i;
    }
}

}  // namespace
