/*
 * Milliseconds on the steady clock since the first call anywhere in the program, as a double that
 * keeps fractions of a millisecond.
 */
#include "skeinframe_host_native/clock.hpp"

#include <chrono>

namespace skeinframe {

namespace {

using Clock = std::chrono::steady_clock;

// Set once, by the first call; only read afterwards.
Clock::time_point origin() noexcept {
    static const Clock::time_point ORIGIN = Clock::now();
    return ORIGIN;
}

}  // namespace

double clock_ms() noexcept {
    const Clock::time_point start = origin();
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    // E.g. 1,500,250,000 ns splits into 1 s and 500,250,000 ns, giving 1500.25 ms.
    const auto seconds = since / 1'000'000'000;
    const auto nanos = since % 1'000'000'000;
    return (static_cast<double>(seconds) + static_cast<double>(nanos) / 1e9) * 1000.0;
}

}  // namespace skeinframe
