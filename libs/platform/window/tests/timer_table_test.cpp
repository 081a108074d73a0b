/*
 * Checks when TimerTable reports timers due and how Timer handles keep them alive. Times are
 * passed in, so no clock is read; take_due returns the ids due at a given time and moves each
 * one's next time on.
 */
#include "../src/timer_table.hpp"

#include <gtest/gtest.h>

#include "platform_window/timer.hpp"

namespace skeinframe::window {
namespace {

using namespace std::chrono_literals;
using Ids = std::vector<std::uint64_t>;

TEST(TimerTable, TimersComeDueEveryIntervalAndSkipMissedTimes) {
    TimerTable table;
    // One second past the clock's epoch, so t0 is a nonzero time.
    const auto t0 = TimerTable::Clock::time_point{} + 1s;
    const std::uint64_t fast = table.add(16ms, t0);
    const std::uint64_t slow = table.add(50ms, t0);
    EXPECT_EQ(table.take_due(t0 + 15ms), Ids{});
    EXPECT_EQ(table.take_due(t0 + 16ms), Ids{fast});
    EXPECT_EQ(table.take_due(t0 + 20ms), Ids{});
    // Fast was next due at 16 + 16 = 32; 20 fell between.
    EXPECT_EQ(table.take_due(t0 + 32ms), Ids{fast});
    // 200 ms late: each fires once, then runs on from now.
    EXPECT_EQ(table.take_due(t0 + 232ms), (Ids{fast, slow}));
    // After 232 the next times count from it: fast at 248, slow at 282.
    EXPECT_EQ(table.take_due(t0 + 240ms), Ids{});
    EXPECT_EQ(table.take_due(t0 + 248ms), Ids{fast});
}

TEST(TimerTable, DroppingTheHandleStopsTheTimer) {
    auto table = std::make_shared<TimerTable>();
    const auto t0 = TimerTable::Clock::time_point{} + 1s;
    std::uint64_t id = table->add(10ms, t0);
    {
        Timer timer(table, id);
        EXPECT_TRUE(timer.active());
        Timer moved = std::move(timer);
        // A moved-from handle is inactive while the moved-to one keeps the timer.
        EXPECT_FALSE(timer.active());
        EXPECT_TRUE(moved.active());
        EXPECT_EQ(table->take_due(t0 + 10ms), Ids{id});
    }
    // Dropping the last handle removes the id from the table.
    EXPECT_FALSE(table->contains(id));
    EXPECT_EQ(table->take_due(t0 + 1s), Ids{});

    Timer orphan(table, table->add(10ms, t0));
    table.reset();
    // Once the table is gone the handle reports inactive.
    EXPECT_FALSE(orphan.active());
}

}  // namespace
}  // namespace skeinframe::window
