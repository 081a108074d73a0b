#pragma once
// A repeating timer of a window; it fires from the window's pump.

#include <cstdint>
#include <memory>

namespace skeinframe::window {

class TimerTable;

/// The handle of a registered timer: dropping it stops the timer. Move-only; main thread.
class Timer {
public:
    Timer() = default;
    Timer(std::weak_ptr<TimerTable> table, std::uint64_t id) : table_(std::move(table)), id_(id) {}
    Timer(Timer&& other) noexcept;
    Timer& operator=(Timer&& other) noexcept;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    /// True while the timer is registered with a window that is still open.
    bool active() const;
    /// Stops the timer now.
    void stop();

private:
    std::weak_ptr<TimerTable> table_;
    std::uint64_t id_ = 0;
};

}  // namespace skeinframe::window
