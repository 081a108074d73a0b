#pragma once
// Ring buffers of single-precision samples whose size is a power of two, so that positions
// wrap with a mask: a delay line read at any delay up to its maximum (fractional delays by the
// cubic through the four nearest samples), and a side buffer with a fixed lag.
//
// Owned by one thread. The buffer is allocated once by `make`; writing, reading, `clear` and
// `fill` only touch it, so they may run on the audio thread.

#include <cstddef>
#include <span>
#include <vector>

namespace qtz_free_dsp {

class DelayLine {
public:
    /// A zeroed line of the smallest power of two at least max_delay + 4 samples.
    static DelayLine make(std::size_t max_delay);

    /// Every sample to 0; the write position stays.
    void clear() noexcept;
    /// Stores the newest sample.
    void write(float x) noexcept {
        buffer_[write_] = x;
        write_ = (write_ + 1) & mask_;
    }
    /// The sample `delay` whole samples before the newest (0: the newest), delay < size().
    float tap(std::size_t delay) const noexcept { return buffer_[(write_ - 1 - delay) & mask_]; }
    /// The signal `delay` samples before the newest, limited to 0 .. size() - 4 (NaN reads 0):
    /// between samples, the cubic through the four nearest (the newest four below 1).
    float read(float delay) const noexcept;

    std::size_t size() const noexcept { return buffer_.size(); }
    std::size_t mask() const noexcept { return mask_; }
    /// Where the next sample goes.
    std::size_t write_position() const noexcept { return write_; }
    std::span<const float> buffer() const noexcept { return buffer_; }

private:
    friend class SideBuffer;
    DelayLine() = default;

    std::vector<float> buffer_;
    std::size_t mask_ = 0;
    std::size_t write_ = 0;
};

/// A delay line with a fixed lag shorter than the line.
class SideBuffer {
public:
    /// A zeroed line as DelayLine::make(max_delay) with that lag; a lag not below size - 3
    /// stops the program.
    static SideBuffer make(std::size_t max_delay, std::size_t lag);

    /// Every sample to one value.
    void fill(float value) noexcept;
    /// Every sample to 0.
    void clear() noexcept { line_.clear(); }
    /// Stores the newest sample and answers the one stored `lag` samples before it.
    float push(float x) noexcept {
        line_.write(x);
        return line_.tap(lag_);
    }

    std::size_t lag() const noexcept { return lag_; }
    const DelayLine& line() const noexcept { return line_; }

private:
    SideBuffer() = default;

    DelayLine line_;
    std::size_t lag_ = 0;
};

}  // namespace qtz_free_dsp
