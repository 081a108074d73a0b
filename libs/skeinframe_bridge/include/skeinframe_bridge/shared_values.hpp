#pragma once
// The value block both ends of the engine bridge share: the editor's latest values, the
// host's latest values with one dirty bit per parameter, and the ring's overflow flags.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "skeinframe_bridge/words.hpp"
#include "skeinframe_model/param_index.hpp"

namespace skeinframe::native {

/// Shared by the editor end and the engine end; made once, sized for n parameters.
class Shared {
public:
    /// Both value arrays start as copies of the defaults (one per parameter).
    explicit Shared(std::span<const float> defaults);

    /// Number of parameters n.
    std::size_t count() const noexcept { return count_; }

    /// The editor's latest value of a parameter (written by the editor end only).
    float ui_value(ParamIndex index) const noexcept;
    void set_ui_value(ParamIndex index, float value) noexcept;

    /// The host's latest value of a parameter (written by the engine end only).
    float host_value(ParamIndex index) const noexcept;
    /// Stores the host value, then sets its dirty bit, so whoever finds the bit reads this value
    /// or a later one.
    void publish_host(ParamIndex index, float value) noexcept;
    /// The host values' words, for the engine end's inline stores (their only writer).
    std::span<std::atomic<std::uint32_t>> host_words() noexcept { return host_values_.range(0, count_); }
    /// Sets dirty bits of word `word` (bit i mod 64 of word i / 64 is parameter i) after their
    /// values were stored.
    void mark_dirty(std::size_t word, std::uint64_t bits) noexcept;
    /// Number of 64-bit dirty words: ceil(n / 64).
    std::size_t dirty_words() const noexcept { return dirty_count_; }
    /// Swaps dirty word `word` with 0 and answers its bits (bit i mod 64 of word i / 64 is parameter i).
    std::uint64_t take_dirty(std::size_t word) noexcept;

    /// Counts one event dropped on a full ring and raises the resync flag.
    void note_overflow() noexcept;
    /// Events dropped on a full ring so far.
    std::uint64_t overflow_count() const noexcept;
    /// Raises the reseed flag (a whole value set was loaded) after noting how many events the ring
    /// had taken by then: those are stale, the ones sent later are not.
    void raise_reseed(std::uint64_t pushed_before) noexcept;
    /// The ring position noted by the latest reseed.
    std::uint64_t reseed_mark() const noexcept;
    /// Whether the reseed flag is raised now.
    bool reseed_raised() const noexcept;
    /// Lower the flags, answering whether each was raised.
    bool take_reseed() noexcept;
    bool take_resync() noexcept;

private:
    std::size_t count_;                                    // fixed at construction
    AtomicWords ui_values_;                                // written by the editor end only
    AtomicWords host_values_;                              // written by the engine end only
    std::size_t dirty_count_;                              // fixed at construction
    std::unique_ptr<std::atomic<std::uint64_t>[]> dirty_;  // set by the engine end, taken by the editor end
    std::atomic<std::uint64_t> overflow_{0};               // counted by the editor end
    std::atomic<std::uint8_t> resync_{0};                  // raised by the editor end, lowered by the engine end
    std::atomic<std::uint8_t> reseed_{0};                  // likewise
    std::atomic<std::uint64_t> reseed_mark_{0};            // written by the editor end before reseed_
};

static_assert(std::atomic<std::uint64_t>::is_always_lock_free && std::atomic<std::uint8_t>::is_always_lock_free,
              "the bridge's flags and dirty bits must be lock-free");

}  // namespace skeinframe::native
