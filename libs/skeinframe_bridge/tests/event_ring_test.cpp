/*
 * Tests the event ring that RingEnds::make splits into a producer end, which pushes, and a
 * consumer end, which pops or discards. It also tests the EngineEvent constructors. Each test
 * checks one property: the ring holds exactly its capacity, keeps first-in-first-out order across
 * many laps, discards everything or only the events before a push-count mark, and accepts nothing
 * at capacity zero. The last test checks each event variant's tag, whether it carries a parameter,
 * and its fields.
 */
#include "skeinframe_bridge/event_ring.hpp"

#include <gtest/gtest.h>

using skeinframe::EngineEvent;
using skeinframe::ParamIndex;
using skeinframe::RingEnds;

namespace {
// Builds a distinct Value event for each index, so comparing against nth(i) checks both order and
// content. The parameter cycles through 0..9 and the value is the index itself: nth(13) is
// parameter 3 with value 13.
EngineEvent nth(std::uint32_t i) { return EngineEvent::make_value(ParamIndex{i % 10}, static_cast<float>(i)); }
}  // namespace

TEST(EventRing, HoldsExactlyItsCapacityAndRefusesTheNext) {
    // The non-power-of-two capacity 3 shows that capacity() reports exactly the size asked for,
    // and that the ring refuses the push after exactly that many.
    for (std::size_t capacity : {1u, 3u, 1024u}) {
        auto ring = RingEnds::make(capacity);
        EXPECT_EQ(ring.producer.capacity(), capacity);
        for (std::uint32_t i = 0; i < capacity; ++i) EXPECT_TRUE(ring.producer.push(nth(i))) << capacity << " at " << i;
        // nth(99999) differs from every event pushed before it, so the final nullopt shows it was
        // dropped and did not overwrite anything.
        EXPECT_FALSE(ring.producer.push(nth(99999))) << "capacity " << capacity << " is full";
        for (std::uint32_t i = 0; i < capacity; ++i) EXPECT_EQ(ring.consumer.pop(), nth(i)) << capacity << " at " << i;
        EXPECT_EQ(ring.consumer.pop(), std::nullopt) << "the refused event never entered";
    }
}

TEST(EventRing, KeepsOrderAcrossWrapAround) {
    auto ring = RingEnds::make(5);
    std::uint32_t pushed = 0;
    std::uint32_t popped = 0;
    // Forty rounds of three pushes and three pops move 120 events through only five places, so
    // both ends go past the ring's end again and again.
    for (int round = 0; round < 40; ++round) {
        for (int k = 0; k < 3; ++k) ASSERT_TRUE(ring.producer.push(nth(pushed++)));
        for (int k = 0; k < 3; ++k) ASSERT_EQ(ring.consumer.pop(), nth(popped++)) << "round " << round;
    }
    EXPECT_EQ(ring.consumer.pop(), std::nullopt);
}

TEST(EventRing, DiscardEmptiesTheRingAndFreesItsRoom) {
    auto ring = RingEnds::make(4);
    for (std::uint32_t i = 0; i < 4; ++i) ASSERT_TRUE(ring.producer.push(nth(i)));
    // discard returns how many events it dropped: 4 here, and 0 on the now-empty ring two lines
    // below.
    EXPECT_EQ(ring.consumer.discard(), 4u);
    EXPECT_EQ(ring.consumer.pop(), std::nullopt);
    EXPECT_EQ(ring.consumer.discard(), 0u);
    // Refilling to full capacity shows that the consumer's discard gave every place back to the
    // producer.
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(ring.producer.push(nth(10 + i)));
    EXPECT_EQ(ring.consumer.pop(), nth(10));
}

TEST(EventRing, DiscardBeforeAMarkKeepsTheLaterEvents) {
    auto ring = RingEnds::make(8);
    ASSERT_TRUE(ring.producer.push(nth(0)));
    // One push and pop before the mark makes pushed() count every push ever made rather than the
    // events still waiting: the mark is 4, though only three events are held.
    ASSERT_TRUE(ring.consumer.pop());
    for (std::uint32_t i = 1; i <= 3; ++i) ASSERT_TRUE(ring.producer.push(nth(i)));
    const auto mark = ring.producer.pushed();
    EXPECT_EQ(mark, 4u);
    for (std::uint32_t i = 4; i <= 5; ++i) ASSERT_TRUE(ring.producer.push(nth(i)));
    // discard_before(4) drops the held events pushed before the fourth push, nth(1)..nth(3).
    // nth(0) was already popped, so the count is 3, not 4.
    EXPECT_EQ(ring.consumer.discard_before(mark), 3u);
    EXPECT_EQ(ring.consumer.discard_before(mark), 0u) << "a mark already passed discards nothing";
    EXPECT_EQ(ring.consumer.pop(), nth(4));
    EXPECT_EQ(ring.consumer.pop(), nth(5));
    EXPECT_EQ(ring.consumer.pop(), std::nullopt);
}

TEST(EventRing, ARingOfNoCapacityHoldsNothing) {
    auto ring = RingEnds::make(0);
    EXPECT_FALSE(ring.producer.push(nth(1)));
    EXPECT_EQ(ring.consumer.pop(), std::nullopt);
}

// Value and gesture events carry a parameter; page_shown and preset_load do not.
TEST(EngineEvent, NamedVariantsCarryTheirFields) {
    struct Case {
        EngineEvent event;
        EngineEvent::Tag tag;
        bool has_param;
    };
    const Case cases[] = {
        {EngineEvent::make_value(ParamIndex{3}, 0.25f), EngineEvent::Tag::Value, true},
        {EngineEvent::gesture_begin(ParamIndex{3}), EngineEvent::Tag::GestureBegin, true},
        {EngineEvent::gesture_end(ParamIndex{3}), EngineEvent::Tag::GestureEnd, true},
        {EngineEvent::page_shown(2, 5), EngineEvent::Tag::PageShown, false},
        {EngineEvent::preset_load(), EngineEvent::Tag::PresetLoad, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.event.tag, c.tag);
        EXPECT_EQ(c.event.has_param(), c.has_param) << static_cast<int>(c.tag);
    }
    EXPECT_EQ(EngineEvent::make_value(ParamIndex{3}, 0.25f).param, 3u);
    EXPECT_EQ(EngineEvent::make_value(ParamIndex{3}, 0.25f).value, 0.25f);
    EXPECT_EQ(EngineEvent::page_shown(2, 5).group, 2u);
    // The group is read as a field but the page only through page(); page 65535 comes back whole.
    EXPECT_EQ(EngineEvent::page_shown(2, 65535).page(), 65535u);
    // Pins PresetLoad's number at 4, so reordering the Tag enumerators fails here.
    EXPECT_EQ(static_cast<unsigned>(EngineEvent::Tag::PresetLoad), 4u);
}
