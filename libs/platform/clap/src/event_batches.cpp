/*
 * Splits a block's input events into groups that share one sample time, each with the sample range
 * it covers until the next group starts. batch_range turns such a range into clamped frame
 * indices. next walks the list once. time_ holds the current group's time, and opened_ records
 * that the event opening the next group was already timed.
 */
#include "platform_clap/event_batches.hpp"

#include <algorithm>

namespace skeinframe::clap {

// Sums run in 64 bits so value + 1 cannot wrap. With frames 64, an excluded start of 10 and an
// included end of 100, the result is {11, 64}. An end below the start collapses to an empty range
// at the start.
std::pair<std::uint32_t, std::uint32_t> batch_range(SampleRange range, std::uint32_t frames) noexcept {
    using K = Bound::Kind;
    std::uint64_t start = 0;
    std::uint64_t end = frames;
    if (range.start.kind == K::Included) start = range.start.value;
    if (range.start.kind == K::Excluded) start = std::uint64_t{range.start.value} + 1;
    if (range.end.kind == K::Included) end = std::uint64_t{range.end.value} + 1;
    if (range.end.kind == K::Excluded) end = range.end.value;
    start = std::min<std::uint64_t>(start, frames);
    end = std::clamp<std::uint64_t>(end, start, frames);
    return {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)};
}

std::uint32_t EventBatches::time_of(std::uint32_t index) const noexcept {
    // A missing event or one stamped before the current group joins the current group.
    return std::max(events_->time(index).value_or(time_), time_);
}

std::optional<EventBatch> EventBatches::next() noexcept {
    if (done_) return std::nullopt;
    EventBatch batch;
    batch.first = pos_;
    const std::uint32_t n = events_->size();
    // The event that opened this group was read already: its time is the group's.
    if (opened_) ++pos_;
    std::uint32_t time = time_;
    while (pos_ < n && (time = time_of(pos_)) == time_) ++pos_;
    batch.last = pos_;
    batch.range.start = Bound::included(time_);
    if (pos_ < n) {
        time_ = time;
        opened_ = true;
        batch.range.end = Bound::excluded(time_);
    } else {
        // The last group runs to the block's end.
        batch.range.end = Bound::unbounded();
        done_ = true;
    }
    return batch;
}

}  // namespace skeinframe::clap
