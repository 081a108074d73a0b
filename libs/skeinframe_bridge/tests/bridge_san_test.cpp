// Stress runs of the bridge with a real editor thread and a real audio thread; built under
// ThreadSanitizer too. Each run is bounded by a count of events, not by time.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "bridge_fakes.hpp"
#include "skeinframe_bridge/event_ring.hpp"
#include "skeinframe_bridge/link.hpp"
#include "skeinframe_bridge/native_bridge.hpp"
#include "skeinframe_bridge/telemetry.hpp"

using namespace bridge_test;
using skeinframe::EngineEvent;
using skeinframe::Link;
using skeinframe::UiLink;
namespace native = skeinframe::native;

namespace {

// Ten parameters for the link runs; the dirty-bit run builds its own table of 70.
constexpr std::size_t kParams = 10;

// Holds the editor end and the engine end of one bridge, each moved out of the Bridge, so the two
// threads of a run can reach them through one object.
struct Ends {
    // Builds the bridge with every default at zero, n parameters, a ring of capacity events and a
    // telemetry frame of frame floats, 0 when not given.
    Ends(std::size_t n, std::size_t capacity, std::size_t frame = 0)
        : Ends(native::bridge_with_frame(std::vector<float>(n, 0.0f), n, capacity, frame)) {}
    explicit Ends(native::Bridge b) : ui(std::move(b.ui_link)), link(std::move(b.engine_end)) {}
    UiLink ui;
    Link link;
};

}  // namespace

// The test thread consumes while one producer thread pushes: capacity 7 wraps the ring thousands
// of times and fills it often, while 1024 lets the producer run well ahead.
TEST(RingStress, EveryEventArrivesOnceAndInOrder) {
    for (const std::size_t capacity : {std::size_t{7}, std::size_t{1024}}) {
        auto ring = skeinframe::RingEnds::make(capacity);
        constexpr std::uint32_t kEvents = 100000;
        std::thread producer([&] {
            for (std::uint32_t k = 0; k < kEvents; ++k) {
                // Event k names parameter k and carries k mod 1000, so the consumer can check both
                // fields against its own count; a failed push on a full ring is retried after a
                // yield, so nothing is skipped.
                const auto event = EngineEvent::make_value(P{k}, static_cast<float>(k % 1000));
                while (!ring.producer.push(event)) std::this_thread::yield();
            }
        });
        std::uint32_t next = 0;
        bool in_order = true;
        // The loop stops at the first mismatch, leaving next one past the failing event, which is
        // why the message prints next - 1.
        while (next < kEvents && in_order) {
            if (const auto event = ring.consumer.pop()) {
                in_order = event->param == next && event->value == static_cast<float>(next % 1000);
                ++next;
            } else {
                std::this_thread::yield();
            }
        }
        producer.join();
        EXPECT_TRUE(in_order) << "capacity " << capacity << ": event " << next - 1 << " out of order";
        // After all 100000 events are taken and the producer has joined, a further pop must find
        // the ring empty, so no event came out twice.
        EXPECT_EQ(ring.consumer.pop(), std::nullopt) << "capacity " << capacity << ": nothing extra";
    }
}

