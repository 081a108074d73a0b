/*
 * Checks how values from the host enter the model. A single HostValue is clamped or rounded,
 * stored, and logged with Origin::Host only when the value changes; it opens no gesture and makes
 * no undo step. A HostState sets every parameter from its last usable pair or else its default,
 * empties the history, keeps an open group open and re-anchors an open drag. An index beyond the
 * table ends the program.
 */
#include "skeinframe_model/host_update.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "model_print.hpp"
#include "skeinframe_model/edit.hpp"

using namespace skeinframe;
using P = ParamIndex;

namespace {

// The three step labels for Stereo, so it takes the values 0, 1 and 2.
constexpr std::string_view MODES[] = {"Mono", "Separate", "Linked"};

// 0 Gain (0..20), 1 Stereo (three steps), 2 Auto (toggle), 3 Mix (default 1), 4 Bits (default 16),
// 5 Trim (-1..1, declared default 3).
const ParamSpec SPECS[] = {
    ParamSpec{.name = "Gain", .min = 0.0f, .max = 20.0f, .default_value = 0.0f},
    ParamSpec::stepped("Stereo", MODES, 0),
    ParamSpec::toggle("Auto"),
    ParamSpec{.name = "Mix", .min = 0.0f, .max = 1.0f, .default_value = 1.0f},
    ParamSpec{.name = "Bits", .min = 1.0f, .max = 16.0f, .default_value = 16.0f, .taper = Taper::exp(4.0f)},
    ParamSpec{.name = "Trim", .min = -1.0f, .max = 1.0f, .default_value = 3.0f},
};

// Used to show that a whole state skips pairs whose value is not finite.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

std::vector<LogEvent> read_all(Model& model, std::uint64_t& cursor) {
    std::vector<LogEvent> out;
    for (LogEvent e : model.log().read(cursor)) out.push_back(e);
    return out;
}

// The log event a stored host value is expected to produce.
LogEvent host(std::uint32_t p, float v) { return LogEvent::changed(P{p}, v, Origin::Host); }

// One whole Ui gesture, with begin, set and end on the same Edit; the Edit is gone once this
// returns.
void drag(Model& model, std::uint32_t p, float x) {
    Edit edit(model, Origin::Ui);
    edit.begin(P{p});
    edit.set(P{p}, x);
    edit.end(P{p});
}

}  // namespace

TEST(HostUpdate, OneValueIsStoredClampedAndLoggedAsHostWhenItChanges) {
    struct Case {
        const char* name;
        HostValue update;
        std::vector<LogEvent> log;
        float value;
    };
    const Case cases[] = {
        {"a new value", {P{0}, 12.5f}, {host(0, 12.5f)}, 12.5f},
        {"the stored value logs nothing", {P{0}, 7.0f}, {}, 7.0f},
        {"clamped to the range", {P{0}, 40.0f}, {host(0, 20.0f)}, 20.0f},
        {"rounded for a stepped parameter", {P{1}, 0.6f}, {host(1, 1.0f)}, 1.0f},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh model with Gain already at 7, and the cursor is taken
        // after that, so only the case's own events are read. Stereo at 0.6 is rounded to 1.
        Model model(SPECS);
        apply_host_update(model, HostValue{P{0}, 7.0f});
        std::uint64_t cursor = model.log().end();
        apply_host_update(model, c.update);
        EXPECT_EQ(read_all(model, cursor), c.log) << c.name;
        EXPECT_EQ(model.value(c.update.param), c.value) << c.name;
        EXPECT_FALSE(model.any_gesture_open()) << c.name;
        // Host values never reach the undo history.
        EXPECT_TRUE(model.history().done().empty()) << c.name;
    }
}

