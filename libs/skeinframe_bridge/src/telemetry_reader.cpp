/*
 * Reads a telemetry block from the UI side. Published frames come through a sequence lock, channel
 * and meter peaks are reset to 0 as they are taken, a fixed array of engine values is copied, and
 * the scope ring is unrolled oldest first. The reader keeps the last frame sequence and scope
 * counter it saw, so poll_frame and scope can report whether anything is new. Buffers sized at
 * construction hold the raw words between reads.
 */
#include "skeinframe_bridge/telemetry_reader.hpp"

#include <algorithm>
#include <bit>
#include <charconv>

#include "skeinframe_base/fatal.hpp"

namespace skeinframe {

namespace {

using B = TelemetryBlock;

/// Sequence-lock attempts before `poll_frame` gives up on a writer that keeps publishing.
constexpr int kFrameTries = 4;

float as_float(std::uint32_t bits) noexcept { return std::bit_cast<float>(bits); }

void append_number(std::string& out, std::size_t value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

}  // namespace

// scratch_ holds a frame's raw words and ring_ the scope's; frame_values_ is reserved to the
// frame, so poll_frame's push_backs stay within that capacity.
TelemetryReader::TelemetryReader(std::unique_ptr<ReaderWords> words, std::size_t base, std::size_t frame)
    : words_(std::move(words)), base_(base), frame_(frame), scratch_(frame, 0), ring_(B::SCOPE_LEN, 0) {
    frame_values_.reserve(frame);
}

TelemetryReader TelemetryReader::over(std::unique_ptr<ReaderWords> words, std::size_t base) {
    if (!words) fatal("a telemetry reader needs words");
    const std::uint32_t capacity = words->load(base + B::FRAME_CAP);
    // What the words beyond the fixed part can hold: two buffers of F + 1 words.
    const auto room =
        (static_cast<long long>(words->len()) - static_cast<long long>(base) - static_cast<long long>(B::FRAMES)) / 2 -
        1;
    // The claimed capacity counts only as far as the words reach, and never below 0. For example,
    // 40 words past FRAMES give a room of 40 / 2 - 1 = 19, so a claimed 32 reads as 19.
    const auto frame = std::max(0LL, std::min(static_cast<long long>(capacity), room));
    return TelemetryReader(std::move(words), base, static_cast<std::size_t>(frame));
}

// A sequence of 0 means nothing was published, and one equal to the last taken means nothing is
// new. After copying, the sequence is read again; if it moved, the copy may mix two frames. The
// new sequence is then tried, up to kFrameTries times, before the poll gives up.
bool TelemetryReader::poll_frame() {
    std::uint32_t sequence = words_->load(base_ + B::FRAME_SEQ);
    for (int attempt = 0; attempt < kFrameTries; ++attempt) {
        if (sequence == 0 || sequence == sequence_) return false;
        const std::size_t start = base_ + B::frame_buffer(frame_, sequence % 2);
        // The stored length is clamped to this reader's frame, so a larger length word cannot run
        // past scratch_.
        const std::size_t length = std::min<std::size_t>(words_->load(start), frame_);
        words_->load_range(start + 1, std::span(scratch_).first(length));
        const std::uint32_t again = words_->load(base_ + B::FRAME_SEQ);
        if (again == sequence) {
            frame_values_.clear();
            for (std::size_t i = 0; i < length; ++i) frame_values_.push_back(as_float(scratch_[i]));
            // Only a consistent copy replaces frame_values_ and the sequence; a failed poll leaves
            // the previous frame in place.
            sequence_ = sequence;
            return true;
        }
        sequence = again;
    }
    return false;
}

// The channel count is clamped to MAX_CHANNELS. Each peak is swapped with 0, so the next take
// holds only peaks raised since this one.
ChannelPeaks TelemetryReader::take_peaks() noexcept {
    ChannelPeaks out{};
    out.count = std::min<std::uint32_t>(words_->load(base_ + B::CHANNELS), B::MAX_CHANNELS);
    for (std::uint32_t c = 0; c < out.count; ++c) out.peaks[c] = as_float(words_->swap(base_ + B::PEAKS + c, 0));
    return out;
}

std::array<float, B::VALUE_COUNT> TelemetryReader::engine_values() const noexcept {
    std::array<std::uint32_t, B::VALUE_COUNT> bits{};
    words_->load_range(base_ + B::VALUES, bits);
    std::array<float, B::VALUE_COUNT> out{};
    for (std::size_t i = 0; i < B::VALUE_COUNT; ++i) out[i] = as_float(bits[i]);
    return out;
}

std::array<float, 2> TelemetryReader::take_engine_peaks(std::size_t slot) noexcept {
    // A slot out of range yields zeros and leaves the block untouched.
    if (slot >= B::METER_SLOTS) return {0.0f, 0.0f};
    const std::size_t first = base_ + B::METERS + 2 * slot;
    return {as_float(words_->swap(first, 0)), as_float(words_->swap(first + 1, 0))};
}

bool TelemetryReader::scope(std::span<float, B::SCOPE_LEN> out) {
    const std::uint32_t counter = words_->load(base_ + B::SCOPE_COUNTER);
    words_->load_range(base_ + B::SCOPE, ring_);
    // The counter is the total of frames written, and the ring holds position p at p mod
    // SCOPE_LEN, so slot counter mod SCOPE_LEN holds the oldest sample and out runs from oldest to
    // newest.
    for (std::size_t k = 0; k < B::SCOPE_LEN; ++k) out[k] = as_float(ring_[(counter + k) % B::SCOPE_LEN]);
    // Reports whether the counter moved since the previous call, then records it.
    const bool moved = counter != seen_;
    seen_ = counter;
    return moved;
}

std::uint32_t TelemetryReader::written() const noexcept { return words_->load(base_ + B::SCOPE_COUNTER); }

std::string TelemetryReader::debug_text() const {
    std::string out = "TelemetryReader { base: ";
    append_number(out, base_);
    out += ", seen: ";
    append_number(out, seen_);
    out += " }";
    return out;
}

}  // namespace skeinframe
