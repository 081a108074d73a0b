// The audio side of the bridge allocates nothing: every operator new and delete in this test
// program is counted while the calling thread is marked as the audio thread.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "bridge_fakes.hpp"
#include "skeinframe_bridge/link.hpp"
#include "skeinframe_bridge/native_bridge.hpp"

namespace {

// Only the thread under test sets this, so allocations on other threads, the test framework's
// included, go uncounted.
thread_local bool t_counting = false;
// Tests exchange these counters with 0 to read and reset them in one step.
std::atomic<int> g_allocations{0};
std::atomic<int> g_frees{0};

// An align of 0 means default alignment. Over-aligned requests go to aligned_alloc with the size
// rounded up to a multiple of the alignment; for example, 100 bytes at 64 become 128. A zero size
// becomes 1, so an empty new does not get a null pointer and throw.
void* counted_alloc(std::size_t size, std::size_t align) {
    if (t_counting) g_allocations.fetch_add(1);
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                                : std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    return p;
}

void counted_free(void* p) noexcept {
    // A null pointer is freed but not counted, since deleting null does nothing.
    if (p && t_counting) g_frees.fetch_add(1);
    std::free(p);
}

}  // namespace

// The plain, array, sized and aligned forms of new and delete all go through the counters.
void* operator new(std::size_t size) { return counted_alloc(size, 0); }
void* operator new[](std::size_t size) { return counted_alloc(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return counted_alloc(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return counted_alloc(size, static_cast<std::size_t>(a)); }
void operator delete(void* p) noexcept { counted_free(p); }
void operator delete[](void* p) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { counted_free(p); }

using namespace bridge_test;
using skeinframe::EngineEvent;
using skeinframe::Link;
using skeinframe::UiLink;

// Checks the counter itself: one new int and one vector buffer make two allocations and two frees
// on the probe thread.
TEST(AudioSide, TheCounterSeesAnAllocation) {
    std::thread probe([] {
        t_counting = true;
        auto* p = new int(3);
        delete p;
        { std::vector<float> v(16); }
        t_counting = false;
    });
    probe.join();
    EXPECT_EQ(g_allocations.exchange(0), 2);
    EXPECT_EQ(g_frees.exchange(0), 2);
}

TEST(AudioSide, DrainsPublishesAndTelemetryAllocateNothing) {
    constexpr std::size_t n = 10;
    const std::vector<float> defaults(n, 0.5f);
    // Ten parameters, a ring of 1024 events and frames of up to 8 words; the bridge is built
    // before any counting starts.
    auto bridge = skeinframe::native::bridge_with_frame(defaults, n, 1024, 8);
    UiLink ui(std::move(bridge.ui_link));
    Link link(std::move(bridge.engine_end));
    HostLog host(8192);
    FakeEngine engine(n, 8192);
    std::array<float, 6000> left{};
    std::array<float, 6000> right{};
    // Left ramps from 0 to 0.99 over every 100 frames and right mirrors it, so both peaks are
    // nonzero and the two-channel mean is 0.
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = static_cast<float>(i % 100) / 100.0f;
        right[i] = -left[i];
    }
    std::array<std::span<float>, 2> channels{std::span<float>(left), std::span<float>(right)};
    const std::array<float, 16> values{1.0f, 2.0f};
    const std::array<float, 12> frame{3.0f, 4.0f};

    // Editor traffic waiting for each audio round: plain events, an overflow, a loaded state.
    const auto fill = [&](int round) {
        ui.send(EngineEvent::gesture_begin(ParamIndex{1}));
        ui.send(EngineEvent::make_value(ParamIndex{1}, 0.25f));
        ui.send(EngineEvent::page_shown(2, 1));
        ui.send(EngineEvent::preset_load());
        if (round == 1)
            for (int k = 0; k < 1100; ++k) ui.send(EngineEvent::make_value(skeinframe::param_index(k % n), 0.1f));
        // Round 2 loads the defaults, which raises a reseed for the audio side to serve.
        if (round == 2) ui.load(defaults);
    };

    for (int round = 0; round < 3; ++round) {
        fill(round);
        host.sent.clear();
        engine.calls.clear();
        // Only this thread counts, so the drain, the publishes, the telemetry writes and the
        // seeding between the flags must use no new or delete.
        std::thread audio([&] {
            t_counting = true;
            link.ui_to_host(host, engine);
            link.end().publish_host(ParamIndex{3}, 0.75f);
            link.end().stage_host(ParamIndex{4}, 0.5f);
            link.end().commit_host();
            link.end().tap().write_block(channels, engine);
            link.end().tap().set_values(values);
            link.end().tap().publish_frame(frame);
            link.end().tap().merge_meter(2, 0.5f, 0.5f);
            (void)link.end().seed(ParamIndex{3});
            link.end().seed_engine(engine);
            link.ui_to_host(host);
            t_counting = false;
        });
        audio.join();
        EXPECT_EQ(g_allocations.exchange(0), 0) << "round " << round;
        EXPECT_EQ(g_frees.exchange(0), 0) << "round " << round;
        // More engine calls than parameters show that the drain and the seeding reached the
        // engine.
        EXPECT_GT(engine.calls.size(), n) << "round " << round << " did work";
    }
    // Only round 1 overflows: 1104 events meet a ring of 1024, so 80 are refused, which is 1100 -
    // 1024 + 4.
    EXPECT_EQ(ui.overflow_count(), 1100u - 1024u + 4u) << "the overflow round really overflowed";
}
