/*
 * Checks Stft end to end. make sets up a periodic Hann window and a transform for each
 * power-of-two size from 128 up to the largest, plus a buffer of frame slots. analyse takes
 * samples in pieces of any size and returns how many frames it completed, and latest hands back
 * the newest frame. Each frame is compared bitwise with hand_cut, which windows and transforms the
 * same samples directly and treats samples before the start as zeros. configure and restart are
 * shown to drop stored frames and samples, and the death cases pin each limit's message.
 */
#include "qtz_free_dsp/stft.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "qtz_free_dsp/fft.hpp"

using qtz_free_dsp::Frame;
using qtz_free_dsp::RealPackedFft;
using qtz_free_dsp::Stft;

namespace {

// Seed 42 is fixed, so every run and every case sees the same samples, uniform in [-1, 1).
std::vector<float> noise(std::size_t n) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (float& v : x) v = u(rng);
    return x;
}

// The frame cut by hand: the `window` samples before `end` (zeros before the signal's start),
// times the Hann window, transformed.
std::vector<float> hand_cut(const std::vector<float>& signal, std::size_t end, std::size_t window) {
    std::vector<float> frame(window);
    for (std::size_t j = 0; j < window; ++j) {
        // Negative before the signal's start: with end 128 and window 512, j = 0 gives -384, so
        // the first 384 samples of the frame are zeros.
        const std::ptrdiff_t at =
            static_cast<std::ptrdiff_t>(end) - static_cast<std::ptrdiff_t>(window) + static_cast<std::ptrdiff_t>(j);
        // Periodic Hann: dividing by window rather than window - 1 makes j = window / 2 exactly 1
        // and leaves the last sample above 0.
        const float hann =
            0.5f - 0.5f * std::cos(2.0f * 3.1415927f * static_cast<float>(j) / static_cast<float>(window));
        frame[j] = at < 0 ? 0.0f : signal[static_cast<std::size_t>(at)] * hann;
    }
    RealPackedFft::make(window).forward(frame);
    return frame;
}

}  // namespace

TEST(Stft, BuildsATransformAndAWindowForEverySizeUpToTheLargest) {
    // Sizes 128, 256, 512 and 1024 give four transforms, and their windows lie end to end in 128 +
    // 256 + 512 + 1024 = 1920 floats. The frames take 5 slots of 1024 here, which equals window /
    // hop + 1.
    const Stft s = Stft::make(1024, 4, 1024, 256);
    ASSERT_EQ(s.ffts().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(s.ffts()[i].n(), std::size_t{128} << i);
    EXPECT_EQ(s.windows().size(), 1920u);
    EXPECT_EQ(s.frames().size(), 5u * 1024u);
    EXPECT_EQ(s.slots(), 5u);

    // The Hann window of 128 starts at 0 (periodic: the last sample is not 0); 256's starts at 128.
    EXPECT_EQ(s.windows()[0], 0.0f);
    // 0.5 - 0.5 × cos(π) is exactly 1 at the middle of the 128 window.
    EXPECT_EQ(s.windows()[64], 1.0f);
    EXPECT_EQ(s.windows()[127], 0.5f - 0.5f * std::cos(2.0f * 3.1415927f * 127.0f / 128.0f));
    EXPECT_EQ(s.windows()[128], 0.0f);
    EXPECT_EQ(s.windows()[128 + 128], 1.0f);
    // 896 = 128 + 256 + 512 is where the 1024 window begins, and +512 is its middle.
    EXPECT_EQ(s.windows()[896 + 512], 1.0f);
}

TEST(Stft, FramesAreTheWindowedTransformsOfTheNewestSamples) {
    struct Case {
        std::size_t window, hop;
    };
    // The window / hop ratios are 4, 1, 8 and 8; make's limit of 8 admits them all.
    const Case cases[] = {{1024, 256}, {128, 128}, {512, 64}, {256, 32}};
    const std::vector<float> signal = noise(5000);
    for (const Case& c : cases) {
        Stft s = Stft::make(1024, 8, c.window, c.hop);
        // Chunks of at most one hop, so that each call completes at most one frame.
        const std::size_t chunks[] = {1, 7, c.hop, c.hop / 2 + 3, 13};
        std::size_t taken = 0, frames = 0;
        for (std::size_t i = 0; taken < signal.size(); ++i) {
            // Capping each piece at one hop and at what is left means no call can finish two
            // frames or read past the end.
            const std::size_t n = std::min({chunks[i % 5], c.hop, signal.size() - taken});
            const std::size_t completed = s.analyse(std::span(signal).subspan(taken, n));
            taken += n;
            frames += completed;
            const std::string where =
                std::to_string(c.window) + "/" + std::to_string(c.hop) + " at " + std::to_string(taken);
            // One frame completes at every hop boundary, counting from the first sample. With hop
            // 256, a frame exists after 256 samples, padded with 768 zeros.
            ASSERT_EQ(frames, taken / c.hop) << where;
            ASSERT_EQ(s.pos(), taken % c.hop) << where;
            if (completed == 0) continue;
            const std::optional<Frame> f = s.latest();
            ASSERT_TRUE(f) << where;
            EXPECT_EQ(f->len, c.window);
            EXPECT_EQ(f->index, frames - 1);
            // position is the sample count at the frame's end. Frame index 9 with hop 64 ends at
            // 10 × 64 = 640.
            EXPECT_EQ(f->position, frames * c.hop);
            // Frame d lives in slot (d + 1) mod (window / hop + 1).
            EXPECT_EQ(f->data.data() - s.frames().data(),
                      static_cast<std::ptrdiff_t>((frames % (c.window / c.hop + 1)) * c.window));
            // For window 512 and hop 64 there are 9 slots, so frame index 9 (frames = 10) sits in
            // slot 10 % 9 = 1, at offset 512.
            const std::vector<float> expected = hand_cut(signal, static_cast<std::size_t>(f->position), c.window);
            ASSERT_EQ(std::vector<float>(f->data.begin(), f->data.end()), expected) << where;
        }
    }
}

// 12 cycles per 512 samples fall on bin 12, whose real and imaginary parts are data[24] and
// data[25]. With amplitude 0.5, Hann's coherent gain 1/2 gives 0.5 × 512 / 2 × 1/2 = 64. The
// neighbouring bin 11 gets half that, 32, and bin 20 gets nothing.
TEST(Stft, ASineOnABinShowsAsThatBinAtAQuarterOfTheWindow) {
    Stft s = Stft::make(512, 4, 512, 128);
    std::vector<float> sine(2048);
    for (std::size_t j = 0; j < sine.size(); ++j)
        sine[j] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 12.0 * static_cast<double>(j) / 512.0));
    // 2048 samples complete 16 frames, so the latest one covers the last 512 samples of the sine
    // with no zero padding.
    s.analyse(sine);
    const Frame f = *s.latest();
    EXPECT_NEAR(std::hypot(f.data[24], f.data[25]), 0.5 * 512 / 4, 1e-2);
    EXPECT_NEAR(std::hypot(f.data[22], f.data[23]), 0.5 * 512 / 8, 1e-2);
    EXPECT_NEAR(std::hypot(f.data[40], f.data[41]), 0.0, 1e-2);
}

