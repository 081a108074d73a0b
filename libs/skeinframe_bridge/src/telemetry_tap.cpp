#include "skeinframe_bridge/telemetry_tap.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "skeinframe_base/fatal.hpp"
#include "skeinframe_base/numeric.hpp"

namespace skeinframe {

namespace {

using B = TelemetryBlock;

/// Float bits of |v|; non-negative floats order like their bit patterns.
std::uint32_t magnitude_bits(float v) noexcept { return std::bit_cast<std::uint32_t>(std::fabs(v)); }

}  // namespace

/// The first two channels as pointers, and the shortest length among them.
template <class Channels>
void TelemetryTap::write_gathered(TelemetryTap& tap, Channels channels) noexcept {
    const float* pointers[B::MAX_CHANNELS] = {};
    const std::size_t count = std::min(channels.size(), B::MAX_CHANNELS);
    std::size_t frames = count == 0 ? 0 : channels[0].size();
    for (std::size_t c = 0; c < count; ++c) {
        pointers[c] = channels[c].data();
        frames = std::min(frames, channels[c].size());
    }
    tap.write_channels(pointers, count, frames);
}

void MeterSink::operator()(std::uint32_t slot, std::pair<float, float> pair) const noexcept {
    tap_->merge_meter(slot, pair.first, pair.second);
}

TelemetryTap::TelemetryTap(std::shared_ptr<AtomicWords> words, std::size_t base, std::size_t frame) noexcept
    : words_(std::move(words)),
      base_(base),
      counter_(words_->load(base + B::SCOPE_COUNTER)),
      frame_(frame),
      sequence_(words_->load(base + B::FRAME_SEQ)) {}

TelemetryTap TelemetryTap::over(std::shared_ptr<AtomicWords> words, std::size_t base) {
    if (!words || words->len() < B::FRAMES || base > words->len() - B::FRAMES)
        fatal("the telemetry words are too short for a block");
    const std::size_t frame = words->load(base + B::FRAME_CAP);
    if (frame > B::MAX_FRAME || words->len() - base < B::words(frame))
        fatal("the telemetry words are too short for the block's frames");
    return TelemetryTap(std::move(words), base, frame);
}

void TelemetryTap::write_block(std::span<const std::span<const float>> channels) noexcept {
    write_gathered(*this, channels);
}

void TelemetryTap::write_block(std::span<const std::span<float>> channels) noexcept {
    write_gathered(*this, channels);
}

void TelemetryTap::write_channels(const float* const* channels, std::size_t count, std::size_t frames) noexcept {
    if (count == 0) return;
    AtomicWords& w = *words_;
    const float scale = 1.0f / static_cast<float>(count);
    // Samples older than the ring's length would be overwritten within this block: skip them.
    const std::size_t skip = frames > B::SCOPE_LEN ? frames - B::SCOPE_LEN : 0;
    std::uint32_t position = counter_ + static_cast<std::uint32_t>(skip);
    for (std::size_t i = skip; i < frames; ++i, ++position) {
        float sum = -0.0f;
        for (std::size_t c = 0; c < count; ++c) sum += channels[c][i];
        w.store(base_ + B::SCOPE + (position % B::SCOPE_LEN), std::bit_cast<std::uint32_t>(sum * scale));
    }
    counter_ += static_cast<std::uint32_t>(frames);
    w.store(base_ + B::SCOPE_COUNTER, counter_);
    if (frames > 0) {
        for (std::size_t c = 0; c < count; ++c) {
            float peak = 0.0f;
            for (std::size_t i = 0; i < frames; ++i) peak = num::max_nan(peak, std::fabs(channels[c][i]));
            w.fetch_max(base_ + B::PEAKS + c, std::bit_cast<std::uint32_t>(peak));
        }
    }
    w.store(base_ + B::CHANNELS, static_cast<std::uint32_t>(count));
}

void TelemetryTap::merge_meter(std::uint32_t slot, float a, float b) noexcept {
    if (slot >= B::METER_SLOTS) return;
    AtomicWords& w = *words_;
    const std::size_t first = base_ + B::METERS + 2 * std::size_t{slot};
    // A NaN would pin the meter above every level until the next read: it is passed over.
    if (!std::isnan(a)) w.fetch_max(first, magnitude_bits(a));
    if (!std::isnan(b)) w.fetch_max(first + 1, magnitude_bits(b));
}

void TelemetryTap::set_values(std::span<const float, B::VALUE_COUNT> values) noexcept {
    for (std::size_t i = 0; i < B::VALUE_COUNT; ++i)
        words_->store(base_ + B::VALUES + i, std::bit_cast<std::uint32_t>(values[i]));
}

void TelemetryTap::publish_frame(std::span<const float> data) noexcept {
    // Readers take buffer (sequence mod 2), so the next frame goes into the other buffer; after
    // the sequence wraps it skips 0 (never published) and 1 (the buffer just published).
    std::uint32_t next = sequence_ + 1;
    if (next == 0) next = 2;
    const std::size_t length = std::min(data.size(), frame_);
    const std::size_t start = base_ + B::frame_buffer(frame_, next % 2);
    AtomicWords& w = *words_;
    w.store(start, static_cast<std::uint32_t>(length));
    for (std::size_t i = 0; i < length; ++i) w.store(start + 1 + i, std::bit_cast<std::uint32_t>(data[i]));
    w.store(base_ + B::FRAME_SEQ, next);
    sequence_ = next;
}

}  // namespace skeinframe