TEST(HostUpdate, WholeStateSetsEveryParameterFromTheLastUsablePairOrItsDefault) {
    struct Case {
        const char* name;
        std::vector<HostValue> pairs;
        std::vector<float> values;
        std::vector<LogEvent> log;
    };
    // Before each state the model holds Gain 7, Stereo 2, Auto 0, Mix 0.5, Bits 16 and Trim -1.
    // Unnamed parameters go to their clamped defaults; Trim's 3 becomes 1. Only parameters whose
    // value differs log an event. A NaN or infinite value counts as unnamed, so its parameter
    // falls to its default. For example, a Stereo of 1.6 rounds to 2, which is already stored, so
    // it logs nothing.
    const Case cases[] = {
        {"every parameter named",
         {{P{0}, 3}, {P{1}, 1}, {P{2}, 1}, {P{3}, 0.25f}, {P{4}, 8}, {P{5}, 0}},
         {3, 1, 1, 0.25f, 8, 0},
         {host(0, 3), host(1, 1), host(2, 1), host(3, 0.25f), host(4, 8), host(5, 0)}},
        {"missing parameters go to their defaults, clamped",
         {{P{0}, 7}},
         {7, 0, 0, 1, 16, 1},
         {host(1, 0), host(3, 1), host(5, 1)}},
        {"NaN, infinite values and an index beyond the table are skipped",
         {{P{0}, NaN}, {P{1}, INF}, {P{99}, 5}, {P{3}, 0.5f}, {P{5}, -INF}},
         {0, 0, 0, 0.5f, 16, 1},
         {host(0, 0), host(1, 0), host(5, 1)}},
        {"a repeated index applies the last pair",
         {{P{0}, 3}, {P{0}, 9}, {P{0}, 4}, {P{1}, 2}, {P{3}, 0.5f}, {P{5}, -1}},
         {4, 2, 0, 0.5f, 16, -1},
         {host(0, 4)}},
        {"values are clamped and rounded",
         {{P{0}, 50}, {P{1}, 1.6f}, {P{2}, -3}, {P{3}, 0.5f}, {P{5}, -1}},
         {20, 2, 0, 0.5f, 16, -1},
         {host(0, 20)}},
    };
    for (const Case& c : cases) {
        Model model(SPECS);
        // Sets the baseline values the table's expectations start from.
        for (HostValue v : {HostValue{P{0}, 7}, HostValue{P{1}, 2}, HostValue{P{3}, 0.5f}, HostValue{P{5}, -1}}) {
            apply_host_update(model, v);
        }
        std::uint64_t cursor = model.log().end();
        apply_host_update(model, HostState{c.pairs});
        EXPECT_EQ(std::vector<float>(model.values().begin(), model.values().end()), c.values) << c.name;
        EXPECT_EQ(read_all(model, cursor), c.log) << c.name;
    }
}

// Two drags and one undo leave both the done and undone sides non-empty. Inside the group, the
// state empties both sides, so undo and redo are refused, but the group stays open. The two drags
// after it then form one step. Stereo's step starts at 0 because the undo put it back to 0 and the
// state, naming only Gain, set it to its default 0.
TEST(HostUpdate, WholeStateEmptiesTheHistoryButLeavesAnOpenGroupOpen) {
    Model model(SPECS);
    drag(model, 0, 5);
    drag(model, 1, 2);
    ASSERT_TRUE(model.undo());
    Edit edit(model, Origin::Ui);
    edit.group([&](Edit& e) {
        apply_host_update(model, HostState{{{P{0}, 3}}});
        EXPECT_TRUE(model.history().done().empty());
        EXPECT_TRUE(model.history().undone().empty());
        EXPECT_TRUE(model.history().group()) << "the group stays open";
        EXPECT_FALSE(model.undo());
        EXPECT_FALSE(model.redo());
        e.begin(P{1}), e.set(P{1}, 1), e.end(P{1});
        e.begin(P{2}), e.set(P{2}, 1), e.end(P{2});
    });
    ASSERT_EQ(model.history().done().size(), 1u);
    EXPECT_EQ(model.history().done()[0], (UndoStep{{P{1}, 0, 1}, {P{2}, 0, 1}}));
}

// A Ui drag on Gain is open at 5 when a state sets Gain to 8. The gesture's start is moved to 8,
// so moving on to 9 gives a step 8 to 9, while staying at 8 gives none.
TEST(HostUpdate, DragInProgressRecordsOnlyWhatItChangesAfterTheState) {
    struct Case {
        const char* name;
        float after_load;  // where the drag moves once the state arrived
        std::vector<UndoStep> done;
    };
    const Case cases[] = {
        {"the drag moves on from the loaded value", 9, {{{P{0}, 8, 9}}}},
        {"the drag stays on the loaded value", 8, {}},
    };
    for (const Case& c : cases) {
        Model model(SPECS);
        // Each call uses a temporary Edit; the open gesture lives in the model, so it outlasts the
        // Edit that began it.
        Edit(model, Origin::Ui).begin(P{0});
        Edit(model, Origin::Ui).set(P{0}, 5);
        apply_host_update(model, HostState{{{P{0}, 8}}});
        EXPECT_EQ(model.gesture(P{0}), (Gesture{Origin::Ui, 8})) << c.name << ": the gesture is re-anchored";
        Edit(model, Origin::Ui).set(P{0}, c.after_load);
        Edit(model, Origin::Ui).end(P{0});
        EXPECT_EQ(std::vector<UndoStep>(model.history().done().begin(), model.history().done().end()), c.done)
            << c.name;
    }
}

// A single host value is checked against the table size, unlike whole-state pairs, which are
// skipped.
TEST(HostUpdateDeathTest, OneValueBeyondTheTableStopsTheProgram) {
    Model model(SPECS);
    EXPECT_DEATH(apply_host_update(model, HostValue{P{6}, 0.0f}), "parameter index 6 is beyond the table");
}
