/*
 * Tests how EventBatches splits a block at parameter-event times and how batch_range clips a
 * sample range to a block. groups fills an InputList with value events at the given times. It
 * prints each batch as its event indices first-last with its sample stretch, so each case reads as
 * the stretches a plug-in would render between changes.
 */
#include "platform_clap/event_batches.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform_clap_testing/event_lists.hpp"

namespace skeinframe::clap {
namespace {

// Each group of parameter-value events stamped with `times` as "first-last:start-end", with the
// group's samples in a block of `frames`.
std::vector<std::string> groups(const std::vector<std::uint32_t>& times, std::uint32_t frames) {
    testing::InputList list;
    for (const std::uint32_t t : times) list.value(t, 0, 0.0);
    const InputEvents events(list.raw());
    EventBatches batches(events);
    std::vector<std::string> out;
    // next() gives an empty optional once the block is covered.
    while (const auto b = batches.next()) {
        const auto [s, e] = batch_range(b->range, frames);
        out.push_back(std::to_string(b->first) + "-" + std::to_string(b->last) + ":" + std::to_string(s) + "-" +
                      std::to_string(e));
    }
    return out;
}

TEST(EventBatches, GroupEventsBySampleTime) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> times;
        std::uint32_t frames;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no events: one group over the block", {}, 64, {"0-0:0-64"}},
        {"events at 0, 10, 10", {0, 10, 10}, 64, {"0-1:0-10", "1-3:10-64"}},
        {"first event at 5: old values for 0..4", {5}, 64, {"0-0:0-5", "0-1:5-64"}},
        {"event beyond the end: empty stretch", {3, 100}, 64, {"0-0:0-3", "0-1:3-64", "1-2:64-64"}},
        {"zero frames", {0, 2}, 0, {"0-1:0-0", "1-2:0-0"}},
        {"out of order joins the current group", {8, 4, 9}, 16, {"0-0:0-8", "0-2:8-9", "2-3:9-16"}},
        {"one frame, one event at 0", {0}, 1, {"0-1:0-1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(groups(c.times, c.frames), c.expected) << c.name;
}

TEST(EventBatches, AnAbsentListIsOneGroup) {
    const InputEvents none(nullptr);
    EventBatches batches(none);
    const auto b = batches.next();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->first, 0u);
    EXPECT_EQ(b->last, 0u);
    EXPECT_FALSE(batches.next());
}

TEST(BatchRange, LimitsEveryKindOfBoundToTheBlock) {
    struct Case {
        SampleRange range;
        std::uint32_t frames;
        std::uint32_t start, end;
    };
    const Case cases[] = {
        {{Bound::included(2), Bound::excluded(5)}, 10, 2, 5},
        {{Bound::excluded(2), Bound::included(5)}, 10, 3, 6},
        {{Bound::unbounded(), Bound::unbounded()}, 10, 0, 10},
        {{Bound::included(4), Bound::unbounded()}, 3, 3, 3},
        {{Bound::included(0), Bound::included(0xFFFFFFFFu)}, 7, 0, 7},
        {{Bound::excluded(0xFFFFFFFFu), Bound::unbounded()}, 7, 7, 7},
        {{Bound::included(6), Bound::excluded(2)}, 10, 6, 6},
    };
    for (const Case& c : cases) {
        const auto [s, e] = batch_range(c.range, c.frames);
        EXPECT_EQ(s, c.start) << c.range.start.value << ".." << c.range.end.value;
        EXPECT_EQ(e, c.end) << c.range.start.value << ".." << c.range.end.value;
    }
}

}  // namespace
}  // namespace skeinframe::clap
