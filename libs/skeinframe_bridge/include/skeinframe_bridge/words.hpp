#pragma once
// Stores of 32-bit atomic words shared between the audio thread and the editor. Floats travel
// as their bit patterns (std::bit_cast); every operation is one atomic access on one word.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace skeinframe {

/// The memory orders of every word operation: stores publish with release and loads read with
/// acquire, so a reader that sees one word of a writer also sees every word that writer stored
/// before it (the frame protocol relies on it). Writers that touch words directly use them too.
namespace word_order {
inline constexpr auto LOAD = std::memory_order_acquire;
inline constexpr auto STORE = std::memory_order_release;
inline constexpr auto RMW = std::memory_order_acq_rel;
}  // namespace word_order

/// Keeps the unsigned maximum of the word and `value` (no write when the word is already as
/// large); answers the previous value.
inline std::uint32_t raise_word(std::atomic<std::uint32_t>& word, std::uint32_t value) noexcept {
    std::uint32_t seen = word.load(word_order::LOAD);
    while (seen < value && !word.compare_exchange_weak(seen, value, word_order::RMW, word_order::LOAD)) {}
    return seen;
}

/// The answer of `compare_exchange`: the word's previous value and whether it was replaced.
struct Exchanged {
    std::uint32_t previous;
    bool replaced;
    friend constexpr bool operator==(const Exchanged&, const Exchanged&) = default;
};

/// A store of 32-bit atomic words. An index at or beyond `len` stops the program.
class SharedWords {
public:
    virtual ~SharedWords() = default;
    virtual std::size_t len() const noexcept = 0;
    virtual std::uint32_t load(std::size_t index) const noexcept = 0;
    virtual void store(std::size_t index, std::uint32_t value) noexcept = 0;
    /// Replaces the word's value and answers the previous one.
    virtual std::uint32_t swap(std::size_t index, std::uint32_t value) noexcept = 0;
    /// Sets the given bits and answers the previous value.
    virtual std::uint32_t fetch_or(std::size_t index, std::uint32_t bits) noexcept = 0;
    /// Adds (wrapping) and answers the previous value.
    virtual std::uint32_t fetch_add(std::size_t index, std::uint32_t amount) noexcept = 0;
    /// Replaces the word with `desired` when it equals `expected`.
    virtual Exchanged compare_exchange(std::size_t index, std::uint32_t expected, std::uint32_t desired) noexcept = 0;
    /// Whether the store has no words.
    bool is_empty() const noexcept { return len() == 0; }
    /// Keeps the unsigned maximum of the word and `value`; answers the previous value.
    virtual std::uint32_t fetch_max(std::size_t index, std::uint32_t value) noexcept = 0;
    /// Fills `out` with consecutive words from `first` on (one `load` per word unless overridden).
    virtual void load_range(std::size_t first, std::span<std::uint32_t> out) const noexcept;
};

/// A plain, fixed-size array of atomic words, all zero at first.
class AtomicWords final : public SharedWords {
public:
    explicit AtomicWords(std::size_t len);

    std::size_t len() const noexcept override { return len_; }
    std::uint32_t load(std::size_t index) const noexcept override;
    void store(std::size_t index, std::uint32_t value) noexcept override;
    std::uint32_t swap(std::size_t index, std::uint32_t value) noexcept override;
    std::uint32_t fetch_or(std::size_t index, std::uint32_t bits) noexcept override;
    std::uint32_t fetch_add(std::size_t index, std::uint32_t amount) noexcept override;
    Exchanged compare_exchange(std::size_t index, std::uint32_t expected, std::uint32_t desired) noexcept override;
    std::uint32_t fetch_max(std::size_t index, std::uint32_t value) noexcept override;
    void load_range(std::size_t first, std::span<std::uint32_t> out) const noexcept override;

    /// The `count` words from `first` on, for a writer that touches them directly (inline, in
    /// the same memory orders as the operations above); a range outside the store stops the program.
    std::span<std::atomic<std::uint32_t>> range(std::size_t first, std::size_t count) const noexcept;

private:
    std::atomic<std::uint32_t>& at(std::size_t index) const noexcept;

    std::unique_ptr<std::atomic<std::uint32_t>[]> words_;
    std::size_t len_;
};

/// A reference-counted handle to one `AtomicWords`; copies share the same words.
class SharedArrayWords final : public SharedWords {
public:
    explicit SharedArrayWords(std::shared_ptr<AtomicWords> words) noexcept;

    const std::shared_ptr<AtomicWords>& array() const noexcept { return words_; }

    std::size_t len() const noexcept override { return words_->len(); }
    std::uint32_t load(std::size_t index) const noexcept override { return words_->load(index); }
    void store(std::size_t index, std::uint32_t value) noexcept override { words_->store(index, value); }
    std::uint32_t swap(std::size_t index, std::uint32_t value) noexcept override { return words_->swap(index, value); }
    std::uint32_t fetch_or(std::size_t index, std::uint32_t bits) noexcept override {
        return words_->fetch_or(index, bits);
    }
    std::uint32_t fetch_add(std::size_t index, std::uint32_t amount) noexcept override {
        return words_->fetch_add(index, amount);
    }
    Exchanged compare_exchange(std::size_t index, std::uint32_t expected, std::uint32_t desired) noexcept override {
        return words_->compare_exchange(index, expected, desired);
    }
    std::uint32_t fetch_max(std::size_t index, std::uint32_t value) noexcept override {
        return words_->fetch_max(index, value);
    }
    void load_range(std::size_t first, std::span<std::uint32_t> out) const noexcept override {
        words_->load_range(first, out);
    }

private:
    std::shared_ptr<AtomicWords> words_;
};

/// The word store as the telemetry reader holds it.
using ReaderWords = SharedWords;

static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "telemetry words must be lock-free");

}  // namespace skeinframe
