#pragma once
// The one value the main thread reads from the audio side: whether the instance is processing.

#include <atomic>
#include <cstdint>

namespace skeinframe {

/// One atomic byte: set by `start_processing`, cleared by `stop_processing` (audio thread),
/// read by the main thread before it asks the host for a parameter flush.
class ProcessingFlag {
public:
    void set(bool processing) noexcept { byte_.store(processing ? 1 : 0, std::memory_order_release); }
    bool get() const noexcept { return byte_.load(std::memory_order_acquire) != 0; }

private:
    std::atomic<std::uint8_t> byte_{0};
};

static_assert(std::atomic<std::uint8_t>::is_always_lock_free);

}  // namespace skeinframe
