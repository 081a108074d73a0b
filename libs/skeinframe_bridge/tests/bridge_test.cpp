/*
 * Single-threaded checks of the bridge between an editor end (UiLink) and an engine end (Link).
 * Each test builds a fresh Fixture, sends events from the editor side, drains them with
 * ui_to_host, then compares what the HostLog and, where one is passed, a FakeEngine received. A
 * drain given an engine plays the audio thread and also applies values to it; a drain without one
 * plays the main thread and reaches the host only. The tests cover ring overflow and the resync
 * after it, state loads that reseed without echoing values to the host, gesture bookkeeping, page
 * reports, and host changes read back through dirty bits.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "bridge_fakes.hpp"
#include "skeinframe_bridge/link.hpp"
#include "skeinframe_bridge/native_bridge.hpp"
#include "skeinframe_bridge/processing_flag.hpp"

using namespace bridge_test;
using skeinframe::EngineEvent;
using skeinframe::Link;
using skeinframe::UiLink;
namespace native = skeinframe::native;

namespace {

// Ten parameters, so index 10 is the first one outside the table in the death test.
constexpr std::size_t kParams = 10;
constexpr std::size_t kCapacity = 1024;

// Default i is 0.5 + i, so each slot's default differs from every other and from any value a test
// sends; parameter 5, for example, defaults to 5.5.
std::vector<float> defaults(std::size_t n = kParams) {
    std::vector<float> d(n);
    for (std::size_t i = 0; i < n; ++i) d[i] = 0.5f + static_cast<float>(i);
    return d;
}

/// A bridge as the shell builds it: ten parameters, a ring of 1024, no frames.
struct Fixture {
    // Builds the bridge with defaults(n), n parameters and a 1024-event ring, and moves both ends
    // out of it; host starts with an empty log.
    explicit Fixture(std::size_t n = kParams) : Fixture(native::bridge(defaults(n), n, kCapacity)) {}
    explicit Fixture(native::Bridge b) : ui(std::move(b.ui_link)), link(std::move(b.engine_end)) {}
    UiLink ui;
    Link link;
    HostLog host;
};

// Collects the editor's view of host changes in the order poll_host reports them, which is rising
// index order as the dirty-bit test shows.
std::vector<std::pair<ParamIndex, float>> poll(UiLink& ui) {
    std::vector<std::pair<ParamIndex, float>> got;
    ui.poll_host([&](ParamIndex i, float v) { got.emplace_back(i, v); });
    return got;
}

}  // namespace

// Begin and end go to the host only; the engine sees just the two values, and seed afterwards
// reports the last value applied.
TEST(Bridge, EditsReachTheHostAndTheEngineInOrder) {
    Fixture f;
    FakeEngine engine(kParams);
    f.ui.send(EngineEvent::gesture_begin(ParamIndex{3}));
    f.ui.send(EngineEvent::make_value(ParamIndex{3}, 0.25f));
    f.ui.send(EngineEvent::make_value(ParamIndex{3}, 0.75f));
    f.ui.send(EngineEvent::gesture_end(ParamIndex{3}));
    f.link.ui_to_host(f.host, engine);
    EXPECT_EQ(f.host.take(), (std::vector<Sent>{begin(3), value(3, 0.25f), value(3, 0.75f), end(3)}));
    EXPECT_EQ(engine.calls, (std::vector<std::pair<ParamIndex, float>>{{P{3}, 0.25f}, {P{3}, 0.75f}}));
    EXPECT_EQ(f.link.end().seed(ParamIndex{3}), 0.75f) << "the engine side keeps the value it applied";
    f.link.ui_to_host(f.host, engine);
    EXPECT_TRUE(f.host.sent.empty()) << "a drain of an empty ring sends nothing";
}

// A drain with no engine still updates the engine end's cached value, so seed reflects the
// host-only path as well.
TEST(Bridge, TheMainThreadDrainSendsToTheHostOnly) {
    Fixture f;
    f.ui.send(EngineEvent::make_value(ParamIndex{1}, 7.0f));
    f.link.ui_to_host(f.host);
    EXPECT_EQ(f.host.take(), (std::vector<Sent>{value(1, 7.0f)}));
    EXPECT_EQ(f.link.end().seed(ParamIndex{1}), 7.0f);
}

// Runs once with an audio-thread drain and once with a main-thread drain; both must discard the
// queued events, send every parameter's latest value once in index order, and close the gestures
// left open.
TEST(Bridge, The1025thSendIsDroppedAndTheNextDrainResyncs) {
    for (const bool audio : {true, false}) {
        Fixture f;
        FakeEngine engine(kParams);
        // Gestures that an earlier drain opened towards the host.
        f.ui.send(EngineEvent::gesture_begin(ParamIndex{2}));
        f.ui.send(EngineEvent::gesture_begin(ParamIndex{7}));
        f.link.ui_to_host(f.host, engine);
        ASSERT_EQ(f.host.take(), (std::vector<Sent>{begin(2), begin(7)}));
        engine.calls.clear();

        // Exactly 1024 sends fill the ring; value k goes to parameter k mod 10.
        for (std::uint32_t k = 0; k < kCapacity; ++k)
            f.ui.send(EngineEvent::make_value(skeinframe::param_index(k % kParams), static_cast<float>(k)));
        EXPECT_EQ(f.ui.overflow_count(), 0u) << "1024 events fit";
        f.ui.send(EngineEvent::make_value(ParamIndex{4}, 5000.0f));
        EXPECT_EQ(f.ui.overflow_count(), 1u) << "the 1025th is dropped and counted";
        EXPECT_EQ(f.link.end().overflow_count(), 1u);

        if (audio) {
            f.link.ui_to_host(f.host, engine);
        } else {
            f.link.ui_to_host(f.host);
        }
        // The editor's latest values: the last k below 1024 with k mod 10 = i, and the dropped
        // event's value for 4.
        std::vector<Sent> expected;
        std::vector<std::pair<ParamIndex, float>> applied;
        for (std::uint32_t i = 0; i < kParams; ++i) {
            // For i below 4 the last k under 1024 is 1020 + i, up to 1023; for i above 4 it is
            // 1010 + i, from 1015 to 1019; parameter 4 takes 5000 from the dropped send, so a
            // dropped event still sets the latest value.
            const float v = i == 4 ? 5000.0f : static_cast<float>(i < 4 ? 1020 + i : 1010 + i);
            expected.push_back(value(i, v));
            applied.emplace_back(P{i}, v);
        }
        expected.push_back(end(2));
        expected.push_back(end(7));
        EXPECT_EQ(f.host.take(), expected)
            << "queued events discarded, every value sent, gestures closed; audio " << audio;
        // Only the audio drain applies the resynced values to the engine.
        EXPECT_EQ(engine.calls, audio ? applied : decltype(applied){}) << "audio " << audio;
        EXPECT_FALSE(f.link.gesture_open(ParamIndex{2}));

        // The flag is lowered and the ring has room again.
        f.ui.send(EngineEvent::make_value(ParamIndex{0}, 1.0f));
        f.link.ui_to_host(f.host);
        EXPECT_EQ(f.host.take(), (std::vector<Sent>{value(0, 1.0f)}));
    }
}

// Gesture 5 is opened towards the host first, then a value is queued before the load; the load
// must win over it.
TEST(Bridge, ALoadedStateReseedsWithoutEchoingValuesToTheHost) {
    Fixture f;
    FakeEngine engine(kParams);
    f.ui.send(EngineEvent::gesture_begin(ParamIndex{5}));
    f.link.ui_to_host(f.host, engine);
    f.host.take();
    f.ui.send(EngineEvent::make_value(ParamIndex{5}, 0.1f));
    const std::vector<float> state{9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    f.ui.load(state);
    // state[5] is 4, and seed shows it before any drain has run.
    EXPECT_EQ(f.link.end().seed(ParamIndex{5}), 4.0f) << "seed gives the loaded value before any drain";
    f.link.ui_to_host(f.host, engine);
    EXPECT_EQ(f.host.take(), (std::vector<Sent>{end(5)})) << "no value goes to the host; the open gesture closes";
    EXPECT_EQ(engine.params, state) << "the engine adopts the loaded values";
    // Ten calls, one per loaded value; an eleventh would be the 0.1 queued before the load.
    EXPECT_EQ(engine.calls.size(), kParams) << "the queued value event was discarded";
    for (std::uint32_t i = 0; i < kParams; ++i) EXPECT_EQ(f.link.end().seed(P{i}), state[i]) << i;
    EXPECT_EQ(f.ui.overflow_count(), 0u);
}

// The reseed is consumed by the first drain even though that drain had no engine, so the later
// audio drain finds nothing to apply.
TEST(Bridge, TheMainThreadDrainAdoptsALoadedStateSilentlyToo) {
    Fixture f;
    f.ui.send(EngineEvent::gesture_begin(ParamIndex{5}));
    f.link.ui_to_host(f.host);
    f.host.take();
    f.ui.send(EngineEvent::make_value(ParamIndex{5}, 0.1f));
    const std::vector<float> state{9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    f.ui.load(state);
    f.link.ui_to_host(f.host);
    EXPECT_EQ(f.host.take(), (std::vector<Sent>{end(5)})) << "no value goes to the host; the open gesture closes";
    for (std::uint32_t i = 0; i < kParams; ++i) EXPECT_EQ(f.link.end().seed(P{i}), state[i]) << "cache of " << i;
    FakeEngine engine(kParams);
    f.link.ui_to_host(f.host, engine);
    EXPECT_TRUE(f.host.sent.empty() && engine.calls.empty()) << "the reseed was taken by the first drain";
}

// Only events queued before the load are discarded: the begin and value for 6 sent after it are
// still delivered, and the reseed then closes that gesture, so end(6) comes last.
TEST(Bridge, EditsSentAfterALoadStillReachTheHost) {
    Fixture f;
    FakeEngine engine(kParams);
    f.ui.send(EngineEvent::make_value(ParamIndex{0}, 0.1f));  // stale: before the load
    f.ui.load(std::vector<float>(kParams, 2.0f));
    f.ui.send(EngineEvent::gesture_begin(ParamIndex{6}));
    f.ui.send(EngineEvent::make_value(ParamIndex{6}, 0.9f));
    f.link.ui_to_host(f.host, engine);
    EXPECT_EQ(f.host.take(), (std::vector<Sent>{begin(6), value(6, 0.9f), end(6)}))
        << "the later edit is sent; its gesture closes with the reseed";
    EXPECT_EQ(engine.params[0], 2.0f);
    EXPECT_EQ(engine.params[6], 0.9f);
}

// The load sets 3.0 everywhere, then 1025 sends to parameter 0 overflow once; the drain must send
// exactly ten values, the edit's 1.0 for parameter 0 and the loaded 3.0 for the rest.
TEST(Bridge, ReseedAndResyncTogetherSendTheLatestValuesOnce) {
    Fixture f;
    f.ui.load(std::vector<float>(kParams, 3.0f));
    for (std::uint32_t k = 0; k <= kCapacity; ++k) f.ui.send(EngineEvent::make_value(ParamIndex{0}, 1.0f));
    f.link.ui_to_host(f.host);
    const auto sent = f.host.take();
    ASSERT_EQ(sent.size(), kParams);
    EXPECT_EQ(sent[0], value(0, 1.0f));
    EXPECT_EQ(sent[9], value(9, 3.0f));
}

// load copies the smaller of the given length and the parameter count; slots it does not reach
// keep their defaults, so with 3 given, parameter 5 still seeds 5.5.
TEST(Bridge, LoadCopiesAtMostTheParameterCount) {
    struct Case {
        std::size_t given;
        std::size_t copied;
    };
    for (const auto c : {Case{12, 10}, Case{3, 3}, Case{0, 0}}) {
        Fixture f;
        std::vector<float> values(c.given);
        for (std::size_t i = 0; i < c.given; ++i) values[i] = 100.0f + static_cast<float>(i);
        f.ui.load(values);
        for (std::uint32_t i = 0; i < kParams; ++i) {
            const float want = i < c.copied ? 100.0f + static_cast<float>(i) : defaults()[i];
            EXPECT_EQ(f.link.end().seed(P{i}), want) << "load of " << c.given << ", parameter " << i;
        }
    }
}

// The second begin on 1 is dropped as already open, the end on 6 as never opened, and the second
// end on 1 as already closed.
TEST(Bridge, GesturesOpenOnceAndCloseOnlyWhenOpen) {
    Fixture f;
    f.ui.send(EngineEvent::gesture_begin(ParamIndex{1}));
    f.ui.send(EngineEvent::gesture_begin(ParamIndex{1}));
    f.ui.send(EngineEvent::gesture_end(ParamIndex{6}));
    f.ui.send(EngineEvent::gesture_end(ParamIndex{1}));
    f.ui.send(EngineEvent::gesture_end(ParamIndex{1}));
    f.link.ui_to_host(f.host);
    EXPECT_EQ(f.host.take(), (std::vector<Sent>{begin(1), end(1)}));
}

// page_shown takes a group and a page; the last page per group is kept, 65535 survives, and group
// 1, never shown, reports nothing.
TEST(Bridge, PagesStopAtTheLinkAndPresetLoadsAreDropped) {
    Fixture f;
    f.ui.send(EngineEvent::page_shown(0, 2));
    f.ui.send(EngineEvent::page_shown(7, 65535));
    f.ui.send(EngineEvent::page_shown(9, 4));
    f.ui.send(EngineEvent::page_shown(0, 3));
    f.ui.send(EngineEvent::preset_load());
    f.link.ui_to_host(f.host);
    f.link.replay_shown();
    EXPECT_TRUE(f.host.sent.empty()) << "neither reaches the host";
    EXPECT_EQ(f.link.shown_page(0), 3);
    EXPECT_EQ(f.link.shown_page(7), 65535);
    EXPECT_EQ(f.link.shown_page(1), std::nullopt);
    EXPECT_EQ(f.link.shown_page(9), std::nullopt) << "group 9 is ignored";
}

// Parameter 3 is published twice but reported once with its later 0.7; 65 lies in the second dirty
// word and still comes after 0 and 3.
TEST(Bridge, HostChangesReachTheEditorOnceWithTheLatestValue) {
    Fixture f(70);  // two dirty words
    f.link.end().publish_host(ParamIndex{3}, 0.2f);
    f.link.end().publish_host(ParamIndex{65}, 1.5f);
    f.link.end().publish_host(ParamIndex{3}, 0.7f);
    f.link.end().publish_host(ParamIndex{0}, -1.0f);
    EXPECT_EQ(poll(f.ui), (std::vector<std::pair<ParamIndex, float>>{{P{0}, -1.0f}, {P{3}, 0.7f}, {P{65}, 1.5f}}));
    EXPECT_TRUE(poll(f.ui).empty()) << "the bits were swapped to zero";
    EXPECT_EQ(f.link.end().seed(ParamIndex{3}), 0.7f) << "the engine side keeps what it published";
}

// stage_host updates the engine end's value at once but sets no dirty bit; commit_host sets the
// bits staged since the previous commit.
TEST(Bridge, StagedHostValuesReachTheEditorOnlyOnceCommitted) {
    Fixture f(70);  // two dirty words
    f.link.end().stage_host(ParamIndex{65}, 1.5f);
    f.link.end().stage_host(ParamIndex{3}, 0.2f);
    f.link.end().stage_host(ParamIndex{3}, 0.7f);
    EXPECT_EQ(f.link.end().seed(ParamIndex{3}), 0.7f) << "the engine side keeps a staged value at once";
    EXPECT_TRUE(poll(f.ui).empty()) << "no dirty bit before the commit";
    f.link.end().commit_host();
    EXPECT_EQ(poll(f.ui), (std::vector<std::pair<ParamIndex, float>>{{P{3}, 0.7f}, {P{65}, 1.5f}}));
    f.link.end().commit_host();
    EXPECT_TRUE(poll(f.ui).empty()) << "a commit sets only the bits staged since the last";
}

// seed_engine hands every cached value to the engine, the defaults plus the published 42 for
// parameter 2, and then calls reset exactly once.
TEST(Bridge, SeedEngineSetsEveryParameterThenResets) {
    Fixture f;
    FakeEngine engine(kParams);
    f.link.end().publish_host(ParamIndex{2}, 42.0f);
    f.link.end().seed_engine(engine);
    auto want = defaults();
    want[2] = 42.0f;
    EXPECT_EQ(engine.params, want);
    EXPECT_EQ(engine.resets, 1);
}

TEST(Bridge, TheEditorEndOffersItsTelemetryReader) {
    Fixture f;
    ASSERT_NE(f.ui.telemetry(), nullptr);
    std::array<float, 2> left{0.5f, -0.5f};
    std::array<std::span<float>, 1> channels{std::span<float>(left)};
    FakeEngine engine(kParams);
    // FakeEngine::meters reports channel 1 as {0.5, -0.25}, and take_engine_peaks(1) returns {0.5,
    // 0.25}, the second as its magnitude; written counts the block's two samples.
    f.link.end().tap().write_block(channels, engine);
    EXPECT_EQ(f.ui.telemetry()->written(), 2u);
    EXPECT_EQ(f.ui.telemetry()->take_engine_peaks(1), (std::array<float, 2>{0.5f, 0.25f}));
}

TEST(Bridge, TheProcessingFlagFollowsStartAndStop) {
    skeinframe::ProcessingFlag flag;
    EXPECT_FALSE(flag.get());
    flag.set(true);
    EXPECT_TRUE(flag.get());
    flag.set(false);
    EXPECT_FALSE(flag.get());
}

// Index 10 is one past the ten-entry table; a bridge given 3 defaults for 4 parameters also stops
// the program.
TEST(BridgeDeath, AParameterOutsideTheTableStopsTheProgram) {
    Fixture f;
    EXPECT_DEATH(f.ui.send(EngineEvent::make_value(ParamIndex{10}, 1.0f)), "outside the table");
    EXPECT_DEATH(f.ui.send(EngineEvent::gesture_begin(ParamIndex{10})), "outside the table");
    EXPECT_DEATH(f.link.end().publish_host(ParamIndex{10}, 1.0f), "outside the table");
    EXPECT_DEATH(f.link.end().stage_host(ParamIndex{10}, 1.0f), "outside the table");
    EXPECT_DEATH(native::bridge(defaults(3), 4, 16), "one default per parameter");
}
