/*
 * Provides stores of 32-bit atomic words. AtomicWords owns an array with bounds-checked access,
 * where any index past the end is fatal. SharedArrayWords wraps a shared AtomicWords so several
 * owners use the same array. Loads, stores and read-modify-writes use the word_order memory
 * orders, and the read-modify-writes return the old value.
 */
#include "skeinframe_bridge/words.hpp"

#include <charconv>
#include <string>

#include "skeinframe_base/fatal.hpp"

namespace skeinframe {

namespace {

// Formats the bad index and the store's length into the fatal message.
[[noreturn]] void out_of_range(std::size_t index, std::size_t len) noexcept {
    char a[24];
    char b[24];
    const auto ea = std::to_chars(a, a + sizeof a, index).ptr;
    const auto eb = std::to_chars(b, b + sizeof b, len).ptr;
    std::string message = "word ";
    message.append(a, ea).append(" is outside a store of ").append(b, eb).append(" words");
    fatal(message);
}

}  // namespace

// The general range load goes word by word through load.
void SharedWords::load_range(std::size_t first, std::span<std::uint32_t> out) const noexcept {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = load(first + i);
}

AtomicWords::AtomicWords(std::size_t len) : words_(std::make_unique<std::atomic<std::uint32_t>[]>(len)), len_(len) {
    // Every word is set to 0 before the array can be shared.
    for (std::size_t i = 0; i < len_; ++i) words_[i].store(0, std::memory_order_relaxed);
}

std::atomic<std::uint32_t>& AtomicWords::at(std::size_t index) const noexcept {
    if (index >= len_) out_of_range(index, len_);
    return words_[index];
}

std::uint32_t AtomicWords::load(std::size_t index) const noexcept { return at(index).load(word_order::LOAD); }

void AtomicWords::store(std::size_t index, std::uint32_t value) noexcept { at(index).store(value, word_order::STORE); }

std::uint32_t AtomicWords::swap(std::size_t index, std::uint32_t value) noexcept {
    return at(index).exchange(value, word_order::RMW);
}

std::uint32_t AtomicWords::fetch_or(std::size_t index, std::uint32_t bits) noexcept {
    return at(index).fetch_or(bits, word_order::RMW);
}

std::uint32_t AtomicWords::fetch_add(std::size_t index, std::uint32_t amount) noexcept {
    return at(index).fetch_add(amount, word_order::RMW);
}

// seen comes back as expected when the swap happened, and as the current value when it did not.
Exchanged AtomicWords::compare_exchange(std::size_t index, std::uint32_t expected, std::uint32_t desired) noexcept {
    std::uint32_t seen = expected;
    const bool replaced = at(index).compare_exchange_strong(seen, desired, word_order::RMW, word_order::LOAD);
    return {seen, replaced};
}

std::uint32_t AtomicWords::fetch_max(std::size_t index, std::uint32_t value) noexcept {
    return raise_word(at(index), value);
}

void AtomicWords::load_range(std::size_t first, std::span<std::uint32_t> out) const noexcept {
    if (out.empty()) return;
    // The test is written as size > len - first so that first + size cannot overflow; the index
    // reported is the last one requested.
    if (first >= len_ || out.size() > len_ - first) out_of_range(first + out.size() - 1, len_);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = words_[first + i].load(word_order::LOAD);
}

std::span<std::atomic<std::uint32_t>> AtomicWords::range(std::size_t first, std::size_t count) const noexcept {
    // An empty range returns before any check, so any first is accepted when count is 0.
    if (count == 0) return {};
    if (first >= len_ || count > len_ - first) out_of_range(first + count - 1, len_);
    return {words_.get() + first, count};
}

SharedArrayWords::SharedArrayWords(std::shared_ptr<AtomicWords> words) noexcept : words_(std::move(words)) {
    // A null array is fatal here, so later accesses need no null check.
    if (!words_) fatal("shared words need an array");
}

}  // namespace skeinframe