// The editor keeps at most 1024 events unacknowledged, so the ring never fills and every event
// must reach the host exactly once, in sending order.
TEST(LinkStress, EditsBelowCapacityReachHostAndEngineWithoutLossOrReordering) {
    Ends ends(kParams, 1024);
    constexpr std::uint32_t kGestures = 12000;  // begin, two values, end: 48000 events
    // The host log's size, stored by the audio thread after each drain; the editor treats it as
    // its acknowledgement.
    std::atomic<std::size_t> received{0};
    std::atomic<bool> editor_done{false};
    std::vector<Sent> expected;
    expected.reserve(4 * kGestures);

    std::thread editor([&] {
        std::size_t sent = 0;
        // Sends one event and records what the host should see for it; expected is written only by
        // the editor thread until the join.
        const auto send = [&](const EngineEvent& e, const Sent& s) {
            // Keep the ring below its capacity: at most 1024 events in flight.
            while (sent - received.load() >= 1024) std::this_thread::yield();
            ends.ui.send(e);
            expected.push_back(s);
            ++sent;
        };
        for (std::uint32_t g = 0; g < kGestures; ++g) {
            // Gesture g works on parameter g mod 10 and carries values 2g and 2g + 1, so across
            // the run the engine's values are 0, 1, 2 and on, in order.
            const P p = skeinframe::param_index(g % kParams);
            send(EngineEvent::gesture_begin(p), begin(p));
            send(EngineEvent::make_value(p, static_cast<float>(2 * g)), value(p, static_cast<float>(2 * g)));
            send(EngineEvent::make_value(p, static_cast<float>(2 * g + 1)), value(p, static_cast<float>(2 * g + 1)));
            send(EngineEvent::gesture_end(p), end(p));
        }
        editor_done.store(true);
    });

    HostLog host(4 * kGestures);
    FakeEngine engine(kParams, 2 * kGestures);
    std::thread audio([&] {
        while (true) {
            // The flag is read before the drain: if it was already set, the editor had sent
            // everything, so this drain takes the last events; reading it after the drain could
            // end the loop with events still queued.
            const bool last = editor_done.load();
            ends.link.ui_to_host(host, engine);
            received.store(host.sent.size());
            if (last) break;
            std::this_thread::yield();
        }
    });
    editor.join();
    audio.join();

    // Zero overflows show the flow control held; an overflow would discard queued events for a
    // resync and break the exact comparison below.
    EXPECT_EQ(ends.ui.overflow_count(), 0u);
    ASSERT_EQ(host.sent.size(), expected.size());
    // Counts the matching prefix, so a failure reports where the two streams part rather than
    // printing both 48000-event vectors.
    std::size_t first_difference = 0;
    while (first_difference < expected.size() && host.sent[first_difference] == expected[first_difference])
        ++first_difference;
    EXPECT_EQ(first_difference, expected.size()) << "the host's events differ from what the editor sent";
    // Only value events reach the engine, two per gesture and 24000 in all; value k is exactly the
    // float k because every k is below 2^24.
    ASSERT_EQ(engine.calls.size(), 2 * kGestures);
    for (std::uint32_t k = 0; k < 2 * kGestures; ++k)
        ASSERT_EQ(engine.calls[k].second, static_cast<float>(k)) << "engine value " << k;
}

// With overflows and state loads discarding queued events, the run checks only the end state: host
// and engine hold the editor's last values and no host gesture was nested or left open.
TEST(LinkStress, OverflowsAndLoadsStillLeaveHostAndEngineAtTheEditorsValues) {
    Ends ends(kParams, 1024);
    // A first burst before the audio side runs overflows for sure.
    for (std::uint32_t k = 0; k < 1500; ++k) {
        ends.ui.send(EngineEvent::make_value(skeinframe::param_index(k % kParams), 1.0f));
    }
    ASSERT_GT(ends.ui.overflow_count(), 0u);

    // last is written by the editor thread only and read by the test thread after the join.
    std::array<float, kParams> last{};
    std::atomic<bool> editor_done{false};
    std::thread editor([&] {
        for (std::uint32_t k = 0; k < 40000; ++k) {
            const std::size_t i = (k * 7) % kParams;
            const P p = skeinframe::param_index(i);
            const float v = static_cast<float>(k);
            // A begin at k mod 3 = 0 and an end at k mod 3 = 2 land on different parameters, since
            // (7k + 14) mod 10 differs from 7k mod 10, so gestures open and close unpaired and the
            // link must filter them.
            if (k % 3 == 0) ends.ui.send(EngineEvent::gesture_begin(p));
            ends.ui.send(EngineEvent::make_value(p, v));
            if (k % 3 == 2) ends.ui.send(EngineEvent::gesture_end(p));
            last[i] = v;
            // Now and then a whole value set arrives, as a state load does; it does not go back
            // to the host, so the run ends with every value sent once more.
            if (k % 4999 == 0) ends.ui.load(last);
        }
        // A closing value and end for every parameter, so any gesture still open closes and the
        // last values reach the host after the final load.
        for (std::uint32_t i = 0; i < kParams; ++i) {
            ends.ui.send(EngineEvent::make_value(P{i}, last[i]));
            ends.ui.send(EngineEvent::gesture_end(P{i}));
        }
        editor_done.store(true);
    });

    HostLog host(200000);
    FakeEngine engine(kParams, 200000);
    std::array<float, kParams> host_value{};
    std::array<int, kParams> open{};
    bool nested = false;
    // The audio thread drains without yielding and folds each batch into host_value and open
    // before clearing both logs, so memory stays bounded; engine.params keeps the engine's state
    // across the clears.
    std::thread audio([&] {
        while (true) {
            const bool finished = editor_done.load();
            ends.link.ui_to_host(host, engine);
            for (const auto& s : host.sent) {
                const std::size_t i = skeinframe::index_of(s.index);
                if (s.kind == Sent::Value) host_value[i] = s.value;
                // open counts host gestures per parameter: a begin on an open parameter, or an end
                // that leaves the count nonzero, such as 0 to -1, sets nested.
                if (s.kind == Sent::Begin) nested |= open[i]++ != 0;
                if (s.kind == Sent::End) nested |= --open[i] != 0;
            }
            host.sent.clear();
            engine.calls.clear();
            // The flag was read before this drain, so when it is set every event has been drained.
            if (finished) break;
        }
    });
    editor.join();
    audio.join();

    EXPECT_FALSE(nested) << "the host saw a gesture begin twice or end without a begin";
    for (std::size_t p = 0; p < kParams; ++p) {
        EXPECT_EQ(engine.params[p], last[p]) << "engine value of " << p;
        EXPECT_EQ(host_value[p], last[p]) << "host value of " << p;
        EXPECT_EQ(open[p], 0) << "a host gesture stayed open on " << p;
    }
}

