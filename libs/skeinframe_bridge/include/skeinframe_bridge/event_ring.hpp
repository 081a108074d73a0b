#pragma once
// The single-producer single-consumer ring of engine events: fixed capacity, holds exactly its
// capacity, never blocks, never allocates after it is made.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "skeinframe_bridge/engine_event.hpp"

namespace skeinframe {

namespace detail {
struct RingCore;
}

/// The one end that pushes (the editor's thread).
class RingProducer {
public:
    /// Appends the event; false, leaving the ring as it was, when the ring is full.
    bool push(const EngineEvent& event) noexcept;
    /// The number of events the ring holds when full.
    std::size_t capacity() const noexcept;
    /// How many events were pushed so far: the position the next push takes.
    std::uint64_t pushed() const noexcept;

private:
    friend struct RingEnds;
    explicit RingProducer(std::shared_ptr<detail::RingCore> core) noexcept : core_(std::move(core)) {}
    std::shared_ptr<detail::RingCore> core_;
};

/// The one end that pops (the thread that holds the engine side).
class RingConsumer {
public:
    /// Takes the oldest event; none when the ring is empty.
    std::optional<EngineEvent> pop() noexcept;
    /// Pops and discards every event the ring holds now; answers how many.
    std::size_t discard() noexcept;
    /// Pops and discards the events pushed before position `mark` (see `RingProducer::pushed`).
    std::size_t discard_before(std::uint64_t mark) noexcept;
    /// The number of events the ring holds when full.
    std::size_t capacity() const noexcept;

private:
    friend struct RingEnds;
    explicit RingConsumer(std::shared_ptr<detail::RingCore> core) noexcept : core_(std::move(core)) {}
    std::shared_ptr<detail::RingCore> core_;
};

/// The two ends of one ring.
struct RingEnds {
    RingProducer producer;
    RingConsumer consumer;
    /// A ring holding up to `capacity` events.
    static RingEnds make(std::size_t capacity);
};

}  // namespace skeinframe
