/*
 * Holds the parameter values shared by the UI and engine sides as float bits in atomic word
 * stores. One table is written by the UI and one is published into by the host side. A bitset of
 * 64-bit dirty words marks the host values changed since the UI last polled. Counters and one-shot
 * flags carry overflow and reseed requests across, and take_reseed and take_resync clear a raised
 * flag for the one caller whose exchange sees it.
 */
#include "skeinframe_bridge/shared_values.hpp"

#include <bit>

#include "skeinframe_base/fatal.hpp"

namespace skeinframe::native {

Shared::Shared(std::span<const float> defaults)
    : count_(defaults.size()),
      ui_values_(defaults.size()),
      host_values_(defaults.size()),
      dirty_count_((defaults.size() + 63) / 64),
      dirty_(std::make_unique<std::atomic<std::uint64_t>[]>(dirty_count_)) {
    for (std::size_t i = 0; i < count_; ++i) {
        // Both tables start with the defaults' bits and the dirty words start at 0, so no host
        // value is reported until one is published.
        const auto bits = std::bit_cast<std::uint32_t>(defaults[i]);
        ui_values_.store(i, bits);
        host_values_.store(i, bits);
    }
    for (std::size_t w = 0; w < dirty_count_; ++w) dirty_[w].store(0, std::memory_order_relaxed);
}

float Shared::ui_value(ParamIndex index) const noexcept {
    return std::bit_cast<float>(ui_values_.load(index_of(index)));
}

void Shared::set_ui_value(ParamIndex index, float value) noexcept {
    ui_values_.store(index_of(index), std::bit_cast<std::uint32_t>(value));
}

float Shared::host_value(ParamIndex index) const noexcept {
    return std::bit_cast<float>(host_values_.load(index_of(index)));
}

void Shared::publish_host(ParamIndex index, float value) noexcept {
    const std::size_t i = index_of(index);
    host_values_.store(i, std::bit_cast<std::uint32_t>(value));
    // The value is stored before its bit is set, so a taker that sees the bit reads the new value.
    // Parameter i sets bit i % 64 of word i / 64; for example, parameter 70 sets bit 6 of word 1.
    mark_dirty(i / 64, std::uint64_t{1} << (i % 64));
}

void Shared::mark_dirty(std::size_t word, std::uint64_t bits) noexcept {
    if (word >= dirty_count_) fatal("dirty word outside the parameter count");
    dirty_[word].fetch_or(bits, std::memory_order_acq_rel);
}

std::uint64_t Shared::take_dirty(std::size_t word) noexcept {
    if (word >= dirty_count_) fatal("dirty word outside the parameter count");
    // Exchanging with 0 hands each set bit to one taker; a publish after the exchange sets the bit
    // again for the next take.
    return dirty_[word].exchange(0, std::memory_order_acq_rel);
}

void Shared::note_overflow() noexcept {
    overflow_.fetch_add(1, std::memory_order_acq_rel);
    // Every overflow also raises the resync flag; several overflows before a take leave one
    // pending resync.
    resync_.exchange(1, std::memory_order_acq_rel);
}

std::uint64_t Shared::overflow_count() const noexcept { return overflow_.load(std::memory_order_acquire); }

void Shared::raise_reseed(std::uint64_t pushed_before) noexcept {
    // The mark is stored before the flag is raised, so a taker that sees the flag reads this mark.
    reseed_mark_.store(pushed_before, std::memory_order_release);
    reseed_.exchange(1, std::memory_order_acq_rel);
}

std::uint64_t Shared::reseed_mark() const noexcept { return reseed_mark_.load(std::memory_order_acquire); }

bool Shared::reseed_raised() const noexcept { return reseed_.load(std::memory_order_acquire) != 0; }

// A plain load first: the flags are raised rarely, and every block asks.
bool Shared::take_reseed() noexcept {
    return reseed_.load(std::memory_order_acquire) != 0 && reseed_.exchange(0, std::memory_order_acq_rel) != 0;
}

bool Shared::take_resync() noexcept {
    return resync_.load(std::memory_order_acquire) != 0 && resync_.exchange(0, std::memory_order_acq_rel) != 0;
}

}  // namespace skeinframe::native
