// The small pieces of the editor window that need no display: the 8 ms rule between view ticks,
// the hand-off slot, the menu queue, the clock and the clipboard.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "skeinframe_host_native/clipboard.hpp"
#include "skeinframe_host_native/clock.hpp"
#include "skeinframe_host_native/editor_window.hpp"
#include "skeinframe_host_native/handoff.hpp"
#include "skeinframe_host_native/menu.hpp"

namespace skeinframe {
namespace {

TEST(TickGate, LetsATickThroughOnlyEightMillisecondsAfterTheLast) {
    TickGate gate;
    struct Step {
        double now;
        bool passes;
    };
    // The window's own timer at 0, the host's 5 ms later, then 8 ms after the last that ran.
    const Step steps[] = {{100.0, true}, {105.0, false}, {107.9, false}, {108.0, true}, {108.0, false}, {200.0, true}};
    for (const Step& s : steps) EXPECT_EQ(gate.pass(s.now), s.passes) << s.now;
    EXPECT_EQ(gate.last(), 200.0);
}

TEST(HandoffSlot, GivesItsValueBackOnlyAsItsOwnType) {
    window::HandoffSlot slot;
    EXPECT_TRUE(slot.empty());
    EXPECT_FALSE(slot.take<int>());
    auto owned = std::make_unique<std::string>("state");
    slot.put(std::move(owned));
    EXPECT_FALSE(slot.empty());
    EXPECT_FALSE(slot.take<int>()) << "another type";
    EXPECT_TRUE(slot.empty()) << "dropped all the same";
    slot.put(std::make_unique<std::string>("again"));
    slot.put(7);
    const auto seven = slot.take<int>();
    ASSERT_TRUE(seven);
    EXPECT_EQ(*seven, 7) << "a put replaces what was there";
    EXPECT_TRUE(slot.empty());
}

TEST(HandoffSlot, IsOnePerThread) {
    window::HANDOFF.put(1);
    bool empty_there = false;
    std::thread([&] { empty_there = window::HANDOFF.empty(); }).join();
    EXPECT_TRUE(empty_there);
    window::HANDOFF.clear();
}

TEST(MenuQueue, TakeEmptiesItInOrder) {
    menu::push(menu::MenuRequest::Redo);
    menu::push(menu::MenuRequest::Undo);
    EXPECT_EQ(menu::take(), (std::vector<menu::MenuRequest>{menu::MenuRequest::Redo, menu::MenuRequest::Undo}));
    EXPECT_TRUE(menu::take().empty());
}

TEST(ClockMs, CountsMillisecondsForwardFromOneOrigin) {
    const double a = clock_ms();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double b = clock_ms();
    EXPECT_GE(a, 0.0);
    EXPECT_GE(b - a, 20.0);
    double there = 0.0;
    std::thread([&] { there = clock_ms(); }).join();
    EXPECT_GE(there, b) << "the origin is the process's, not the thread's";
}

TEST(SystemClipboard, HoldsNoText) { EXPECT_FALSE(clipboard::System().text()); }

}  // namespace
}  // namespace skeinframe