TEST(Stft, ConfigureAndRestartForgetTheFramesAndTheSamples) {
    const std::vector<float> signal = noise(1000);
    Stft s = Stft::make(1024, 4, 256, 64);
    EXPECT_FALSE(s.latest());
    s.analyse(signal);
    ASSERT_TRUE(s.latest());
    // 1000 samples at hop 64 make 15 frames (960 samples), with 40 samples waiting.
    EXPECT_EQ(s.debug_text(), "Stft { window: 256, hop: 64, pos: 40, done: 15, .. }");

    s.configure(512, 128);
    EXPECT_FALSE(s.latest());
    EXPECT_EQ(s.debug_text(), "Stft { window: 512, hop: 128, pos: 0, done: 0, .. }");
    // One hop completes one frame ending at sample 128, preceded by 384 zeros.
    s.analyse(std::span(signal).first(128));
    EXPECT_EQ(std::vector<float>(s.latest()->data.begin(), s.latest()->data.end()), hand_cut(signal, 128, 512));

    // restart keeps window and hop, so samples 500 to 627 are cut as if they were the first 128
    // the signal had.
    s.restart();
    EXPECT_FALSE(s.latest());
    EXPECT_EQ(s.window(), 512u);
    EXPECT_EQ(s.hop(), 128u);
    s.analyse(std::span(signal).subspan(500, 128));
    const std::vector<float> after(signal.begin() + 500, signal.begin() + 628);
    EXPECT_EQ(std::vector<float>(s.latest()->data.begin(), s.latest()->data.end()), hand_cut(after, 128, 512));
}

TEST(StftDeath, WindowsAndHopsOutsideTheLimitsStopTheProgram) {
    EXPECT_DEATH((void)Stft::make(100, 4, 128, 32),
                 "an STFT's largest window must be a power of two of at least 128, not 100\n");
    EXPECT_DEATH((void)Stft::make(64, 4, 64, 32), "of at least 128, not 64\n");
    Stft four = Stft::make(1024, 4, 256, 64);
    // The second argument limits window / hop, so 256 / 64 = 4 exceeds the 3 allowed here.
    Stft three = Stft::make(1024, 3, 256, 128);
    EXPECT_DEATH(three.configure(256, 64), "hop 64 must divide window 256, at most 3 times\n");
    EXPECT_DEATH(four.configure(256, 96), "hop 96 must divide window 256, at most 4 times\n");
    EXPECT_DEATH(four.configure(256, 0), "hop 0 must divide window 256, at most 4 times\n");
    EXPECT_DEATH(four.configure(100, 50), "window 100 must be a power of two from 128 to 1024\n");
    EXPECT_DEATH(four.configure(2048, 512), "window 2048 must be a power of two from 128 to 1024\n");
    EXPECT_DEATH(four.configure(64, 16), "window 64 must be a power of two from 128 to 1024\n");
}
