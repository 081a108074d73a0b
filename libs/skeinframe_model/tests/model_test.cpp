/*
 * Drives the Model end to end through Edit. A small Op language describes sequences of gestures,
 * sets, resets, groups, undo, redo and history clears. run gives each top-level Op its own Edit
 * with that Op's origin. check compares the whole log, the done steps, chosen values and the
 * number of redo steps with a Case, then requires every gesture and group to be closed. Death
 * tests cover bad indices, and a replaced global operator new counts allocations on the steady
 * host path.
 */
#include "skeinframe_model/model.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string_view>
#include <vector>

#include "model_print.hpp"
#include "skeinframe_model/edit.hpp"
#include "skeinframe_model/host_update.hpp"

using namespace skeinframe;
using P = ParamIndex;

namespace {

constexpr std::string_view MODES[] = {"Mono", "Separate", "Linked"};

// 0 Gain (continuous 0..20), 1 Stereo (three steps), 2 Auto (toggle), 3 Mix (0..1, default 1),
// 4 Bits (1..16, Exp about 4), 5 Trim (default beyond its range).
const ParamSpec SPECS[] = {
    ParamSpec{.name = "Gain", .min = 0.0f, .max = 20.0f, .default_value = 0.0f, .unit = "dB", .decimals = 1},
    ParamSpec::stepped("Stereo", MODES, 0),
    ParamSpec::toggle("Auto"),
    ParamSpec{.name = "Mix", .min = 0.0f, .max = 1.0f, .default_value = 1.0f},
    ParamSpec{.name = "Bits", .min = 1.0f, .max = 16.0f, .default_value = 16.0f, .taper = Taper::exp(4.0f)},
    ParamSpec{.name = "Trim", .min = -1.0f, .max = 1.0f, .default_value = 3.0f},
};

constexpr Origin Ui = Origin::Ui, Host = Origin::Host, Undo = Origin::Undo;

// One operation of an edit sequence. Each top-level operation gets an Edit of its own.
struct Op {
    enum Kind { Begin, Set, SetNorm, End, Reset, Group, UndoOp, RedoOp, Clear } kind;
    Origin origin = Ui;
    ParamIndex p{};
    float x = 0.0f;
    // The inner ops share the group's Edit, which is how a nested group reaches the same Edit.
    std::vector<Op> inner = {};  // Group: run on the same Edit
    bool refused = false;        // UndoOp, RedoOp: expected to answer false
};

Op begin(Origin o, std::uint32_t p) { return {Op::Begin, o, P{p}}; }
Op set(Origin o, std::uint32_t p, float x) { return {Op::Set, o, P{p}, x}; }
Op set_norm(Origin o, std::uint32_t p, float pos) { return {Op::SetNorm, o, P{p}, pos}; }
Op end(Origin o, std::uint32_t p) { return {Op::End, o, P{p}}; }
Op reset(Origin o, std::uint32_t p) { return {Op::Reset, o, P{p}}; }
Op group(Origin o, std::vector<Op> inner) { return {Op::Group, o, {}, 0.0f, std::move(inner)}; }
// Stores refused as the opposite of ok, so undo() alone expects success.
Op undo(bool ok = true) { return {Op::UndoOp, Ui, {}, 0.0f, {}, !ok}; }
Op redo(bool ok = true) { return {Op::RedoOp, Ui, {}, 0.0f, {}, !ok}; }
Op clear_history() { return {Op::Clear}; }

// A whole Ui drag on p from its current value to x.
std::vector<Op> drag(std::uint32_t p, float x) { return {begin(Ui, p), set(Ui, p, x), end(Ui, p)}; }

// Joins op lists so whole drags and single ops can be mixed in one sequence.
std::vector<Op> ops(std::initializer_list<std::vector<Op>> parts) {
    std::vector<Op> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

LogEvent chg(std::uint32_t p, float v, Origin o) { return LogEvent::changed(P{p}, v, o); }
LogEvent gb(std::uint32_t p, Origin o) { return LogEvent::begin(P{p}, o); }
LogEvent ge(std::uint32_t p, Origin o) { return LogEvent::end(P{p}, o); }
// The events of a drag that changes the value: begin, one change and end, all with origin Ui.
std::vector<LogEvent> drag_log(std::uint32_t p, float x) { return {gb(p, Ui), chg(p, x, Ui), ge(p, Ui)}; }
std::vector<LogEvent> events(std::initializer_list<std::vector<LogEvent>> parts) {
    std::vector<LogEvent> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

void run_op(Model& model, Edit& edit, const Op& op, const char* name) {
    switch (op.kind) {
        case Op::Begin: edit.begin(op.p); break;
        case Op::Set: edit.set(op.p, op.x); break;
        case Op::SetNorm: edit.set_normalized(op.p, op.x); break;
        case Op::End: edit.end(op.p); break;
        case Op::Reset: edit.reset(op.p); break;
        case Op::Group:
            // Recursion passes the group's Edit e, not the outer one, so nested ops join the same
            // group.
            edit.group([&](Edit& e) {
                for (const Op& in : op.inner) run_op(model, e, in, name);
            });
            break;
        case Op::UndoOp: EXPECT_EQ(model.undo(), !op.refused) << name << ": undo"; break;
        case Op::RedoOp: EXPECT_EQ(model.redo(), !op.refused) << name << ": redo"; break;
        case Op::Clear: model.clear_history(); break;
    }
}

void run(Model& model, const std::vector<Op>& seq, const char* name) {
    for (const Op& op : seq) {
        // A fresh Edit per top-level op, destroyed before the next op runs.
        Edit edit(model, op.origin);
        run_op(model, edit, op, name);
    }
}

std::vector<LogEvent> whole_log(const Model& model) {
    // Nothing is compacted in these tests, so cursor 0 reads every event ever logged.
    std::uint64_t cursor = 0;
    std::vector<LogEvent> out;
    for (LogEvent e : model.log().read(cursor)) out.push_back(e);
    return out;
}

std::vector<UndoStep> done(const Model& model) {
    return {model.history().done().begin(), model.history().done().end()};
}

struct Case {
    const char* name;
    std::vector<Op> seq;
    std::vector<LogEvent> log;
    std::vector<UndoStep> done;
    std::vector<std::pair<ParamIndex, float>> values = {};  // checked after the sequence
    int undone = -1;                                        // redo steps left, when not -1
};

void check(const Case& c) {
    Model model(SPECS);
    run(model, c.seq, c.name);
    EXPECT_EQ(whole_log(model), c.log) << c.name;
    EXPECT_EQ(done(model), c.done) << c.name;
    for (auto [p, v] : c.values) EXPECT_EQ(model.value(p), v) << c.name << ": value of " << p;
    // -1 leaves the redo count unchecked.
    if (c.undone >= 0) {
        EXPECT_EQ(model.history().undone().size(), std::size_t(c.undone)) << c.name;
    }
    EXPECT_FALSE(model.any_gesture_open()) << c.name << ": the sequence closes its gestures";
    EXPECT_FALSE(model.history().group()) << c.name << ": groups close with their function";
}

}  // namespace

// Trim's default 3 is stored clamped to 1, and the history depth defaults to 100. Bits at 16 is
// the top of its range, so its normalized position is 1.
TEST(Model, StartsAtClampedDefaultsWithNothingLogged) {
    Model model(SPECS);
    EXPECT_EQ(std::vector<float>(model.values().begin(), model.values().end()),
              (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f, 16.0f, 1.0f}));
    EXPECT_EQ(model.log().end(), 0u);
    EXPECT_EQ(model.history().depth(), 100u);
    EXPECT_EQ(model.get_normalized(P{4}), 1.0f);
}

TEST(Model, GesturesAndChangesBecomeLogEventsAndUndoSteps) {
    // A step is made only when a gesture opened by Ui ends with its value changed, and the
    // opener's origin decides, so a second begin changes nothing. Rounding example: Stereo set to
    // 1.4 stores 1; 0.6 also rounds to 1 and logs nothing; a normalized 0.9 gives 1.8, stored as
    // 2. A reset records one step from where a Ui drag began, skipping the value it passed
    // through. A nested group's end closes the shared group, so a later drag becomes its own step.
    const Case cases[] = {
        {"a Ui drag that changes the value makes one step",
         {begin(Ui, 0), set(Ui, 0, 5), set(Ui, 0, 7), end(Ui, 0)},
         {gb(0, Ui), chg(0, 5, Ui), chg(0, 7, Ui), ge(0, Ui)},
         {{{P{0}, 0, 7}}}},
        {"a Host gesture is logged as Host and makes no step",
         {begin(Host, 0), set(Host, 0, 5), end(Host, 0)},
         {gb(0, Host), chg(0, 5, Host), ge(0, Host)},
         {}},
        {"an Undo-origin gesture makes no step",
         {begin(Undo, 0), set(Undo, 0, 5), end(Undo, 0)},
         {gb(0, Undo), chg(0, 5, Undo), ge(0, Undo)},
         {}},
        {"changes without a gesture make no step",
         {set(Host, 0, 3), set(Ui, 1, 2)},
         {chg(0, 3, Host), chg(1, 2, Ui)},
         {}},
        {"a drag that moves away and back makes no step",
         {begin(Ui, 0), set(Ui, 0, 5), set(Ui, 0, 0), end(Ui, 0)},
         {gb(0, Ui), chg(0, 5, Ui), chg(0, 0, Ui), ge(0, Ui)},
         {}},
        {"a drag that never moves makes no step", {begin(Ui, 0), set(Ui, 0, 0), end(Ui, 0)}, {gb(0, Ui), ge(0, Ui)}, {}},
        {"setting the stored value logs nothing", {set(Ui, 0, 0), set(Host, 3, 1)}, {}, {}},
        {"an out-of-range value is stored clamped, and setting it again logs nothing",
         {set(Ui, 0, 25), set(Ui, 0, 20), set(Ui, 0, 99)},
         {chg(0, 20, Ui)},
         {},
         {{P{0}, 20.0f}}},
        {"discrete values are rounded when stored",
         {set(Ui, 1, 1.4f), set(Ui, 1, 0.6f), set_norm(Ui, 1, 0.9f), set(Ui, 2, 0.7f)},
         {chg(1, 1, Ui), chg(1, 2, Ui), chg(2, 1, Ui)},
         {}},
        {"set_normalized goes through the taper",
         {set_norm(Ui, 4, 0.25f), set_norm(Ui, 3, 0.25f)},
         {chg(4, 2, Ui), chg(3, 0.25f, Ui)},
         {}},
        {"a second begin keeps the Host opener: no step",
         {begin(Host, 0), begin(Ui, 0), set(Ui, 0, 4), end(Ui, 0)},
         {gb(0, Host), chg(0, 4, Ui), ge(0, Ui)},
         {}},
        {"a second begin keeps the Ui opener: one step",
         {begin(Ui, 0), begin(Host, 0), set(Host, 0, 4), end(Host, 0)},
         {gb(0, Ui), chg(0, 4, Host), ge(0, Host)},
         {{{P{0}, 0, 4}}}},
        {"end without an open gesture logs nothing", {end(Ui, 0), end(Host, 1)}, {}, {}},
        {"a reset that changes the value is one step",
         {set(Ui, 0, 5), reset(Ui, 0)},
         {chg(0, 5, Ui), gb(0, Ui), chg(0, 0, Ui), ge(0, Ui)},
         {{{P{0}, 5, 0}}}},
        {"a reset that changes nothing logs begin and end only", {reset(Ui, 0)}, {gb(0, Ui), ge(0, Ui)}, {}},
        {"a reset stores the clamped default", {reset(Ui, 5)}, {gb(5, Ui), ge(5, Ui)}, {}, {{P{5}, 1.0f}}},
        {"a reset closes a gesture someone else opened",
         {begin(Host, 0), set(Host, 0, 5), reset(Ui, 0)},
         {gb(0, Host), chg(0, 5, Host), chg(0, 0, Ui), ge(0, Ui)},
         {}},
        {"a reset during a Ui drag ends it as one step from where the drag began",
         ops({{set(Ui, 0, 3)}, {begin(Ui, 0), set(Ui, 0, 9), reset(Ui, 0)}}),
         {chg(0, 3, Ui), gb(0, Ui), chg(0, 9, Ui), chg(0, 0, Ui), ge(0, Ui)},
         {{{P{0}, 3, 0}}}},
        {"gestures on several parameters become steps in the order they end",
         {begin(Ui, 0), begin(Ui, 1), set(Ui, 0, 5), set(Ui, 1, 2), end(Ui, 1), end(Ui, 0)},
         {gb(0, Ui), gb(1, Ui), chg(0, 5, Ui), chg(1, 2, Ui), ge(1, Ui), ge(0, Ui)},
         {{{P{1}, 0, 2}}, {{P{0}, 0, 5}}}},
        {"a group that changes three parameters is one step (a preset load)",
         {group(Ui, ops({drag(0, 5), drag(1, 2), drag(2, 1)}))},
         events({drag_log(0, 5), drag_log(1, 2), drag_log(2, 1)}),
         {{{P{0}, 0, 5}, {P{1}, 0, 2}, {P{2}, 0, 1}}}},
        {"a group that changes nothing makes no step",
         {group(Ui, {begin(Ui, 0), end(Ui, 0)})},
         {gb(0, Ui), ge(0, Ui)},
         {}},
        {"a group inside a group is the same group, and the inner end closes it",
         {group(Ui, ops({drag(0, 5), {group(Ui, drag(1, 2))}, drag(2, 1)}))},
         events({drag_log(0, 5), drag_log(1, 2), drag_log(2, 1)}),
         {{{P{0}, 0, 5}, {P{1}, 0, 2}}, {{P{2}, 0, 1}}}},
        {"a gesture begun before a group and ended inside it joins the group",
         {begin(Ui, 0), set(Ui, 0, 5), group(Ui, ops({{end(Ui, 0)}, drag(1, 2)}))},
         events({{gb(0, Ui), chg(0, 5, Ui), ge(0, Ui)}, drag_log(1, 2)}),
         {{{P{0}, 0, 5}, {P{1}, 0, 2}}}},
    };
    for (const Case& c : cases) check(c);
}

// Each entry is replayed as its own Undo-origin begin, change and end. Undo runs the entries of a
// step from last to first and redo from first to last. Both are refused while any gesture is open.
// A new Ui step cuts the redo branch, but host changes and gestures that change nothing keep it. A
// history clear re-anchors an open drag, so it later records 5 to 7.
TEST(Model, UndoAndRedoReplayStepsWithOriginUndo) {
    // clang-format off
    const Case cases[] = {
        {"undo restores the value before the step", ops({drag(0, 5), {undo()}}),
         events({drag_log(0, 5), {gb(0, Undo), chg(0, 0, Undo), ge(0, Undo)}}), {}, {{P{0}, 0.0f}}, 1},
        {"redo restores the value after the step", ops({drag(0, 5), {undo(), redo()}}),
         events({drag_log(0, 5), {gb(0, Undo), chg(0, 0, Undo), ge(0, Undo)},
                 {gb(0, Undo), chg(0, 5, Undo), ge(0, Undo)}}),
         {{{P{0}, 0, 5}}}, {{P{0}, 5.0f}}, 0},
        {"nothing to undo or redo is refused", {undo(false), redo(false)}, {}, {}},
        {"undo is refused while the user still drags a control",
         ops({drag(0, 5), {begin(Ui, 1), undo(false), redo(false), end(Ui, 1)}}),
         events({drag_log(0, 5), {gb(1, Ui), ge(1, Ui)}}), {{{P{0}, 0, 5}}}, {{P{0}, 5.0f}}},
        {"undo is refused while the host holds a gesture open",
         ops({drag(0, 5), {begin(Host, 1), undo(false), end(Host, 1)}}),
         events({drag_log(0, 5), {gb(1, Host), ge(1, Host)}}), {{{P{0}, 0, 5}}}, {{P{0}, 5.0f}}},
        {"undo of two entries on one parameter replays last to first, ending at the earlier before",
         ops({{group(Ui, ops({drag(0, 5), drag(0, 8)}))}, {undo()}}),
         events({drag_log(0, 5), drag_log(0, 8), {gb(0, Undo), chg(0, 5, Undo), ge(0, Undo)},
                 {gb(0, Undo), chg(0, 0, Undo), ge(0, Undo)}}),
         {}, {{P{0}, 0.0f}}},
        {"redo of two entries on one parameter replays first to last, ending at the later after",
         ops({{group(Ui, ops({drag(0, 5), drag(0, 8)}))}, {undo(), redo()}}),
         events({drag_log(0, 5), drag_log(0, 8), {gb(0, Undo), chg(0, 5, Undo), ge(0, Undo)},
                 {gb(0, Undo), chg(0, 0, Undo), ge(0, Undo)}, {gb(0, Undo), chg(0, 5, Undo), ge(0, Undo)},
                 {gb(0, Undo), chg(0, 8, Undo), ge(0, Undo)}}),
         {{{P{0}, 0, 5}, {P{0}, 5, 8}}}, {{P{0}, 8.0f}}},
        {"undo of a group takes every parameter back",
         ops({{group(Ui, ops({drag(0, 5), drag(1, 2)}))}, {undo()}}),
         events({drag_log(0, 5), drag_log(1, 2), {gb(1, Undo), chg(1, 0, Undo), ge(1, Undo)},
                 {gb(0, Undo), chg(0, 0, Undo), ge(0, Undo)}}),
         {}, {{P{0}, 0.0f}, {P{1}, 0.0f}}},
        {"a new Ui step after an undo cuts the redo branch", ops({drag(0, 5), {undo()}, drag(1, 2), {redo(false)}}),
         events({drag_log(0, 5), {gb(0, Undo), chg(0, 0, Undo), ge(0, Undo)}, drag_log(1, 2)}), {{{P{1}, 0, 2}}},
         {{P{0}, 0.0f}, {P{1}, 2.0f}}, 0},
        {"undo and redo themselves keep the redo branch", ops({drag(0, 5), drag(0, 7), {undo(), undo(), redo()}}),
         events({drag_log(0, 5), drag_log(0, 7), {gb(0, Undo), chg(0, 5, Undo), ge(0, Undo)},
                 {gb(0, Undo), chg(0, 0, Undo), ge(0, Undo)}, {gb(0, Undo), chg(0, 5, Undo), ge(0, Undo)}}),
         {{{P{0}, 0, 5}}}, {{P{0}, 5.0f}}, 1},
        {"host changes and gestures without change keep the redo branch",
         ops({drag(0, 5), {undo(), set(Host, 1, 2), reset(Ui, 3), redo()}}),
         events({drag_log(0, 5), {gb(0, Undo), chg(0, 0, Undo), ge(0, Undo)}, {chg(1, 2, Host)},
                 {gb(3, Ui), ge(3, Ui)}, {gb(0, Undo), chg(0, 5, Undo), ge(0, Undo)}}),
         {{{P{0}, 0, 5}}}, {{P{0}, 5.0f}}},
        {"undo logs no change where the value already is the one restored",
         ops({drag(0, 5), {set(Host, 0, 0), undo()}}),
         events({drag_log(0, 5), {chg(0, 0, Host), gb(0, Undo), ge(0, Undo)}}), {}, {{P{0}, 0.0f}}},
        {"clearing the history empties done and undone", ops({drag(0, 5), drag(0, 7), {undo(), clear_history(),
                                                                                        undo(false), redo(false)}}),
         events({drag_log(0, 5), drag_log(0, 7), {gb(0, Undo), chg(0, 5, Undo), ge(0, Undo)}}), {}, {{P{0}, 5.0f}}, 0},
        {"clearing the history re-anchors an open drag",
         {begin(Ui, 0), set(Ui, 0, 5), clear_history(), set(Ui, 0, 7), end(Ui, 0)},
         {gb(0, Ui), chg(0, 5, Ui), chg(0, 7, Ui), ge(0, Ui)}, {{{P{0}, 5, 7}}}},
        {"a drag that the history clear caught where it ends makes no step",
         {begin(Ui, 0), set(Ui, 0, 5), clear_history(), end(Ui, 0)}, {gb(0, Ui), chg(0, 5, Ui), ge(0, Ui)}, {}},
    };
    // clang-format on
    for (const Case& c : cases) check(c);
}

// Drag i moves Gain to (i mod 20 + 1) / 2, so consecutive drags always differ. Drag 1 gives 0 to
// 1. After 101 drags the depth of 100 has dropped that first step, and the oldest kept step starts
// at 1.0. Depth 3 then keeps drags 99 to 101, and undoing all three returns to drag 98's value:
// (98 mod 20 + 1) / 2 = 9.5.
TEST(Model, UndoDepthDropsTheOldestSteps) {
    Model model(SPECS);
    for (int i = 1; i <= 101; ++i) {
        Edit edit(model, Ui);
        edit.begin(P{0});
        edit.set(P{0}, static_cast<float>(i % 20 + 1) / 2.0f);
        edit.end(P{0});
    }
    ASSERT_EQ(model.history().done().size(), 100u);
    EXPECT_EQ(model.history().done().front()[0].before, 1.0f) << "the first step (0 to 1) is gone";
    model.set_undo_depth(3);
    int undone = 0;
    while (undone < 10 && model.undo()) ++undone;
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(model.value(P{0}), 9.5f) << "three steps back from step 101";
}

// Requests made through an Edit wait in the model after the Edit is gone. take_requests returns
// them in the order made and empties the queue, and they never appear in the log.
TEST(Model, RequestsWaitUntilTaken) {
    Model model(SPECS);
    {
        Edit edit(model, Ui);
        edit.request(Request{Request::Menu{ControlId{3}, P{1}}});
        edit.request(Request{Request::PresetStep{false}});
    }
    EXPECT_EQ(model.requests().size(), 2u);
    const std::vector<Request> taken = model.take_requests();
    EXPECT_EQ(taken, (std::vector<Request>{{Request::Menu{ControlId{3}, P{1}}}, {Request::PresetStep{false}}}));
    EXPECT_TRUE(model.requests().empty());
    EXPECT_EQ(model.log().end(), 0u) << "requests are not log events";
}

TEST(ModelDeathTest, IndexBeyondTheTableStopsTheProgram) {
    Model model(SPECS);
    // The message names the bad index and the table size.
    EXPECT_DEATH(Edit(model, Ui).set(P{6}, 1.0f), "parameter index 6 is beyond the table of 6 parameters");
    EXPECT_DEATH(Edit(model, Host).begin(P{99}), "parameter index 99");
    EXPECT_DEATH((void)model.value(P{6}), "beyond the table");
}

// ---- allocation counting for the steady-state host path ----

namespace {
// Counts every call of the replaced operator new in the test program.
long g_allocations = 0;
}  // namespace

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    ++g_allocations;
    // A zero-byte request asks malloc for one byte, since malloc(0) may return null, which would
    // wrongly raise bad_alloc.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Both the unsized and sized forms release with free, matching the malloc above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// The engine cursor starts at the end. The view cursor is detached, as with no editor window, so
// it holds nothing back. Each pump applies a host value, reads every new event and compacts. After
// a warm-up lets the log reach its storage, 100000 pumps must allocate nothing.
TEST(Model, HostValuesAllocateNothingOnceReadersKeepUp) {
    Model model(SPECS);
    std::uint64_t engine = model.log().end(), view = EventLog::DETACHED;  // no editor window
    const auto pump = [&](int i) {
        apply_host_update(model, HostValue{static_cast<ParamIndex>(i % 6), static_cast<float>(i % 13) * 0.1f});
        // Reading moves the engine cursor to the end, so the compaction below can drop every
        // event.
        for (LogEvent e : model.log().read(engine)) (void)e;
        model.log().compact({engine, view});
    };
    // Warm-up allocations happen before the count is taken, so they are not counted.
    for (int i = 0; i < 100; ++i) pump(i);  // warm-up: the log takes its storage
    const long before = g_allocations;
    for (int i = 0; i < 100000; ++i) pump(i);
    EXPECT_EQ(g_allocations - before, 0);
    EXPECT_EQ(model.log().size(), 0u) << "every event was read and dropped";
}
