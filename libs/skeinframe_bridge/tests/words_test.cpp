/*
 * Tests two word stores through the SharedWords interface: a plain AtomicWords and a
 * SharedArrayWords over a shared AtomicWords. Read-modify-write calls must return the previous
 * word and leave neighbouring words alone. compare_exchange must report the word it saw and
 * whether it replaced it. New stores start zeroed, copies of a SharedArrayWords see the same
 * words, and an index past the end stops the program with a message giving the index and the store
 * size.
 */
#include "skeinframe_bridge/words.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

using skeinframe::AtomicWords;
using skeinframe::Exchanged;
using skeinframe::SharedArrayWords;
using skeinframe::SharedWords;

namespace {

// One table case: the word stored at index 1, the call, the answer it must return and the word it
// must leave.
struct Op {
    const char* name;
    std::uint32_t before;
    std::uint32_t (*apply)(SharedWords&);
    std::uint32_t answer;
    std::uint32_t after;
};

const Op kOps[] = {
    {"swap", 7, [](SharedWords& w) { return w.swap(1, 9); }, 7, 9},
    {"fetch_or", 0b0101, [](SharedWords& w) { return w.fetch_or(1, 0b0011); }, 0b0101, 0b0111},
    {"fetch_add", 5, [](SharedWords& w) { return w.fetch_add(1, 3); }, 5, 8},
    {"fetch_add wraps", 0xFFFFFFFEu, [](SharedWords& w) { return w.fetch_add(1, 3); }, 0xFFFFFFFEu, 1},
    {"fetch_max raises", 4, [](SharedWords& w) { return w.fetch_max(1, 10); }, 4, 10},
    {"fetch_max keeps the larger", 10, [](SharedWords& w) { return w.fetch_max(1, 4); }, 10, 10},
    {"fetch_max is unsigned", 0x7FFFFFFFu, [](SharedWords& w) { return w.fetch_max(1, 0x80000000u); }, 0x7FFFFFFFu,
     0x80000000u},
};

}  // namespace

TEST(SharedWords, ReadModifyWriteAnswersThePreviousWord) {
    for (const auto& op : kOps) {
        // New stores for every case, so words 0 and 2 start at zero.
        AtomicWords plain(3);
        SharedArrayWords shared(std::make_shared<AtomicWords>(3));
        for (SharedWords* w : {static_cast<SharedWords*>(&plain), static_cast<SharedWords*>(&shared)}) {
            w->store(1, op.before);
            EXPECT_EQ(op.apply(*w), op.answer) << op.name;
            EXPECT_EQ(w->load(1), op.after) << op.name;
            EXPECT_EQ(w->load(0), 0u) << op.name << ": neighbours untouched";
            EXPECT_EQ(w->load(2), 0u) << op.name << ": neighbours untouched";
        }
    }
}

TEST(SharedWords, CompareExchangeReplacesOnlyTheExpectedWord) {
    AtomicWords w(1);
    w.store(0, 5);
    EXPECT_EQ(w.compare_exchange(0, 4, 8), (Exchanged{5, false}));
    EXPECT_EQ(w.load(0), 5u);
    EXPECT_EQ(w.compare_exchange(0, 5, 8), (Exchanged{5, true}));
    EXPECT_EQ(w.load(0), 8u);
}

TEST(SharedWords, LengthEmptinessAndRanges) {
    AtomicWords none(0);
    EXPECT_TRUE(none.is_empty());
    AtomicWords w(6);
    EXPECT_EQ(w.len(), 6u);
    EXPECT_FALSE(w.is_empty());
    for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(w.load(i), 0u) << "starts zeroed at " << i;
    for (std::uint32_t i = 0; i < 6; ++i) w.store(i, 100 + i);
    std::array<std::uint32_t, 3> out{};
    w.load_range(2, out);
    EXPECT_EQ(out, (std::array<std::uint32_t, 3>{102, 103, 104}));
    // The provided form (one load per word) gives the same.
    SharedArrayWords shared(std::make_shared<AtomicWords>(6));
    for (std::uint32_t i = 0; i < 6; ++i) shared.store(i, 100 + i);
    out = {};
    // The qualified call skips any override and runs the base form.
    shared.SharedWords::load_range(3, out);
    EXPECT_EQ(out, (std::array<std::uint32_t, 3>{103, 104, 105}));
    // Start 6 equals the length; with no words to read it must not stop the program.
    w.load_range(6, std::span<std::uint32_t>{});  // an empty range at the end is fine
}

TEST(SharedWords, SharedArrayCopiesSeeTheSameWords) {
    SharedArrayWords a(std::make_shared<AtomicWords>(2));
    SharedArrayWords b = a;
    a.store(1, 42);
    EXPECT_EQ(b.load(1), 42u);
    EXPECT_EQ(a.array(), b.array());
}

TEST(SharedWordsDeath, AnIndexBeyondTheStoreStopsTheProgram) {
    AtomicWords w(4);
    EXPECT_DEATH(w.load(4), "word 4 is outside a store of 4 words");
    EXPECT_DEATH(w.store(9, 1), "word 9 is outside a store of 4 words");
    EXPECT_DEATH(w.fetch_max(4, 1), "outside a store of 4 words");
    std::array<std::uint32_t, 2> out{};
    // Words 3 and 4 are asked for, and word 4 lies past the last of four.
    EXPECT_DEATH(w.load_range(3, out), "outside a store of 4 words");
    SharedArrayWords s(std::make_shared<AtomicWords>(1));
    EXPECT_DEATH(s.swap(1, 0), "word 1 is outside a store of 1 words");
}
