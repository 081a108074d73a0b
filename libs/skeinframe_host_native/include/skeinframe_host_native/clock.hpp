#pragma once
// The editor's clock: milliseconds on the monotonic clock since a process-wide origin.

namespace skeinframe {

/// Milliseconds since `ORIGIN`, the monotonic clock's instant at the first call in the process:
/// (whole seconds + nanoseconds / 10^9) × 1000. Any thread.
double clock_ms() noexcept;

}  // namespace skeinframe
