/*
 * Tests that the editor's live feed turns a telemetry block into a triggered scope window, meter
 * readings, engine values and frames, and that the LiveScope and LiveMeter widgets copy only what
 * changed. Each test writes audio or values to the tap of a Feed, then calls read_telemetry with a
 * time in milliseconds. The generation counters on Live show whether that read took something new,
 * and each widget's update returns whether it copied. The triangle's fixed period lets the
 * expected window be computed from absolute sample indices.
 */
#include "skeinframe/live.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "skeinframe/live_meter.hpp"
#include "skeinframe/live_scope.hpp"
#include "skeinframe_base/units.hpp"
#include "skeinframe_bridge/telemetry.hpp"
#include "skeinframe_testing/editor_fixture.hpp"

namespace {

using namespace skeinframe;

constexpr ControlId METER{4};  // the fixture's meter control
constexpr float SILENCE = MeterReading::SILENCE;

// A triangle of period 64 at the absolute sample index i: its one rising zero crossing per
// period is at i % 64 == 32, after a dip to -amp.
float triangle(std::size_t i, float amp) { return amp * (static_cast<float>(i % 64) - 32.0f) / 32.0f; }

using skeinframe::units::gain_to_db;

// The fixture's editor state over a telemetry block of its own.
struct Feed {
    // Without this the editor has no telemetry reader, and read_telemetry takes nothing, as the
    // last test shows.
    Feed() { editor.link->telemetry = &ends.reader; }

    // One stereo block: `left` and `right` sample the same function at the block's sample indices.
    template <class F>
    void block(std::size_t frames, F sample) {
        std::vector<float> left(frames), right(frames);
        // Sampling at written + i keeps absolute sample indices running across blocks, so the
        // triangle keeps its phase from one call to the next.
        for (std::size_t i = 0; i < frames; ++i) left[i] = right[i] = sample(written + i);
        const std::array<std::span<const float>, 2> channels{left, right};
        ends.tap.write_block(std::span<const std::span<const float>>(channels));
        written += frames;
    }
    // Writes a constant level on each channel; the meters take the absolute value, so −0.25 reads
    // as 0.25.
    void constant(std::size_t frames, float left, float right) {
        std::vector<float> l(frames, left), r(frames, right);
        const std::array<std::span<const float>, 2> channels{l, r};
        ends.tap.write_block(std::span<const std::span<const float>>(channels));
        written += frames;
    }
    Live& live() { return editor.state.live(); }

