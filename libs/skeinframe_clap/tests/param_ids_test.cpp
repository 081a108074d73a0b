/*
 * These tests cover two steps for parameter ids. ParamIds::make builds a map from a ParamSpec
 * table's ids to table positions, and refuses a table with a missing or repeated id. param_value
 * turns a host value event, already checked by clap::as_param_value, into a position and a value
 * clamped and rounded to that parameter's range. The tests work in the order the shell does: make
 * the table, build the map once, then feed events through as_param_value and param_value. ids that
 * are not in the table, events of the wrong kind, and values that are not finite all give nothing.
 */
#include "skeinframe_clap/param_ids.hpp"

#include <gtest/gtest.h>

#include <array>

#include "skeinframe_clap/param_value.hpp"

namespace skeinframe {
namespace {

// The table's ids are not in order (30, 10, 20, 70000), and each maps to its table position 0–3.
// The probes include 0, ids next to the present ones, 1023, 1024 and the largest uint32; none of
// these is present.
TEST(ParamIds, MapsIdsToPositions) {
    // Small ids are looked up directly, large ones searched: both kinds in one table.
    const std::array<ParamSpec, 4> table = {ParamSpec::toggle("A").with_id(30), ParamSpec::toggle("B").with_id(10),
                                            ParamSpec::toggle("C").with_id(20), ParamSpec::toggle("D").with_id(70000)};
    // make returns a result that is either the map or an error carrying a message, so the success
    // check comes before any dereference.
    const auto ids = ParamIds::make(table);
    ASSERT_TRUE(ids);
    struct Case {
        ParamId id;
        std::optional<ParamIndex> index;
    };
    const Case cases[] = {
        {ParamId{30}, ParamIndex{0}},    {ParamId{10}, ParamIndex{1}},        {ParamId{20}, ParamIndex{2}},
        {ParamId{70000}, ParamIndex{3}}, {ParamId{0}, std::nullopt},          {ParamId{15}, std::nullopt},
        {ParamId{31}, std::nullopt},     {ParamId{1023}, std::nullopt},       {ParamId{1024}, std::nullopt},
        {ParamId{69999}, std::nullopt},  {ParamId{0xFFFFFFFFu}, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(ids->index(c.id), c.index) << c.id;
}

// Only the first id-less entry is reported: "Loud" at position 1, although C has no id either.
TEST(ParamIds, RefusesAMissingOrSharedId) {
    const std::array<ParamSpec, 3> missing = {ParamSpec::toggle("A").with_id(1), ParamSpec::toggle("Loud"),
                                              ParamSpec::toggle("C")};
    EXPECT_EQ(ParamIds::make(missing).error().message,
              "param 1 (\"Loud\") has no id. Give every ParamSpec a stable `.id(n)`; hosts save automation and "
              "projects against it");
    // Two pairs repeat an id here, but the message names B and C. That is the pair whose second
    // member (position 2) comes before D (position 3).
    const std::array<ParamSpec, 4> shared = {ParamSpec::toggle("A").with_id(5), ParamSpec::toggle("B").with_id(3),
                                             ParamSpec::toggle("C").with_id(3), ParamSpec::toggle("D").with_id(5)};
    EXPECT_EQ(ParamIds::make(shared).error().message, "params \"B\" and \"C\" share id 3. Param ids must be unique");
}

// Builds a full-size core-space value event. note_id and port_index are set to values other than
// the defaults so the cases show the result does not depend on them.
clap::clap_event_param_value value_event(std::uint32_t id, double value) {
    clap::clap_event_param_value e{};
    e.header = {sizeof e, 0, clap::CLAP_CORE_EVENT_SPACE_ID, clap::CLAP_EVENT_PARAM_VALUE, 0};
    e.param_id = id;
    e.note_id = 3;  // not looked at
    e.port_index = 1;
    e.value = value;
    return e;
}

// S is stepped over three labels at position 0 with id 8, so its range is 0–2. T is a toggle at
// position 1 with id 2, so its range is 0–1. So 1.6 rounds to 2, 9 and 1e300 clamp to 2, -1e300
// clamps to 0, and 0.4 rounds to 0.
TEST(ParamValue, AcceptsOnlyFiniteValueEventsOfKnownIds) {
    constexpr std::string_view labels[3] = {"x", "y", "z"};
    const std::array<ParamSpec, 2> table = {ParamSpec::stepped("S", labels, 0).with_id(8),
                                            ParamSpec::toggle("T").with_id(2)};
    const ParamIds ids = *ParamIds::make(table);
    using Got = std::optional<std::pair<ParamIndex, float>>;
    struct Case {
        const char* name;
        clap::clap_event_param_value event;
        Got expected;
    };
    // Each copy below breaks exactly one header field: the space id, the event type, or a size
    // smaller than a value event.
    auto other_space = value_event(8, 1.0);
    other_space.header.space_id = 7;
    auto modulation = value_event(8, 1.0);
    modulation.header.type = clap::CLAP_EVENT_PARAM_MOD;
    auto short_event = value_event(8, 1.0);
    short_event.header.size = sizeof(clap::clap_event_header);
    const Case cases[] = {
        {"id 8 with 1.6 is clamped and rounded", value_event(8, 1.6), Got{{ParamIndex{0}, 2.0f}}},
        {"id 8 with 9 is clamped", value_event(8, 9.0), Got{{ParamIndex{0}, 2.0f}}},
        {"beyond the f32 range saturates", value_event(8, 1e300), Got{{ParamIndex{0}, 2.0f}}},
        {"below the f32 range saturates", value_event(2, -1e300), Got{{ParamIndex{1}, 0.0f}}},
        {"id 2 with 0.4", value_event(2, 0.4), Got{{ParamIndex{1}, 0.0f}}},
        {"unknown id 42", value_event(42, 1.0), std::nullopt},
        {"the invalid id", value_event(0xFFFFFFFFu, 1.0), std::nullopt},
        {"another event space", other_space, std::nullopt},
        {"a modulation event", modulation, std::nullopt},
        {"an event shorter than a value event", short_event, std::nullopt},
        {"NaN", value_event(8, std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {"infinity", value_event(8, std::numeric_limits<double>::infinity()), std::nullopt},
        {"minus infinity", value_event(2, -std::numeric_limits<double>::infinity()), std::nullopt},
    };
    // What the shell makes of a host event: the binding layer's checked record, then the filter.
    const auto filtered = [&](const clap::clap_event_header* e) -> Got {
        // The binding layer checks the header first. Only a record that passes is given to
        // param_value, so the null and short events are stopped before any field past the header
        // is read.
        const auto event = clap::as_param_value(e);
        return event ? param_value(*event, ids, table) : std::nullopt;
    };
    for (const Case& c : cases) EXPECT_EQ(filtered(&c.event.header), c.expected) << c.name;
    EXPECT_EQ(filtered(nullptr), std::nullopt);
}

}  // namespace
}  // namespace skeinframe
