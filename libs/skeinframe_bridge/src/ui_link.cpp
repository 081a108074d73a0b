/*
 * Carries the editor's events toward the engine through the ring, and hands host-published values
 * back to the editor through the Shared table both sides hold.
 */
#include "skeinframe_bridge/ui_link.hpp"

#include <algorithm>
#include <bit>

#include "skeinframe_base/fatal.hpp"

namespace skeinframe {

UiLink::UiLink(RingProducer ring, std::shared_ptr<native::Shared> shared, TelemetryReader reader)
    : ring_(std::move(ring)), shared_(std::move(shared)), reader_(std::move(reader)) {}

void UiLink::send(const EngineEvent& event) {
    // A parameter outside the table is fatal. A value event updates the UI table before the push,
    // so the value stands even when the ring is full; a full ring only counts an overflow and
    // raises a resync.
    if (event.has_param() && event.param >= shared_->count()) fatal("engine event for a parameter outside the table");
    if (event.tag == EngineEvent::Tag::Value) shared_->set_ui_value(event.index(), event.value);
    if (!ring_.push(event)) shared_->note_overflow();
}

void UiLink::poll_host(const HostValueFn& callback) {
    for (std::size_t w = 0; w < shared_->dirty_words(); ++w) {
        std::uint64_t bits = shared_->take_dirty(w);
        // Each set bit is one changed parameter, lowest first, and bits &= bits - 1 clears it; for
        // example, 0b1010 in word 1 reports parameters 65, then 67.
        while (bits != 0) {
            const auto bit = static_cast<std::size_t>(std::countr_zero(bits));
            bits &= bits - 1;
            const ParamIndex index = param_index(w * 64 + bit);
            callback(index, shared_->host_value(index));
        }
    }
}

void UiLink::load(std::span<const float> values) {
    const std::size_t count = std::min(values.size(), shared_->count());
    for (std::size_t i = 0; i < count; ++i) shared_->set_ui_value(param_index(i), values[i]);
    // Values past the table are dropped, and table entries past a short span keep their values.
    // The reseed mark is the ring's push count at load time.
    shared_->raise_reseed(ring_.pushed());
}

}  // namespace skeinframe