// The audio thread publishes 150000 values while the editor polls; each parameter's values only
// rise, so a poll must never go backwards and the final poll must hold each parameter's last
// value.
TEST(LinkStress, HostValuesAndDirtyBitsAreNeverLost) {
    constexpr std::uint32_t kMany = 70;  // two dirty words
    Ends ends(kMany, 16);
    constexpr std::uint32_t kChanges = 150000;
    std::atomic<bool> audio_done{false};
    std::thread audio([&] {
        // Change k writes value k to parameter k mod 70, with k from 1, so every value is an exact
        // float and rises per parameter.
        for (std::uint32_t k = 1; k <= kChanges; ++k)
            ends.link.end().publish_host(static_cast<ParamIndex>(k % kMany), static_cast<float>(k));
        audio_done.store(true);
    });

    std::vector<float> seen(kMany, 0.0f);
    bool backwards = false;
    const auto poll = [&] {
        ends.ui.poll_host([&](ParamIndex i, float v) {
            // A value stored after its bit was taken may come again with the next bit: never older.
            backwards |= v < seen[skeinframe::index_of(i)];
            seen[skeinframe::index_of(i)] = v;
        });
    };
    while (!audio_done.load()) poll();
    audio.join();
    // A last poll after the join takes whatever the final publications left dirty.
    poll();

    EXPECT_FALSE(backwards) << "a poll gave a value older than one already taken";
    for (std::uint32_t i = 0; i < kMany; ++i) {
        // The newest k up to 150000 with k mod 70 = i: 150000 mod 70 is 60, so parameter 60 ends
        // at 150000, parameter 0 at 149940 and parameter 61 at 149931.
        const std::uint32_t newest = kChanges - ((kChanges - i) % kMany);
        EXPECT_EQ(seen[i], static_cast<float>(newest)) << "latest value of " << i;
    }
}

