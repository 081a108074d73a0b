// Once built, nothing in the signal-processing library allocates: every allocation in this
// test program is counted.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "qtz_free_dsp/delay_line.hpp"
#include "qtz_free_dsp/fft.hpp"
#include "qtz_free_dsp/filters.hpp"
#include "qtz_free_dsp/partial_tracker.hpp"
#include "qtz_free_dsp/peak_detector.hpp"
#include "qtz_free_dsp/spectrum.hpp"
#include "qtz_free_dsp/stft.hpp"
#include "skeinframe_base/testing/allocations.hpp"

using namespace qtz_free_dsp;

// Objects from make and the test vectors are built before the count is taken, so only their use is
// measured.
TEST(DspAllocations, NothingAllocatesAfterPreparation) {
    const RealPackedFft fft = RealPackedFft::make(1024);
    Stft stft = Stft::make(2048, 4, 1024, 256);
    PeakDetector detector = PeakDetector::make(2048);
    PartialTracker tracker = PartialTracker::make(48000.0);
    DelayLine line = DelayLine::make(500);
    SideBuffer side = SideBuffer::make(500, 100);
    std::vector<float> block(1024), signal(8192);
    for (std::size_t i = 0; i < signal.size(); ++i) {
        signal[i] = 0.5f * std::sin(0.07f * static_cast<float>(i)) + 0.2f * std::sin(0.31f * static_cast<float>(i));
    }
    std::array<spectrum::Peak, 16> found{};

    // Every allocation from here to the first EXPECT must be zero, including the filter
    // constructions and setters below.
    const long before = skeinframe::testing::allocations();
    // Results accumulate in sink, so each call's output is consumed; sink is checked for
    // finiteness at the end.
    double sink = 0.0;
    for (FftKernel kernel : {FftKernel::Best, FftKernel::Plain, FftKernel::Avx2Fma}) {
        // block is refilled on each pass because forward and inverse transform it in place.
        std::copy_n(signal.begin(), block.size(), block.begin());
        fft.forward(block, kernel);
        sink += static_cast<double>(spectrum::peaks(block, found, 48000.0f, 6.0f));
        sink += static_cast<double>(spectrum::peaks_between(block, found, 48000.0f, 100.0f, 5000.0f, 0.0f));
        fft.inverse(block, kernel);
    }
    // Each pass reconfigures the STFT to a new window with a hop of a quarter window. Signal
    // arrives in 100-sample chunks, and detect runs only when analyse reports a nonzero count.
    for (std::size_t window : {1024u, 2048u, 512u}) {
        stft.configure(window, window / 4);
        detector.set_window(window);
        for (std::size_t at = 0; at + 100 <= signal.size(); at += 100) {
            if (stft.analyse(std::span(signal).subspan(at, 100)) != 0) detector.detect(*stft.latest(), 48000.0f);
            sink += static_cast<double>(detector.peaks().size());
        }
        stft.restart();
        detector.restart();
    }

    // These makes sit inside the counted region, so building a filter, crossover, band split or
    // resonator must not allocate either.
    Svf svf = Svf::make(1000.0f, 0.7f, 48000.0f);
    Crossover crossover = Crossover::make(800.0f, 48000.0f);
    ThreeBand bands = ThreeBand::make(300.0f, 3000.0f, 48000.0f);
    Resonator resonator = Resonator::make(48000.0, 440.0);
    tracker.start(500.0, 0.3);
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const float x = signal[i];
        sink += svf.process(x).band + crossover.process(x).high + bands.process(x).mid;
        sink += resonator.process(x);
        sink += tracker.track(x);
        line.write(x);
        sink += line.read(37.5f) + line.tap(3) + side.push(x);
        // Every 512 samples, every object is retuned and the tracker snapped, so the setters are
        // counted too.
        if (i % 512 == 0) {
            svf.set(1000.0f + static_cast<float>(i), 2.0f, 48000.0f);
            crossover.set_frequency(500.0f + static_cast<float>(i));
            bands.set_frequencies(200.0f, 2000.0f + static_cast<float>(i));
            resonator.set_frequency(440.0 + static_cast<double>(i));
            sink += resonator.holding_damping(8, 0.1, 0.01, 440.0, 1.0);
            tracker.snap(520.0);
        }
    }
    line.clear();
    side.fill(0.25f);
    side.clear();
    EXPECT_EQ(skeinframe::testing::allocations() - before, 0);
    EXPECT_TRUE(std::isfinite(sink));

    // The count is live: a direct allocation shows in it.
    void* volatile probe = ::operator new(8);
    ::operator delete(probe);
    // The probe is volatile so the allocation is kept. Exactly one more allocation shows that the
    // counter sees operator new directly.
    EXPECT_EQ(skeinframe::testing::allocations() - before, 1);
}
