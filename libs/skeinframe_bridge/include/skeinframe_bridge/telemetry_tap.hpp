#pragma once
// The audio thread's writer of the telemetry block.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "skeinframe_bridge/telemetry_block.hpp"
#include "skeinframe_bridge/words.hpp"

namespace skeinframe {

class TelemetryTap;

/// What an engine's `meters` reports to: called once per meter with (slot, (a, b)).
class MeterSink {
public:
    explicit MeterSink(TelemetryTap& tap) noexcept : tap_(&tap) {}
    void operator()(std::uint32_t slot, std::pair<float, float> pair) const noexcept;

private:
    TelemetryTap* tap_;
};

/// Writes the scope ring, channel peaks, engine meters, values and frames after each block.
/// Audio thread only; allocates nothing and never waits.
class TelemetryTap {
public:
    /// A tap over the block at `base` of `words`; its scope counter and frame sequence start from
    /// the block's own words. A block that does not fit the words stops the program.
    static TelemetryTap over(std::shared_ptr<AtomicWords> words, std::size_t base);

    /// Writes one processed block: scope ring, counter, channel count and channel peaks
    /// (the first two channels; frames = the shortest of them).
    void write_block(std::span<const std::span<const float>> channels) noexcept;
    void write_block(std::span<const std::span<float>> channels) noexcept;
    /// The same, then lets the engine report its meters through a `MeterSink`.
    template <class Channels, class Engine>
    void write_block(const Channels& channels, Engine& engine) noexcept {
        write_block(std::span(channels));
        engine.meters(MeterSink{*this});
    }

    /// Raises meter `slot` (0 to 3) to |a| and |b|; larger slots and NaN magnitudes are ignored.
    void merge_meter(std::uint32_t slot, float a, float b) noexcept;
    /// Stores the engine's 16 values.
    void set_values(std::span<const float, TelemetryBlock::VALUE_COUNT> values) noexcept;
    /// Publishes a frame (cut to the block's frame capacity) into the buffer readers are not on.
    void publish_frame(std::span<const float> data) noexcept;

    /// The running scope counter.
    std::uint32_t counter() const noexcept { return counter_; }
    /// The block's frame capacity in words.
    std::size_t frame_capacity() const noexcept { return frame_; }

private:
    TelemetryTap(std::shared_ptr<AtomicWords> words, std::size_t base, std::size_t frame) noexcept;
    template <class Channels>
    static void write_gathered(TelemetryTap& tap, Channels channels) noexcept;
    void write_channels(const float* const* channels, std::size_t count, std::size_t frames) noexcept;

    std::shared_ptr<AtomicWords> words_;
    std::span<std::atomic<std::uint32_t>> block_;  // the block's words inside words_, written inline
    std::uint32_t counter_;
    std::size_t frame_;
    std::uint32_t sequence_;
};

}  // namespace skeinframe
