#include "skeinframe_bridge/event_ring.hpp"

#include <atomic>
#include <cstdint>

namespace skeinframe {

namespace detail {

/// Positions count every event ever pushed or popped (64 bits never wrap in practice); the slot
/// of position p is p mod capacity. Each side caches the other's position to touch its cache
/// line only when the cached one says full or empty.
struct RingCore {
    explicit RingCore(std::size_t slot_count)
        : slots(std::make_unique<EngineEvent[]>(slot_count)), capacity(slot_count) {}

    std::unique_ptr<EngineEvent[]> slots;
    const std::size_t capacity;
    alignas(64) std::atomic<std::uint64_t> head{0};  // next position to pop; written by the consumer
    std::uint64_t tail_seen = 0;                     // consumer's copy of tail
    alignas(64) std::atomic<std::uint64_t> tail{0};  // next position to push; written by the producer
    std::uint64_t head_seen = 0;                     // producer's copy of head
};

static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "the ring's positions must be lock-free");

}  // namespace detail

RingEnds RingEnds::make(std::size_t capacity) {
    auto core = std::make_shared<detail::RingCore>(capacity);
    return RingEnds{RingProducer(core), RingConsumer(core)};
}

bool RingProducer::push(const EngineEvent& event) noexcept {
    detail::RingCore& r = *core_;
    const std::uint64_t tail = r.tail.load(std::memory_order_relaxed);
    if (tail - r.head_seen >= r.capacity) {
        r.head_seen = r.head.load(std::memory_order_acquire);
        if (tail - r.head_seen >= r.capacity) return false;
    }
    r.slots[tail % r.capacity] = event;
    r.tail.store(tail + 1, std::memory_order_release);
    return true;
}

std::size_t RingProducer::capacity() const noexcept { return core_->capacity; }

std::uint64_t RingProducer::pushed() const noexcept { return core_->tail.load(std::memory_order_relaxed); }

std::optional<EngineEvent> RingConsumer::pop() noexcept {
    detail::RingCore& r = *core_;
    const std::uint64_t head = r.head.load(std::memory_order_relaxed);
    if (head == r.tail_seen) {
        r.tail_seen = r.tail.load(std::memory_order_acquire);
        if (head == r.tail_seen) return std::nullopt;
    }
    const EngineEvent event = r.slots[head % r.capacity];
    r.head.store(head + 1, std::memory_order_release);
    return event;
}

std::size_t RingConsumer::discard() noexcept {
    detail::RingCore& r = *core_;
    const std::uint64_t head = r.head.load(std::memory_order_relaxed);
    r.tail_seen = r.tail.load(std::memory_order_acquire);
    r.head.store(r.tail_seen, std::memory_order_release);
    return static_cast<std::size_t>(r.tail_seen - head);
}

std::size_t RingConsumer::discard_before(std::uint64_t mark) noexcept {
    detail::RingCore& r = *core_;
    const std::uint64_t head = r.head.load(std::memory_order_relaxed);
    if (mark <= head) return 0;
    r.tail_seen = r.tail.load(std::memory_order_acquire);
    const std::uint64_t until = mark < r.tail_seen ? mark : r.tail_seen;
    r.head.store(until, std::memory_order_release);
    return static_cast<std::size_t>(until - head);
}

std::size_t RingConsumer::capacity() const noexcept { return core_->capacity; }

}  // namespace skeinframe