    telemetry::Ends ends = telemetry::telemetry_with_frame(8);
    fixture::Editor editor;
    std::size_t written = 0;
};

// 4096 samples of the triangle; the window must start at a rising zero crossing.
TEST(LiveScope, TheWindowStartsAtTheLatestRisingZeroCrossingThatLeavesAFullWindow) {
    Feed f;
    f.block(4096, [](std::size_t i) { return triangle(i, 0.5f); });
    f.editor.state.read_telemetry(0);
    ASSERT_EQ(f.live().window.size(), Live::WINDOW);
    EXPECT_EQ(f.live().window_generation, 1u);
    EXPECT_EQ(f.live().scope_time, 0.0);
    // The last crossing at or before 3072 is at 3040.
    std::vector<float> want(Live::WINDOW);
    // The crossing at 3040 is 47 × 64 + 32, and 3072 is the last start that still leaves a full
    // window in 4096 samples.
    for (std::size_t j = 0; j < want.size(); ++j) want[j] = triangle(3040 + j, 0.5f);
    EXPECT_EQ(f.live().window, want);
}

TEST(LiveScope, NoNewAudioOrTheSameTriggeredSamplesChangeNothingAndRepaintNothing) {
    Feed f;
    LiveScope widget{Scope{}};
    f.block(4096, [](std::size_t i) { return triangle(i, 0.5f); });
    f.editor.state.read_telemetry(0);
    EXPECT_TRUE(widget.update(f.editor.state));
    EXPECT_EQ(*widget.scope().samples.borrow(), f.live().window);
    EXPECT_FALSE(widget.update(f.editor.state)) << "copied already";

    // No new samples: the scope keeps its generation and its time stays at the first read.
    f.editor.state.read_telemetry(16);  // the host stopped processing
    EXPECT_EQ(f.live().scope_generation, 1u);
    EXPECT_EQ(f.live().scope_time, 0.0);

    // 256 more samples continue the same period, so the window found at the latest crossing holds
    // the same values as before.
    f.block(256, [](std::size_t i) { return triangle(i, 0.5f); });  // more of the same period
    f.editor.state.read_telemetry(32);
    EXPECT_EQ(f.live().scope_generation, 2u) << "new audio was read";
    EXPECT_EQ(f.live().window_generation, 1u) << "its window equals the one held";
    EXPECT_FALSE(widget.update(f.editor.state));

    f.block(4096, [](std::size_t i) { return triangle(i, 0.25f); });
    f.editor.state.read_telemetry(48);
    EXPECT_EQ(f.live().window_generation, 2u);
    EXPECT_TRUE(widget.update(f.editor.state));
    EXPECT_EQ(widget.scope().samples.borrow()->front(), 0.0f);
    // The new window starts at the crossing, where the triangle is 0; 16 samples later it is 0.25
    // × 16 / 32 = 0.125.
    EXPECT_EQ(widget.scope().samples.borrow()->at(16), 0.125f);
}

TEST(LiveScope, TheRefreshTimeSpacesOutTheWindowsAndTheCopiedLookKeepsItsOwnSamples) {
    Feed f;
    // With a refresh of 50 ms, a new window is taken only once 50 ms have passed since the last
    // one.
    f.live().scope.refresh = 50;
    f.live().scope.colour = raster::Colour::rgba8(1, 2, 3);
    const LiveScope widget(f.live().scope);
    EXPECT_EQ(widget.scope().colour, raster::Colour::rgba8(1, 2, 3));
    // The widget copies the look but holds samples of its own rather than sharing those in Live.
    EXPECT_FALSE(widget.scope().samples.same(f.live().scope.samples));

    f.block(4096, [](std::size_t i) { return triangle(i, 0.5f); });
    f.editor.state.read_telemetry(100);
    f.block(4096, [](std::size_t i) { return triangle(i, 0.25f); });
    f.editor.state.read_telemetry(149);
    EXPECT_EQ(f.live().scope_generation, 1u) << "49 ms after the last window";
    f.editor.state.read_telemetry(150);
    EXPECT_EQ(f.live().scope_generation, 2u);
    EXPECT_EQ(f.live().scope_time, 150.0);
}

TEST(Live, EngineValuesAndFramesCountOnlyWhatChanged) {
    Feed f;
    std::array<float, 16> values{};
    values[3] = 0.5f;
    f.ends.tap.set_values(values);
    f.ends.tap.publish_frame(std::vector<float>{1, 2, 3});
    f.editor.state.read_telemetry(0);
    // A second read with nothing new must not raise either generation.
    f.editor.state.read_telemetry(16);
    EXPECT_EQ(f.live().values, values);
    EXPECT_EQ(f.live().values_generation, 1u);
    EXPECT_EQ(f.live().frame, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(f.live().frame_generation, 1u);

    values[3] = -0.0f;  // the same number, other bits
    f.ends.tap.set_values(values);
    f.ends.tap.publish_frame(std::vector<float>{1, 2, 3});
    f.editor.state.read_telemetry(32);
    EXPECT_EQ(f.live().values_generation, 2u);
    // A published frame is counted by its publication, not by a change in its words.
    EXPECT_EQ(f.live().frame_generation, 2u) << "a new frame counts even with the same words";
}

TEST(LiveMeter, FollowsTheOutputPeaksAndCopiesOnlyNewReadings) {
    Feed f;
    // The meter starts out with no reading, and the first update copies that state anyway.
    LiveMeter widget(METER, f.live().style);
    EXPECT_TRUE(widget.update(f.editor.state)) << "the first call copies";
    EXPECT_FALSE(widget.update(f.editor.state));

    f.constant(256, 0.5f, -0.25f);
    f.editor.state.read_telemetry(0);
    const MeterReading loud{2, {gain_to_db(0.5f), gain_to_db(0.25f)}, {gain_to_db(0.5f), gain_to_db(0.25f)}};
    EXPECT_EQ(f.editor.state.meter_reading(METER), loud);
    EXPECT_TRUE(widget.update(f.editor.state));
    EXPECT_EQ(*widget.meter().reading.borrow(), loud);

    // The level falls 12 dB in 0.5 s, a release of 24 dB per second with the default style, while
    // the peaks stay where they were.
    f.editor.state.read_telemetry(500);  // silence for half a second: 12 dB down, the peaks held
    const MeterReading reading = *f.editor.state.meter_reading(METER);
    EXPECT_FLOAT_EQ(reading.level[0], gain_to_db(0.5f) - 12.0f);
    EXPECT_EQ(reading.peak, loud.peak);
    EXPECT_TRUE(widget.update(f.editor.state));
    EXPECT_EQ(f.live().meter(METER)->generation, 2u);

    LiveMeter stray(ControlId{0}, f.live().style);
    // A LiveMeter on a control with no meter state never copies.
    EXPECT_FALSE(stray.update(f.editor.state)) << "control 0 is a knob, with no meter state";
}

TEST(LiveMeter, AnEngineSlotFeedsItsMeterAndASlotBeyondThreeFallsSilent) {
    Feed f;
    // Full scale, 1.0, reads as 0 dB.
    f.constant(256, 1.0f, 1.0f);
    f.editor.state.read_telemetry(0);
    ASSERT_EQ(f.editor.state.meter_reading(METER)->level[0], 0.0f);
    const std::uint64_t generation = f.live().meter(METER)->generation;

    // Switching the source resets the ballistics at once, but the reading changes only at the next
    // read.
    f.editor.state.set_meter_source(METER, MeterSource::engine_slot(5));
    EXPECT_EQ(f.editor.state.meter_reading(METER)->level[0], 0.0f) << "the reading stays until the next frame";
    EXPECT_EQ(f.live().meter(METER)->ballistics.last, std::nullopt) << "fresh ballistics";
    f.ends.tap.merge_meter(2, 0.5f, -0.25f);
    f.editor.state.read_telemetry(16);
    // Slot 5 is beyond the engine slots, so this meter falls silent, even though slot 2 got a
    // value.
    EXPECT_EQ(f.editor.state.meter_reading(METER), (MeterReading{2, {SILENCE, SILENCE}, {SILENCE, SILENCE}}));
    EXPECT_EQ(f.live().meter(METER)->generation, generation + 1);
    // The engine peaks keep the absolute values that were merged, so −0.25 is stored as 0.25.
    EXPECT_EQ(f.live().engine_peaks[2], (std::array<float, 2>{0.5f, 0.25f}));

    f.editor.state.set_meter_source(METER, MeterSource::engine_slot(2));
    f.ends.tap.merge_meter(2, 0.5f, -0.25f);
    f.editor.state.read_telemetry(32);
    // Now on slot 2, the meter reads 0.5 and 0.25 in dB.
    EXPECT_EQ(f.editor.state.meter_reading(METER)->level, (std::array<float, 2>{gain_to_db(0.5f), gain_to_db(0.25f)}));
}

TEST(Live, WithoutATelemetryReaderNothingIsRead) {
    fixture::Editor e;
    e.state.read_telemetry(0);
    // With no reader the scope was never read, so no scope time is set, and the meter ballistics
    // stay empty.
    EXPECT_EQ(e.state.live().scope_time, std::nullopt);
    EXPECT_EQ(e.state.live().meter(METER)->ballistics.last, std::nullopt);
}

}  // namespace
