#pragma once
// An allocation counter for test programs. Linking `skeinframe_alloc_count` replaces the
// program's operator new and delete (every form) with ones that count each allocation, so a
// test can show that code meant for the audio thread allocates nothing once prepared.

namespace skeinframe::testing {

/// Allocations through operator new in this program so far, on every thread.
long allocations() noexcept;

}  // namespace skeinframe::testing
