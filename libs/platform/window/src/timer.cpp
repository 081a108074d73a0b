/*
 * Keeps one window's repeating timers and the handles that own them. TimerTable stores entries in
 * a vector and hands out ids counted up from 1. Timer holds a weak pointer to the table and an id,
 * and removes its entry when it is stopped, assigned over or destroyed. Once the table is gone, a
 * handle's calls do nothing and active reports false.
 */
#include "platform_window/timer.hpp"

#include <algorithm>

#include "timer_table.hpp"

namespace skeinframe::window {

std::uint64_t TimerTable::add(std::chrono::nanoseconds interval, Clock::time_point now) {
    // Ids start at 1 and only go up, so no entry ever gets id 0, the id a stopped or moved-from
    // Timer holds.
    const std::uint64_t id = next_id_++;
    timers_.push_back(Entry{id, interval, now + interval});
    return id;
}

void TimerTable::remove(std::uint64_t id) {
    std::erase_if(timers_, [id](const Entry& e) { return e.id == id; });
}

bool TimerTable::contains(std::uint64_t id) const {
    return std::any_of(timers_.begin(), timers_.end(), [id](const Entry& e) { return e.id == id; });
}

std::vector<std::uint64_t> TimerTable::take_due(Clock::time_point now) {
    std::vector<std::uint64_t> due;
    for (Entry& e : timers_) {
        if (e.due > now) continue;
        due.push_back(e.id);
        // Stepping by one interval keeps the timer on its schedule when it is only slightly late.
        e.due += e.interval;
        // Still due means it fell a whole interval or more behind, so it restarts from now.
        // Example: interval 10, due 5, now 32 gives 15, which is still not past 32, so the next
        // due time is 42.
        if (e.due <= now) e.due = now + e.interval;
    }
    return due;
}

// The source's id becomes 0 and its table is moved out, so its destructor removes nothing.
Timer::Timer(Timer&& other) noexcept : table_(std::move(other.table_)), id_(other.id_) { other.id_ = 0; }

Timer& Timer::operator=(Timer&& other) noexcept {
    if (this != &other) {
        stop();
        table_ = std::move(other.table_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

Timer::~Timer() { stop(); }

bool Timer::active() const {
    const auto table = table_.lock();
    return table && table->contains(id_);
}

void Timer::stop() {
    if (const auto table = table_.lock()) table->remove(id_);
    // Dropping the table as well makes later stop or active calls no-ops, even if the table still
    // lives.
    table_.reset();
    id_ = 0;
}

}  // namespace skeinframe::window
