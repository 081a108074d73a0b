#pragma once
// The repeating timers of one window, fired from its pump. Main thread only.

#include <chrono>
#include <cstdint>
#include <vector>

namespace skeinframe::window {

class TimerTable {
public:
    using Clock = std::chrono::steady_clock;

    /// A new timer first due one interval from `now`; its id, never 0.
    std::uint64_t add(std::chrono::nanoseconds interval, Clock::time_point now);
    void remove(std::uint64_t id);
    bool contains(std::uint64_t id) const;
    void clear() { timers_.clear(); }

    /// The ids of the timers due at `now`, each moved on to its next time. A timer that fell
    /// more than an interval behind skips the missed times instead of firing for each.
    std::vector<std::uint64_t> take_due(Clock::time_point now);

private:
    struct Entry {
        std::uint64_t id;
        std::chrono::nanoseconds interval;
        Clock::time_point due;
    };
    std::vector<Entry> timers_;
    std::uint64_t next_id_ = 1;
};

}  // namespace skeinframe::window