// The audio thread publishes 20000 frames of varying length while the test thread polls; each
// frame must arrive whole, and each poll must give a later frame than the last.
TEST(TelemetryStress, FramesAreNeverTornAndArriveNewestFirst) {
    constexpr std::size_t kFrame = 64;
    auto block = skeinframe::telemetry::telemetry_with_frame(kFrame);
    auto& tap = block.tap;
    auto& reader = block.reader;
    constexpr std::uint32_t kFrames = 20000;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::array<float, kFrame> data{};
        for (std::uint32_t k = 1; k <= kFrames; ++k) {
            // Frame k has 1 + k mod 64 floats, element i being k*64 + i, so length and contents
            // both identify k; frame 20000 has 33 floats starting at 1280000, still an exact
            // float.
            const std::size_t length = 1 + k % kFrame;
            for (std::size_t i = 0; i < length; ++i) data[i] = static_cast<float>(k * kFrame + i);
            tap.publish_frame(std::span<const float>(data.data(), length));
        }
        done.store(true);
    });

    std::size_t newest = 0;
    std::uint32_t taken = 0;
    bool torn = false;
    bool backwards = false;
    const auto take = [&] {
        if (!reader.poll_frame()) return;
        const auto frame = reader.frame();
        // k comes from the first element; an empty frame gives k 0, which the checks count as both
        // torn and backwards.
        const auto k = static_cast<std::uint32_t>(frame.empty() ? 0.0f : frame[0]) / kFrame;
        torn |= frame.size() != 1 + k % kFrame;
        for (std::size_t i = 0; i < frame.size(); ++i) torn |= frame[i] != static_cast<float>(k * kFrame + i);
        // Strictly greater, so reading the same frame twice also counts as backwards.
        backwards |= k <= newest;
        newest = k;
        ++taken;
    };
    while (!done.load()) take();
    audio.join();
    take();

    EXPECT_FALSE(torn) << "a frame mixed two publications";
    EXPECT_FALSE(backwards);
    // The take after the join must find frame 20000 or have taken it already.
    EXPECT_EQ(newest, kFrames) << "the last frame is taken";
    EXPECT_GT(taken, 0u);
}

// 4000 blocks of two 64-sample channels; reads race with writes and must never see a peak or scope
// value that no block could produce.
TEST(TelemetryStress, PeaksAndScopeStayWholeWhileTheTapWrites) {
    auto block = skeinframe::telemetry::telemetry();
    auto& tap = block.tap;
    auto& reader = block.reader;
    constexpr std::uint32_t kBlocks = 4000;
    constexpr std::size_t kBlock = 64;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::array<float, kBlock> left{};
        std::array<float, kBlock> right{};
        for (std::uint32_t b = 1; b <= kBlocks; ++b) {
            left.fill(static_cast<float>(b));
            right.fill(-static_cast<float>(b));
            // Left is b throughout; right is -b except one sample of -2b that moves with b, so the
            // block's peaks read back as b and 2b.
            right[b % kBlock] = -2.0f * static_cast<float>(b);
            std::array<std::span<float>, 2> channels{std::span<float>(left), std::span<float>(right)};
            tap.write_block(std::span<const std::span<float>>(channels));
        }
        done.store(true);
    });

    float last_left = 0.0f;
    float last_right = 0.0f;
    bool bad_peak = false;
    bool bad_scope = false;
    std::uint32_t last_written = 0;
    std::array<float, 4096> ring{};
    const auto read = [&] {
        const auto peaks = reader.take_peaks();
        const float l = peaks.peaks[0];
        const float r = peaks.peaks[1];
        // Block b has left peak b and right peak 2b, so a take that finds a peak finds the latest
        // block's, above every one taken before.
        if (l != 0.0f) {
            // A left peak must be a whole number no higher than 4000 and above the last one taken;
            // a zero peak means no block since the last take and is skipped.
            bad_peak |= l <= last_left || l != std::floor(l) || l > kBlocks;
            last_left = l;
        }
        if (r != 0.0f) {
            // A right peak must be an even whole number no higher than 8000 and must rise the same
            // way.
            bad_peak |= r <= last_right || r != 2.0f * std::floor(r / 2.0f) || r > 2.0f * kBlocks;
            last_right = r;
        }
        // written may not fall and must be a whole number of 64-sample blocks.
        const std::uint32_t written = reader.written();
        bad_scope |= written < last_written || written % kBlock != 0;
        last_written = written;
        reader.scope(ring);
        // Every scope value must be a multiple of one half no larger than kBlocks in size; the
        // zeroed buffer passes before any write.
        for (float v : ring) bad_scope |= v != std::floor(v * 2.0f) / 2.0f || std::fabs(v) > kBlocks;
    };
    while (!done.load()) read();
    audio.join();
    read();

    EXPECT_FALSE(bad_peak) << "a peak was lost, torn or taken twice";
    EXPECT_FALSE(bad_scope);
    EXPECT_EQ(last_left, static_cast<float>(kBlocks)) << "the last block's peak is not lost";
    EXPECT_EQ(last_right, 2.0f * static_cast<float>(kBlocks));
    // 4000 blocks of 64 give 256000.
    EXPECT_EQ(reader.written(), kBlocks * kBlock);
}
