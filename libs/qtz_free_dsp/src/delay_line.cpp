/*
 * Fractional-delay storage. `DelayLine` keeps a power-of-two buffer so that a mask can wrap
 * positions, and `read` blends four neighbouring taps with cubic Lagrange weights. `SideBuffer`
 * wraps a `DelayLine` with a fixed lag that is checked against the line's length when it is made.
 */
#include "qtz_free_dsp/delay_line.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "skeinframe_base/fatal.hpp"

namespace qtz_free_dsp {

DelayLine DelayLine::make(std::size_t max_delay) {
    DelayLine line;
    // max_delay 100 gives 104, rounded up to 128 slots with mask 127. The four spare slots let the
    // longest delay still reach taps base through base + 3.
    line.buffer_.assign(std::bit_ceil(max_delay + 4), 0.0f);
    line.mask_ = line.buffer_.size() - 1;
    return line;
}

void DelayLine::clear() noexcept { std::fill(buffer_.begin(), buffer_.end(), 0.0f); }

float DelayLine::read(float delay) const noexcept {
    const float longest = static_cast<float>(buffer_.size() - 4);
    // Negative and NaN delays read at 0.
    const float d = delay > 0.0f ? std::min(delay, longest) : 0.0f;
    // Four samples at delays base .. base + 3, the wanted one between the middle two where it can.
    const std::size_t whole = static_cast<std::size_t>(d);
    // For d 2.3, base is 1 and t is 1.3, between nodes 1 and 2. Below 1, base stays 0 and the
    // point falls between nodes 0 and 1.
    const std::size_t base = whole == 0 ? 0 : whole - 1;
    const float t = d - static_cast<float>(base);
    const float p0 = tap(base), p1 = tap(base + 1), p2 = tap(base + 2), p3 = tap(base + 3);
    // Lagrange weights over the nodes 0, 1, 2, 3: exactly 1 and 0 at a node.
    const float t0 = t, t1 = t - 1.0f, t2 = t - 2.0f, t3 = t - 3.0f;
    return -(t1 * t2 * t3) / 6.0f * p0 + (t0 * t2 * t3) / 2.0f * p1 - (t0 * t1 * t3) / 2.0f * p2 +
           (t0 * t1 * t2) / 6.0f * p3;
}

SideBuffer SideBuffer::make(std::size_t max_delay, std::size_t lag) {
    SideBuffer side;
    side.line_ = DelayLine::make(max_delay);
    if (!(static_cast<float>(lag) < static_cast<float>(side.line_.size() - 3))) {
        skeinframe::fatal("a side-buffer's lag (" + std::to_string(lag) + ") must be shorter than its delay line");
    }
    side.lag_ = lag;
    return side;
}

void SideBuffer::fill(float value) noexcept { std::fill(line_.buffer_.begin(), line_.buffer_.end(), value); }

}  // namespace qtz_free_dsp
