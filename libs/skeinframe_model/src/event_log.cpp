#include "skeinframe_model/event_log.hpp"

#include <algorithm>
#include <string>

#include "skeinframe_base/fatal.hpp"

namespace skeinframe {

namespace {
constexpr std::size_t FIRST_CAPACITY = 64;
}  // namespace

// ---- LogView ----

LogEvent LogView::Iterator::operator*() const { return log_->at(seq_); }

std::uint64_t LogView::first_held() const {
    if (!log_) return last_;
    return std::min(std::max(first_, log_->base()), last_);
}

LogEvent LogView::operator[](std::size_t i) const {
    if (i >= size())
        fatal("event log view: index " + std::to_string(i) + " past its " + std::to_string(size()) + " events");
    return log_->at(first_held() + i);
}

// ---- EventLog ----

void EventLog::push(const LogEvent& event) {
    if (count_ == ring_.size()) {
        // Full: move the held events, oldest first, into a ring twice the size.
        std::vector<LogEvent> next(std::max(FIRST_CAPACITY, ring_.size() * 2));
        const std::size_t mask = ring_.size() - 1;
        for (std::size_t i = 0; i < count_; ++i) next[i] = ring_[(head_ + i) & mask];
        ring_.swap(next);
        head_ = 0;
    }
    ring_[(head_ + count_) & (ring_.size() - 1)] = event;
    ++count_;
}

LogView EventLog::read(std::uint64_t& cursor) const {
    if (cursor == DETACHED) return LogView(this, end(), end());
    const std::uint64_t from = std::max(cursor, base_);
    cursor = end();
    if (from >= end()) return LogView(this, end(), end());
    return LogView(this, from, end());
}

void EventLog::compact(std::span<const std::uint64_t> cursors) {
    if (cursors.empty()) return;
    // Detached cursors are DETACHED, larger than any real one: the smallest cursor is the slowest
    // attached reader, or DETACHED itself when nobody is attached (which drops everything).
    const std::uint64_t m = *std::min_element(cursors.begin(), cursors.end());
    const std::uint64_t k = m >= base_ ? m - base_ : 0;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(k, count_));
    if (n == 0) return;
    count_ -= n;
    base_ += n;
    head_ = count_ == 0 ? 0 : (head_ + n) & (ring_.size() - 1);
}

LogEvent EventLog::at(std::uint64_t seq) const {
    if (seq < base_ || seq - base_ >= count_) {
        fatal("event log: event " + std::to_string(seq) + " is not held (held: " + std::to_string(base_) + " to " +
              std::to_string(end()) + ")");
    }
    return ring_[(head_ + static_cast<std::size_t>(seq - base_)) & (ring_.size() - 1)];
}

}  // namespace skeinframe
