#include "skeinframe_bridge/telemetry_tap.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "skeinframe_base/fatal.hpp"

namespace skeinframe {

namespace {

using B = TelemetryBlock;
using Word = std::atomic<std::uint32_t>;

void put(Word& w, std::uint32_t value) noexcept { w.store(value, word_order::STORE); }

// Stores n floats' bits into consecutive words.
void store_words(Word* to, const float* from, std::size_t n) noexcept {
#pragma GCC unroll 8
    for (std::size_t k = 0; k < n; ++k) put(to[k], std::bit_cast<std::uint32_t>(from[k]));
}

/// Float bits of |v|; non-negative floats order like their bit patterns.
std::uint32_t magnitude_bits(float v) noexcept { return std::bit_cast<std::uint32_t>(std::fabs(v)); }

// Eight lanes: ymm registers where the processor has AVX2 (scan_avx2 below), two xmm registers
// each where it has not.
typedef float Lanes __attribute__((vector_size(32)));
typedef std::int32_t Mask __attribute__((vector_size(32)));
constexpr std::size_t L = sizeof(Lanes) / sizeof(float);

// The larger of a magnitude and a running peak; a NaN compares false and leaves the peak.
inline float larger(float magnitude, float peak) noexcept { return magnitude > peak ? magnitude : peak; }

// Frames of the scope whose means are made in one go before their words are stored.
constexpr std::size_t SCOPE_CHUNK = 64;

// One pass over a block's frames: the largest magnitude of each of its (one or two) channels,
// NaNs passed over and 0 when there is none, into `peaks`; and the means (the sum from -0, times
// `scale`) of the frames from `skip` on, one word store each into the ring from `position` on.
[[gnu::always_inline]] inline void scan_lanes(const float* const* channels, std::size_t count, std::size_t frames,
                                              std::size_t skip, float scale, Word* ring, std::uint32_t position,
                                              float* peaks) noexcept {
    constexpr Mask ABS = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff,
                          0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    const float* const a = channels[0];
    const float* const b = count == 2 ? channels[1] : channels[0];
    // The lanes are handled in place, never passed to a function: without AVX a function taking
    // them would have another calling convention than with it.
    Lanes peak_a{}, peak_b{}, va, vb;
    std::size_t i = 0;
    // Frames older than the ring's length count for the peaks only.
    for (; i + L <= skip; i += L) {
        std::memcpy(&va, a + i, sizeof va);
        std::memcpy(&vb, b + i, sizeof vb);
        va = (Lanes)((Mask)va & ABS);
        vb = (Lanes)((Mask)vb & ABS);
        peak_a = va > peak_a ? va : peak_a;  // a NaN compares false and leaves the peak
        peak_b = vb > peak_b ? vb : peak_b;
    }
    float tail_a = 0.0f, tail_b = 0.0f;
    for (; i < skip; ++i) {
        tail_a = larger(std::fabs(a[i]), tail_a);
        tail_b = larger(std::fabs(b[i]), tail_b);
    }
    while (i < frames) {
        const std::size_t n = std::min(SCOPE_CHUNK, frames - i);
        float mean[SCOPE_CHUNK];
        std::size_t k = 0;
        for (; k + L <= n; k += L) {
            std::memcpy(&va, a + i + k, sizeof va);
            std::memcpy(&vb, b + i + k, sizeof vb);
            Lanes m = count == 2 ? ((-0.0f + va) + vb) * scale : (-0.0f + va) * scale;
            std::memcpy(mean + k, &m, sizeof m);
            va = (Lanes)((Mask)va & ABS);
            vb = (Lanes)((Mask)vb & ABS);
            peak_a = va > peak_a ? va : peak_a;
            peak_b = vb > peak_b ? vb : peak_b;
        }
        for (; k < n; ++k) {
            const float sa = a[i + k], sb = b[i + k];
            tail_a = larger(std::fabs(sa), tail_a);
            tail_b = larger(std::fabs(sb), tail_b);
            mean[k] = (count == 2 ? (-0.0f + sa) + sb : -0.0f + sa) * scale;
        }
        const std::size_t at = position % B::SCOPE_LEN;
        const std::size_t run = std::min(n, B::SCOPE_LEN - at);  // up to the ring's end, then from its start
        store_words(ring + at, mean, run);
        store_words(ring, mean + run, n - run);
        position += static_cast<std::uint32_t>(n);
        i += n;
    }
    for (std::size_t k = 0; k < L; ++k) {
        tail_a = larger(peak_a[k], tail_a);
        tail_b = larger(peak_b[k], tail_b);
    }
    peaks[0] = tail_a;
    peaks[1] = tail_b;
}

// The same compiled for AVX2, chosen by a flag read once (an ifunc would run before a
// sanitizer's runtime is up).
[[gnu::target("avx2")]] void scan_avx2(const float* const* channels, std::size_t count, std::size_t frames,
                                       std::size_t skip, float scale, Word* ring, std::uint32_t position,
                                       float* peaks) noexcept {
    scan_lanes(channels, count, frames, skip, scale, ring, position, peaks);
}

const bool AVX2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

void scan(const float* const* channels, std::size_t count, std::size_t frames, std::size_t skip, float scale,
          Word* ring, std::uint32_t position, float* peaks) noexcept {
    if (AVX2) {
        scan_avx2(channels, count, frames, skip, scale, ring, position, peaks);
    } else {
        scan_lanes(channels, count, frames, skip, scale, ring, position, peaks);
    }
}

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
      block_(words_->range(base, B::words(frame))),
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

void TelemetryTap::write_block(std::span<const std::span<float>> channels) noexcept { write_gathered(*this, channels); }

void TelemetryTap::write_channels(const float* const* channels, std::size_t count, std::size_t frames) noexcept {
    if (count == 0) return;
    // Samples older than the ring's length would be overwritten within this block: skip them.
    const std::size_t skip = frames > B::SCOPE_LEN ? frames - B::SCOPE_LEN : 0;
    float peaks[2];
    scan(channels, count, frames, skip, 1.0f / static_cast<float>(count), block_.data() + B::SCOPE,
         counter_ + static_cast<std::uint32_t>(skip), peaks);
    counter_ += static_cast<std::uint32_t>(frames);
    put(block_[B::SCOPE_COUNTER], counter_);
    if (frames > 0) {
        for (std::size_t c = 0; c < count; ++c)
            raise_word(block_[B::PEAKS + c], std::bit_cast<std::uint32_t>(peaks[c]));
    }
    put(block_[B::CHANNELS], static_cast<std::uint32_t>(count));
}

void TelemetryTap::merge_meter(std::uint32_t slot, float a, float b) noexcept {
    if (slot >= B::METER_SLOTS) return;
    const std::size_t first = B::METERS + 2 * std::size_t{slot};
    // A NaN would pin the meter above every level until the next read: it is passed over.
    if (!std::isnan(a)) raise_word(block_[first], magnitude_bits(a));
    if (!std::isnan(b)) raise_word(block_[first + 1], magnitude_bits(b));
}

void TelemetryTap::set_values(std::span<const float, B::VALUE_COUNT> values) noexcept {
    for (std::size_t i = 0; i < B::VALUE_COUNT; ++i)
        put(block_[B::VALUES + i], std::bit_cast<std::uint32_t>(values[i]));
}

void TelemetryTap::publish_frame(std::span<const float> data) noexcept {
    // Readers take buffer (sequence mod 2), so the next frame goes into the other buffer; after
    // the sequence wraps it skips 0 (never published) and 1 (the buffer just published).
    std::uint32_t next = sequence_ + 1;
    if (next == 0) next = 2;
    const std::size_t length = std::min(data.size(), frame_);
    const std::size_t start = B::frame_buffer(frame_, next % 2);
    put(block_[start], static_cast<std::uint32_t>(length));
    for (std::size_t i = 0; i < length; ++i) put(block_[start + 1 + i], std::bit_cast<std::uint32_t>(data[i]));
    put(block_[B::FRAME_SEQ], next);
    sequence_ = next;
}

}  // namespace skeinframe
