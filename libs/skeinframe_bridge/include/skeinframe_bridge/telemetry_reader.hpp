#pragma once
// The editor's reader of the telemetry block.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "skeinframe_bridge/telemetry_block.hpp"
#include "skeinframe_bridge/words.hpp"

namespace skeinframe {

/// The output peaks of the blocks since the last read: how many channels, and their peaks
/// (0 for channels beyond the count).
struct ChannelPeaks {
    std::uint32_t count;
    std::array<float, TelemetryBlock::MAX_CHANNELS> peaks;
};

/// Reads the scope ring, peaks, meters, engine values and frames. Editor thread only.
class TelemetryReader {
public:
    /// A reader of the block at `base`; its frame capacity is the block's, limited to what the
    /// words can hold.
    static TelemetryReader over(std::unique_ptr<ReaderWords> words, std::size_t base);

    /// Takes the newest published frame when there is one not taken yet (a sequence-lock read).
    bool poll_frame();
    /// The values of the last frame taken.
    std::span<const float> frame() const noexcept { return frame_values_; }
    /// Takes and resets the channel peaks.
    ChannelPeaks take_peaks() noexcept;
    /// The engine's 16 values.
    std::array<float, TelemetryBlock::VALUE_COUNT> engine_values() const noexcept;
    /// Takes and resets the two words of meter slot 0 to 3; zeros for a larger slot.
    std::array<float, 2> take_engine_peaks(std::size_t slot) noexcept;
    /// Copies the scope ring oldest sample first; answers whether audio arrived since the last call.
    bool scope(std::span<float, TelemetryBlock::SCOPE_LEN> out);
    /// The scope counter: samples written so far.
    std::uint32_t written() const noexcept;

    std::size_t base() const noexcept { return base_; }
    /// The scope counter last seen by `scope`.
    std::uint32_t seen() const noexcept { return seen_; }
    /// The frame capacity in words.
    std::size_t frame_capacity() const noexcept { return frame_; }
    /// "TelemetryReader { base: .., seen: .. }".
    std::string debug_text() const;

private:
    TelemetryReader(std::unique_ptr<ReaderWords> words, std::size_t base, std::size_t frame);

    std::unique_ptr<ReaderWords> words_;
    std::size_t base_;
    std::uint32_t seen_ = 0;
    std::uint32_t sequence_ = 0;
    std::size_t frame_;
    std::vector<std::uint32_t> scratch_;
    std::vector<float> frame_values_;
    std::vector<std::uint32_t> ring_;
};

}  // namespace skeinframe
