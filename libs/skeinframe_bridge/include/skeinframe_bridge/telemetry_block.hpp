#pragma once
// The telemetry block: what the editor shows about the running audio, as 32-bit atomic words
// written by the audio thread (`TelemetryTap`) and read by the editor (`TelemetryReader`).
// Word numbers are relative to the block's base word.

#include <cstddef>
#include <cstdint>

namespace skeinframe {

class TelemetryTap;
class TelemetryReader;

/// Word layout of the telemetry block; a block with a frame of F words has `words(F)` words.
struct TelemetryBlock {
    /// Samples written to the scope ring so far, wrapping at 2^32.
    static constexpr std::size_t SCOPE_COUNTER = 0;
    /// Channel count of the last block (at most `MAX_CHANNELS`).
    static constexpr std::size_t CHANNELS = 1;
    /// Per-channel peaks: float bits of the largest magnitude since the last read.
    static constexpr std::size_t PEAKS = 2;
    static constexpr std::size_t MAX_CHANNELS = 2;
    /// Engine meters: two words per slot, float bits of the largest magnitude since the last read.
    static constexpr std::size_t METERS = 4;
    static constexpr std::size_t METER_SLOTS = 4;
    /// Engine values, 16 floats.
    static constexpr std::size_t VALUES = 12;
    static constexpr std::size_t VALUE_COUNT = 16;
    /// The scope ring of the recent output (mean of the channels).
    static constexpr std::size_t SCOPE = 28;
    static constexpr std::size_t SCOPE_LEN = 4096;
    /// Frame sequence number: 0 while no frame was ever published.
    static constexpr std::size_t FRAME_SEQ = 4124;
    /// Frame capacity F in words.
    static constexpr std::size_t FRAME_CAP = 4125;
    /// Two frame buffers of F + 1 words each: a length word, then up to F data words.
    static constexpr std::size_t FRAMES = 4126;
    /// The largest frame a block can carry.
    static constexpr std::size_t MAX_FRAME = 65536;

    /// Words of a block whose frames hold `frame` words.
    static constexpr std::size_t words(std::size_t frame) noexcept { return 2 * frame + 4128; }
    /// First word of frame buffer 0 or 1.
    static constexpr std::size_t frame_buffer(std::size_t frame, std::size_t buffer) noexcept {
        return FRAMES + buffer * (frame + 1);
    }
};

static_assert(TelemetryBlock::PEAKS + TelemetryBlock::MAX_CHANNELS == TelemetryBlock::METERS);
static_assert(TelemetryBlock::METERS + 2 * TelemetryBlock::METER_SLOTS == TelemetryBlock::VALUES);
static_assert(TelemetryBlock::VALUES + TelemetryBlock::VALUE_COUNT == TelemetryBlock::SCOPE);
static_assert(TelemetryBlock::SCOPE + TelemetryBlock::SCOPE_LEN == TelemetryBlock::FRAME_SEQ);
static_assert(TelemetryBlock::FRAME_SEQ + 1 == TelemetryBlock::FRAME_CAP);
static_assert(TelemetryBlock::FRAME_CAP + 1 == TelemetryBlock::FRAMES);
static_assert(TelemetryBlock::frame_buffer(0, 2) == TelemetryBlock::words(0));
static_assert(TelemetryBlock::frame_buffer(7, 2) == TelemetryBlock::words(7));
static_assert((TelemetryBlock::SCOPE_LEN & (TelemetryBlock::SCOPE_LEN - 1)) == 0);

}  // namespace skeinframe
