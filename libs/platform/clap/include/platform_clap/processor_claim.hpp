#pragma once
// Who uses an instance's processor right now: an audio-thread call (process, the processing
// switches, reset, the active flush), or the main thread taking the processor down (deactivate,
// destroy). The host must never let the two overlap; the claim makes an overlap a refused call
// instead of a race. Neither side ever waits: a call that finds the claim taken is refused.

#include <atomic>

namespace skeinframe::clap {

/// One atomic flag; taking it is one exchange, releasing it one store, on any thread.
class ProcessorClaim {
public:
    /// Takes the claim when it is free; false when a call of the other thread holds it.
    bool try_take() noexcept { return !taken_.exchange(true, std::memory_order_acquire); }
    void release() noexcept { taken_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> taken_{false};
};

static_assert(std::atomic<bool>::is_always_lock_free);

/// The claim held for a scope, when it was free.
class ClaimScope {
public:
    explicit ClaimScope(ProcessorClaim& claim) noexcept : claim_(claim.try_take() ? &claim : nullptr) {}
    ~ClaimScope() {
        if (claim_) claim_->release();
    }
    ClaimScope(const ClaimScope&) = delete;
    ClaimScope& operator=(const ClaimScope&) = delete;

    /// Whether the scope holds the claim.
    explicit operator bool() const noexcept { return claim_ != nullptr; }

private:
    ProcessorClaim* claim_;
};

}  // namespace skeinframe::clap
