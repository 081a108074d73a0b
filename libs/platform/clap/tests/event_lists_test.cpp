#include "platform_clap/event_lists.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace skeinframe::clap {
namespace {

// A record of the largest kind read here, under a header the case fills in.
clap_event_param_value record(std::uint32_t size, std::uint16_t space, std::uint16_t type) {
    clap_event_param_value e{};
    e.header = {size, 12, space, type, 0};
    e.param_id = 5;  // also where a gesture keeps its id
    e.value = 0.25;
    return e;
}

TEST(TypedEvents, AnEventReadsOnlyAsItsOwnKindOfTheCoreSpaceAndOnlyWhenWhole) {
    constexpr std::uint32_t VALUE = sizeof(clap_event_param_value);
    constexpr std::uint32_t GESTURE = sizeof(clap_event_param_gesture);
    constexpr std::uint16_t CORE = CLAP_CORE_EVENT_SPACE_ID;
    struct Case {
        const char* name;
        clap_event_param_value event;
        std::optional<ParamValueEvent> value;
        std::optional<GestureEvent> gesture;
    };
    const Case cases[] = {
        {"a value event", record(VALUE, CORE, CLAP_EVENT_PARAM_VALUE), ParamValueEvent{12, 5, 0.25}, {}},
        {"a value one byte short", record(VALUE - 1, CORE, CLAP_EVENT_PARAM_VALUE), {}, {}},
        {"a value of only a header", record(sizeof(clap_event_header), CORE, CLAP_EVENT_PARAM_VALUE), {}, {}},
        {"a modulation", record(VALUE, CORE, CLAP_EVENT_PARAM_MOD), {}, {}},
        {"a value of another space", record(VALUE, 7, CLAP_EVENT_PARAM_VALUE), {}, {}},
        {"a gesture begin", record(GESTURE, CORE, CLAP_EVENT_PARAM_GESTURE_BEGIN), {}, GestureEvent{12, 5, true}},
        {"a gesture end", record(GESTURE, CORE, CLAP_EVENT_PARAM_GESTURE_END), {}, GestureEvent{12, 5, false}},
        {"a longer gesture end", record(VALUE, CORE, CLAP_EVENT_PARAM_GESTURE_END), {}, GestureEvent{12, 5, false}},
        {"a gesture one byte short", record(GESTURE - 1, CORE, CLAP_EVENT_PARAM_GESTURE_BEGIN), {}, {}},
        {"a gesture of another space", record(GESTURE, 1, CLAP_EVENT_PARAM_GESTURE_END), {}, {}},
        {"a note end", record(VALUE, CORE, CLAP_EVENT_NOTE_END), {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(as_param_value(&c.event.header), c.value) << c.name;
        EXPECT_EQ(as_gesture(&c.event.header), c.gesture) << c.name;
    }
    EXPECT_EQ(as_param_value(nullptr), std::nullopt);
    EXPECT_EQ(as_gesture(nullptr), std::nullopt);
}

} // namespace
} // namespace skeinframe::clap
