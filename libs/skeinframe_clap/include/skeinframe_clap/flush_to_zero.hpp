#pragma once
// Denormal numbers flushed for the length of one audio call.

namespace skeinframe {

/// Saves the floating-point control state and sets flush-to-zero and denormals-are-zero (the
/// bits 0x8040 of the x86 MXCSR register); the destructor puts the saved state back, so every
/// way out of the scope restores it. Touches nothing but the control register.
class FlushToZero {
public:
    /// The MXCSR bits set while the guard lives.
    static constexpr unsigned BITS = 0x8040;

    FlushToZero() noexcept;
    ~FlushToZero();
    FlushToZero(const FlushToZero&) = delete;
    FlushToZero& operator=(const FlushToZero&) = delete;

    /// The control register now (0 where there is none).
    static unsigned current() noexcept;

private:
    unsigned saved_;
};

}  // namespace skeinframe
