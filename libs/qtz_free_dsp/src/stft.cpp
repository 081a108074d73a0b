/*
 * Turns a stream of samples into overlapping Hann-windowed frames, each run through a real FFT of
 * the window's size. make builds one FFT and one Hann table per power of two from SMALLEST to
 * largest, and sizes the sample ring and the frame slots for the largest case, so configure can
 * later switch window and hop without allocating. analyse copies samples into the ring and calls
 * complete_frame every hop samples, and latest exposes the newest transformed frame.
 */
#include "qtz_free_dsp/stft.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "stop_text.hpp"

namespace qtz_free_dsp {

Stft Stft::make(std::size_t largest, std::size_t max_overlap, std::size_t window, std::size_t hop) {
    if (largest < SMALLEST || !std::has_single_bit(largest)) {
        (detail::StopText{} << "an STFT's largest window must be a power of two of at least " << SMALLEST << ", not "
                            << largest)
            .stop();
    }
    Stft s;
    s.largest_ = largest;
    s.max_overlap_ = max_overlap;
    // No hop divides a window more than `largest` times, so a larger overlap needs no more room.
    s.slots_ = std::min(max_overlap, largest) + 1;
    // Tables are appended in doubling order, so the table for window w starts at S + 2S + … + w/2
    // = w − S. For example, the 4S table starts at 3S, which is the offset complete_frame uses.
    for (std::size_t w = SMALLEST; w <= largest; w *= 2) {
        s.ffts_.push_back(RealPackedFft::make(w));
        for (std::size_t j = 0; j < w; ++j) {
            constexpr float PI = 3.1415927f;
            s.windows_.push_back(0.5f - 0.5f * std::cos(2.0f * PI * static_cast<float>(j) / static_cast<float>(w)));
        }
    }
    s.frames_.assign(s.slots_ * largest, 0.0f);
    s.input_.assign(largest, 0.0f);
    s.configure(window, hop);
    return s;
}

void Stft::configure(std::size_t window, std::size_t hop) noexcept {
    if (window < SMALLEST || window > largest_ || !std::has_single_bit(window)) {
        (detail::StopText{} << "window " << window << " must be a power of two from " << SMALLEST << " to " << largest_)
            .stop();
    }
    if (hop == 0 || window % hop != 0 || window / hop > max_overlap_) {
        (detail::StopText{} << "hop " << hop << " must divide window " << window << ", at most " << max_overlap_
                            << " times")
            .stop();
    }
    window_ = window;
    hop_ = hop;
    restart();
}

void Stft::restart() noexcept {
    std::fill(frames_.begin(), frames_.end(), 0.0f);
    std::fill(input_.begin(), input_.end(), 0.0f);
    pos_ = 0;
    done_ = 0;
    at_ = 0;
}

std::size_t Stft::analyse(std::span<const float> samples) noexcept {
    const std::size_t mask = largest_ - 1;
    std::size_t completed = 0;
    while (!samples.empty()) {
        // Up to the next frame or the ring's end, whichever comes first.
        const std::size_t take = std::min({samples.size(), hop_ - pos_, largest_ - at_});
        std::copy_n(samples.begin(), take, input_.begin() + static_cast<std::ptrdiff_t>(at_));
        samples = samples.subspan(take);
        // at_ is one past the newest sample, and the mask wraps it because largest is a power of
        // two. The third bound on take keeps copy_n inside the ring.
        at_ = (at_ + take) & mask;
        pos_ += take;
        if (pos_ == hop_) {
            complete_frame();
            ++completed;
        }
    }
    return completed;
}

void Stft::complete_frame() noexcept {
    const std::size_t mask = largest_ - 1;
    // There are window/hop + 1 slots, never more than slots_, since configure caps window/hop by
    // max_overlap and hop ≥ 1 caps it by largest. The frame goes to slot (done_+1) % used, which
    // latest reads as done_ % used after the increment.
    const std::size_t used = window_ / hop_ + 1;
    const std::span<float> slot(frames_.data() + ((done_ + 1) % used) * window_, window_);
    const float* hann = windows_.data() + (window_ - SMALLEST);
    const std::size_t first = (at_ - window_) & mask;  // the oldest of the newest `window` samples
    // Unsigned wraparound plus the mask reads across the ring's end: with largest 1024, window 256
    // and at_ 100, first is 868, so reads cover 868..1023 then 0..99. Frames taken before window
    // samples have arrived see the zeros left by restart.
    for (std::size_t j = 0; j < window_; ++j) slot[j] = input_[(first + j) & mask] * hann[j];
    // A window of SMALLEST·2^k picks the k-th FFT, matching the order in which make pushed them.
    ffts_[static_cast<std::size_t>(std::countr_zero(window_ / SMALLEST))].forward(slot);
    pos_ = 0;
    ++done_;
}

std::optional<Frame> Stft::latest() const noexcept {
    if (done_ == 0) return std::nullopt;
    const std::size_t used = window_ / hop_ + 1;
    // The last field counts the input samples consumed up to this frame's end, since each frame
    // completes after exactly hop samples.
    return Frame{std::span<const float>(frames_.data() + (done_ % used) * window_, window_), window_, done_ - 1,
                 static_cast<std::uint64_t>(done_) * hop_};
}

std::string Stft::debug_text() const {
    return "Stft { window: " + std::to_string(window_) + ", hop: " + std::to_string(hop_) +
           ", pos: " + std::to_string(pos_) + ", done: " + std::to_string(done_) + ", .. }";
}

}  // namespace qtz_free_dsp
