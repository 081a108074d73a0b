// The live feed over the real bridge, with an engine writing the telemetry block on a thread of
// its own while the editor reads it frame by frame; built under ThreadSanitizer too. The editor's
// clock is simulated (16 ms a frame); each frame waits for the engine's progress, bounded by a
// deadline, never by a sleep.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

#include "skeinframe/editor_state.hpp"
#include "skeinframe/live_meter.hpp"
#include "skeinframe/live_scope.hpp"
#include "skeinframe_base/units.hpp"
#include "skeinframe_bridge/engine.hpp"
#include "skeinframe_bridge/native_bridge.hpp"
#include "skeinframe_core/unbound_binding.hpp"
#include "skeinframe_testing/editor_fixture.hpp"

namespace {

using namespace skeinframe;

constexpr std::size_t BLOCK = 256;  // frames per engine block
constexpr std::size_t FRAME = 512;  // words per telemetry frame
constexpr double FRAME_MS = 16;
constexpr float LOUD = 0.5f;

// Controls: 0 the output meter, 1 an engine slot's meter, 2 the scope.
constexpr Control CONTROLS[3] = {
    {Rect{0, 0, 10, 60}, "out", nullptr, ControlKind(ControlKind::Meter), ControlId{0}, std::nullopt},
    {Rect{10, 0, 10, 60}, "engine", nullptr, ControlKind(ControlKind::Meter), ControlId{1}, std::nullopt},
    {Rect{20, 0, 100, 60}, "scope", nullptr, ControlKind(ControlKind::Scope), ControlId{2}, std::nullopt},
};
constexpr Layout LAYOUT{CONTROLS, {}, Size{120, 60}};
constexpr ControlId OUT{0}, SLOT_METER{1};

// A triangle of period 64 (which divides the scope ring) by absolute sample index, so the ring
// holds the same picture however the reader's copy and the writer interleave.
float triangle(std::size_t i, float amp) { return amp * (static_cast<float>(i % 64) - 32.0f) / 32.0f; }

using skeinframe::units::gain_to_db;

// An engine that reports meter slot 0 at half and a quarter of its amplitude.
struct Publishing : EngineBase {
    float amp = 0;
    template <class Report>
    void meters(Report&& report) noexcept {
        report(0, {amp / 2, -amp / 4});
    }
};

// Writes blocks of the triangle at the current amplitude until stopped; each block also
// publishes a frame whose words all hold the block's number, and the engine values.
void run_engine(std::stop_token stop, TelemetryTap& tap, const std::atomic<float>& amplitude) {
    std::vector<float> left(BLOCK), right(BLOCK), frame(FRAME);
    std::array<float, TelemetryBlock::VALUE_COUNT> values{};
    Publishing engine;
    for (std::size_t block = 1, index = 0; !stop.stop_requested(); ++block) {
        engine.amp = amplitude.load();
        for (std::size_t i = 0; i < BLOCK; ++i, ++index) left[i] = right[i] = triangle(index, engine.amp);
        const std::array<std::span<const float>, 2> channels{left, right};
        tap.write_block(channels, engine);
        frame.assign(FRAME, static_cast<float>(block));
        tap.publish_frame(frame);
        values.fill(static_cast<float>(block));
        tap.set_values(values);
    }
}

std::vector<std::unique_ptr<Binding>> unbound() {
    std::vector<std::unique_ptr<Binding>> out;
    for (std::size_t i = 0; i < std::size(CONTROLS); ++i) out.push_back(std::make_unique<Unbound>());
    return out;
}

struct Editor {
    explicit Editor(native::Bridge bridge)
        : engine_end(std::move(bridge.engine_end)),
          state(LAYOUT, fixture::PARAMS, unbound(), std::make_unique<UiLink>(std::move(bridge.ui_link))),
          out(OUT, state.live().style),
          scope(state.live().scope) {
        state.set_meter_source(SLOT_METER, MeterSource::engine_slot(0));
    }

    TelemetryReader& reader() { return *state.link().telemetry(); }

    // Waits until the engine has written `samples` more after `mark`; false past the deadline.
    bool wait_for(std::uint32_t mark, std::uint32_t samples) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (reader().written() - mark < samples) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }

