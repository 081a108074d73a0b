#pragma once
// The engine's end of the native engine bridge.

#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "skeinframe_base/fatal.hpp"

#include "skeinframe_bridge/engine_side.hpp"
#include "skeinframe_bridge/event_ring.hpp"
#include "skeinframe_bridge/shared_values.hpp"
#include "skeinframe_bridge/telemetry_tap.hpp"

namespace skeinframe {

class Link;

/// The ring's consumer, the shared value block, the telemetry tap and the engine side's own
/// copy of every value (the values last applied or published there). Belongs to one thread at
/// a time: the main thread while the instance is inactive, the audio thread while it is active.
class EngineEnd final : public EngineSide {
public:
    EngineEnd(RingConsumer ring, std::shared_ptr<native::Shared> shared, TelemetryTap tap);

    /// Keeps the host's new value and publishes it to the editor (value first, then its dirty bit).
    void publish_host(ParamIndex index, float value) noexcept;
    /// As publish_host, but the dirty bit waits for commit_host: a run of host values then costs
    /// one atomic read-modify-write per 64 parameters instead of one per value. Until the commit
    /// the editor sees the parameter as it would have before the run began.
    void stage_host(ParamIndex index, float value) noexcept {
        const std::size_t i = index_of(index);
        if (i >= cache_.size()) fatal("host value for a parameter outside the table");
        cache_[i] = value;
        host_words_[i].store(std::bit_cast<std::uint32_t>(value), word_order::STORE);
        staged_[i / 64] |= std::uint64_t{1} << (i % 64);
        any_staged_ = true;
    }
    /// Sets the dirty bits of every value staged since the last commit.
    void commit_host() noexcept;
    /// While a loaded value set waits (reseed raised) the editor's value, otherwise the local copy.
    float seed(ParamIndex index) const noexcept override;
    std::size_t param_count() const noexcept override { return cache_.size(); }
    /// Events dropped on a full ring so far.
    std::uint64_t overflow_count() const noexcept { return shared_->overflow_count(); }
    /// The writer of the telemetry block.
    TelemetryTap& tap() noexcept { return tap_; }

private:
    friend class Link;

    RingConsumer ring_;                                 // owner thread: pops
    std::shared_ptr<native::Shared> shared_;            // shared atomics
    TelemetryTap tap_;                                  // owner thread: writes the block
    std::vector<float> cache_;                          // owner thread only
    std::span<std::atomic<std::uint32_t>> host_words_;  // inside shared_; written by the owner thread only
    std::vector<std::uint64_t> staged_;                 // owner thread only: dirty bits not yet committed
    bool any_staged_ = false;                           // owner thread only
};

}  // namespace skeinframe
