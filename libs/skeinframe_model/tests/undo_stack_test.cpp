/*
 * Tests UndoStack. Pushing trims the done list to the depth (100 unless set) and empties the redo
 * list, while take_undo and take_redo move steps between done and undone without trimming. record,
 * begin_group and end_group gather entries into steps. Each step made here carries its number in
 * its last entry's `after`, so lists of steps compare as lists of numbers.
 */
#include "skeinframe_model/undo_stack.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "model_print.hpp"

using skeinframe::UndoEntry;
using P = skeinframe::ParamIndex;
using skeinframe::UndoStack;
using skeinframe::UndoStep;

namespace {

// A one-entry step whose `after` names it.
UndoStep step_no(int n) { return {UndoEntry{P{0}, 0.0f, static_cast<float>(n)}}; }

// Reads a step's number back from its last entry; an empty step gives -1.
int name(const UndoStep& s) { return s.empty() ? -1 : static_cast<int>(s.back().after); }

std::vector<int> names(const auto& steps) {
    std::vector<int> out;
    for (const UndoStep& s : steps) out.push_back(name(s));
    return out;
}

// Inclusive at both ends: iota(2, 4) is {2, 3, 4}.
std::vector<int> iota(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
}

}  // namespace

TEST(UndoStack, KeepsTheNewestHundredSteps) {
    UndoStack stack;
    EXPECT_EQ(stack.depth(), 100u);
    for (int i = 1; i <= 101; ++i) stack.push(step_no(i));
    EXPECT_EQ(names(stack.done()), iota(2, 101)) << "the 101st step drops the oldest";
}

TEST(UndoStack, NewStepCutsTheRedoBranchButUndoAndRedoDoNot) {
    UndoStack stack;
    for (int i = 1; i <= 3; ++i) stack.push(step_no(i));
    // Undo takes from the top of done, 3 then 2; redo hands back the last one undone, 2, so only 3
    // is left to redo.
    EXPECT_EQ(name(*stack.take_undo()), 3);
    EXPECT_EQ(name(*stack.take_undo()), 2);
    EXPECT_EQ(name(*stack.take_redo()), 2);
    EXPECT_EQ(names(stack.done()), iota(1, 2));
    EXPECT_EQ(names(stack.undone()), std::vector{3}) << "undo and redo keep the redo list";
    stack.push(step_no(9));
    EXPECT_TRUE(stack.undone().empty()) << "a new step ends redo";
    EXPECT_FALSE(stack.take_redo());
    EXPECT_EQ(names(stack.done()), (std::vector{1, 2, 9}));
}

TEST(UndoStack, RedoAppendsWithoutTrimmingButTheNextPushTrims) {
    UndoStack stack;
    stack.set_depth(2);
    for (int i = 1; i <= 3; ++i) stack.push(step_no(i));
    EXPECT_EQ(names(stack.done()), iota(2, 3));
    (void)stack.take_undo();
    // Done holds only step 2 here, so depth 1 trims nothing; redo then brings back step 3, making
    // two steps, above the depth, and only the push of 4 trims done to one.
    stack.set_depth(1);
    EXPECT_EQ(names(stack.done()), std::vector{2});
    (void)stack.take_redo();
    EXPECT_EQ(names(stack.done()), iota(2, 3)) << "redo is not trimmed to the depth";
    stack.push(step_no(4));
    EXPECT_EQ(names(stack.done()), std::vector{4});
}

TEST(UndoStack, GroupsGatherEntriesIntoOneStep) {
    static constexpr UndoEntry A{P{0}, 0.0f, 1.0f}, B{P{1}, 2.0f, 3.0f}, C{P{2}, 4.0f, 5.0f};
    struct Case {
        const char* name;
        // Each case's lambda captures nothing, so it converts to this pointer; inside, the comma
        // operator runs its calls left to right.
        void (*run)(UndoStack&);
        std::vector<UndoStep> done;
        bool redo_kept;
        bool group_open;
    };
    const Case cases[] = {
        {"entries outside a group are steps of their own",
         [](UndoStack& s) { s.record(A), s.record(B); },
         {{A}, {B}},
         false,
         false},
        {"a group is one step, in recording order",
         [](UndoStack& s) { s.begin_group(), s.record(A), s.record(B), s.end_group(); },
         {{A, B}},
         false,
         false},
        {"an empty group pushes nothing and keeps redo",
         [](UndoStack& s) { s.begin_group(), s.end_group(); },
         {},
         true,
         false},
        {"end_group without begin_group does nothing", [](UndoStack& s) { s.end_group(); }, {}, true, false},
        {"a nested begin is the same group; the first end closes it, the second does nothing",
         [](UndoStack& s) {
             // The first begin opens the group, the nested begin changes nothing, and the first
             // end closes it as {A, B}. C then becomes a step of its own, and the last end finds
             // no group.
             s.begin_group(), s.record(A), s.begin_group(), s.record(B), s.end_group(), s.record(C), s.end_group();
         },
         {{A, B}, {C}},
         false,
         false},
        {"an open group holds its entries back", [](UndoStack& s) { s.begin_group(), s.record(A); }, {}, true, true},
        {"clear keeps an open group open",
         [](UndoStack& s) { s.record(A), s.begin_group(), s.record(B), s.clear(); },
         {},
         false,
         true},
    };
    // Each case starts from one undone step, so redo_kept tells whether its actions cut the redo
    // list. An entry recorded outside a group, a closed non-empty group, or clear does so; an
    // empty group does not.
    for (const Case& c : cases) {
        UndoStack stack;
        stack.push(step_no(7));
        (void)stack.take_undo();  // leaves one step to redo
        c.run(stack);
        EXPECT_EQ(std::vector<UndoStep>(stack.done().begin(), stack.done().end()), c.done) << c.name;
        EXPECT_EQ(!stack.undone().empty(), c.redo_kept) << c.name;
        EXPECT_EQ(stack.group().has_value(), c.group_open) << c.name;
    }
}