    // One editor frame: the feed reads the block, the widgets copy; every frame taken must be whole.
    void frame() {
        const std::uint64_t frames_before = state.live().frame_generation;
        state.read_telemetry(now);
        now += FRAME_MS;
        out.update(state);
        scope.update(state);
        if (state.live().frame_generation == frames_before) return;
        const std::vector<float>& words = state.live().frame;
        bool whole = words.size() == FRAME;
        for (const float w : words) whole = whole && w == words.front();
        if (!whole) ++torn;
        if (!words.empty()) {
            EXPECT_GT(words.front(), last_frame) << "a new frame is a newer one";
            last_frame = words.front();
        }
    }

    MeterReading reading(ControlId control) const { return *state.meter_reading(control); }

    EngineEnd engine_end;
    EditorState state;
    LiveMeter out;
    LiveScope scope;
    double now = 0;
    int torn = 0;
    float last_frame = 0;
};

TEST(LiveFeedThreads, MetersFollowTheEnginesPeaksAndFallSilentTheScopeTriggersAndNoFrameIsTorn) {
    std::vector<float> defaults;
    for (const ParamSpec& s : fixture::PARAMS) defaults.push_back(s.default_value);
    Editor e(native::bridge_with_frame(defaults, defaults.size(), 1024, FRAME));
    std::atomic<float> amplitude{LOUD};
    std::jthread engine(run_engine, std::ref(e.engine_end.tap()), std::cref(amplitude));

    // The ring full of the loud triangle first.
    ASSERT_TRUE(e.wait_for(0, 2 * TelemetryBlock::SCOPE_LEN));
    e.frame();

    // Loud: each frame waits for three more blocks after the previous read, so that a block
    // begun after that read's peaks were taken has finished.
    std::vector<float> triggered(Live::WINDOW);
    for (std::size_t j = 0; j < triggered.size(); ++j) triggered[j] = triangle(32 + j, LOUD);
    const std::uint64_t window_generation = e.state.live().window_generation;
    for (int k = 0; k < 40; ++k) {
        ASSERT_TRUE(e.wait_for(e.reader().written(), 3 * BLOCK)) << "frame " << k;
        e.frame();
        EXPECT_EQ(e.reading(OUT),
                  (MeterReading{2, {gain_to_db(LOUD), gain_to_db(LOUD)}, {gain_to_db(LOUD), gain_to_db(LOUD)}}))
            << "frame " << k;
        EXPECT_EQ(e.reading(SLOT_METER).level, (std::array<float, 2>{gain_to_db(LOUD / 2), gain_to_db(LOUD / 4)}))
            << "frame " << k;
        EXPECT_EQ(*e.out.meter().reading.borrow(), e.reading(OUT)) << "frame " << k;
        EXPECT_EQ(e.state.live().window, triggered) << "frame " << k << ": a window from a rising zero crossing";
        EXPECT_EQ(e.state.live().window_generation, window_generation) << "frame " << k << ": the same samples";
    }
    EXPECT_EQ(*e.scope.scope().samples.borrow(), triggered);

    // Silence: once every loud block's peaks are taken, the levels fall by the release each
    // frame, the held peaks follow after the hold time, and everything ends at −∞.
    amplitude.store(0);
    ASSERT_TRUE(e.wait_for(e.reader().written(), 3 * BLOCK));
    e.frame();
    const float step = e.state.live().style.release * static_cast<float>(FRAME_MS / 1000.0);
    float level = e.reading(OUT).level[0];
    int frames = 0;
    const MeterReading silent{
        2, {MeterReading::SILENCE, MeterReading::SILENCE}, {MeterReading::SILENCE, MeterReading::SILENCE}};
    while ((e.reading(OUT) != silent || e.reading(SLOT_METER) != silent) && frames < 400) {
        e.frame();
        ++frames;
        const float now_level = e.reading(OUT).level[0];
        if (now_level != MeterReading::SILENCE) {
            EXPECT_NEAR(now_level, level - step, 1e-3f) << "silent frame " << frames;
        }
        level = now_level;
    }
    EXPECT_EQ(e.reading(OUT), silent);
    EXPECT_EQ(e.reading(SLOT_METER), silent);
    EXPECT_GT(frames, 150) << "the held peaks wait out their hold time first";

    // More frames while the engine keeps publishing, for the torn-frame check.
    for (int k = 0; k < 3000; ++k) e.frame();
    EXPECT_EQ(e.torn, 0);
    EXPECT_GT(e.last_frame, 0) << "frames were taken";
}

}  // namespace
