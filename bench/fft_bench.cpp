// The real FFT's forward transform at 256, 1024 and 4096 points beside FFTW's single-precision
// real-to-complex transform of the same size, planned with FFTW_MEASURE, in the same run.
//
// Both transform in place: each transform first copies the same block of noise into its
// buffer (FFTW's in-place buffer holds n + 2 floats), so both pay the same copy. Each benchmark
// iteration times a burst of ours (the benchmark's manual time), then a burst of FFTW's.
//
// Counters: ns (ours, per transform), fftw_ns (FFTW's, per transform), x_fftw (the ratio of
// the two; the goal is at most 2). BM_RealFft runs the kernel this processor supports best,
// BM_RealFftPlain the plain kernel.

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <random>
#include <span>

#include "qtz_free_dsp/fft.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using qtz_free_dsp::FftKernel;
using qtz_free_dsp::RealPackedFft;

constexpr std::size_t BURST = 64;

class FftwPlan {
public:
    explicit FftwPlan(std::size_t n)
        : buffer_(fftwf_alloc_real(n + 2)),
          plan_(fftwf_plan_dft_r2c_1d(static_cast<int>(n), buffer_, reinterpret_cast<fftwf_complex*>(buffer_),
                                      FFTW_MEASURE)) {}
    ~FftwPlan() {
        fftwf_destroy_plan(plan_);
        fftwf_free(buffer_);
    }
    FftwPlan(const FftwPlan&) = delete;
    FftwPlan& operator=(const FftwPlan&) = delete;

    float* buffer() const { return buffer_; }
    void run() const { fftwf_execute(plan_); }

private:
    float* buffer_;
    fftwf_plan plan_;
};

void run(benchmark::State& state, FftKernel kernel) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const RealPackedFft fft = RealPackedFft::make(n);
    FftwPlan fftw(n);  // planning overwrites the buffer, so the noise is written after it
    float* noise = fftwf_alloc_real(n);
    float* ours = fftwf_alloc_real(n);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    for (std::size_t i = 0; i < n; ++i) noise[i] = uniform(rng);
    const std::span<float> buffer(ours, n);

    Clock::duration ours_total{}, fftw_total{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (std::size_t b = 0; b < BURST; ++b) {
            std::memcpy(ours, noise, n * sizeof(float));
            fft.forward(buffer, kernel);
            benchmark::ClobberMemory();
        }
        const auto t1 = Clock::now();
        for (std::size_t b = 0; b < BURST; ++b) {
            std::memcpy(fftw.buffer(), noise, n * sizeof(float));
            fftw.run();
            benchmark::ClobberMemory();
        }
        const auto t2 = Clock::now();
        ours_total += t1 - t0;
        fftw_total += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double transforms = static_cast<double>(state.iterations() * BURST);
    const double ours_ns = std::chrono::duration<double, std::nano>(ours_total).count() / transforms;
    const double fftw_ns = std::chrono::duration<double, std::nano>(fftw_total).count() / transforms;
    state.counters["ns"] = ours_ns;
    state.counters["fftw_ns"] = fftw_ns;
    state.counters["x_fftw"] = ours_ns / fftw_ns;
    fftwf_free(ours);
    fftwf_free(noise);
}

void BM_RealFft(benchmark::State& state) { run(state, FftKernel::Best); }
void BM_RealFftPlain(benchmark::State& state) { run(state, FftKernel::Plain); }

}  // namespace

BENCHMARK(BM_RealFft)->Arg(256)->Arg(1024)->Arg(4096)->UseManualTime();
BENCHMARK(BM_RealFftPlain)->Arg(256)->Arg(1024)->Arg(4096)->UseManualTime();

BENCHMARK_MAIN();
