// The engine's cost per stereo frame at 48 kHz in host blocks of 512 frames, as a ratio to a
// plain stereo gain loop over the same buffers measured in the same run.
//
// Counters on every benchmark: ns_per_frame (wall time per stereo frame), gain_loop_ns_per_frame
// (the same for the gain loop, timed in bursts interleaved with the engine's) and x_gain_loop
// (the ratio of the two). Denormals are flushed, as the plug-in's processor does.

#include <benchmark/benchmark.h>
#include <xmmintrin.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "ratio.hpp"
#include "tallowin/engine.hpp"
#include "tallowin/params.hpp"
#include "test_signal.hpp"

namespace {

using bench::SAMPLE_RATE;
constexpr std::size_t HOST_BLOCK = 512;
constexpr std::size_t RING = 48000;  // one second of audio, processed window by window in place

using Clock = std::chrono::steady_clock;

// One second of a stereo test signal: two detuned tones with a slow swell.
struct Audio {
    std::vector<float> left, right;
    Audio() : left(RING), right(RING) {
        for (std::size_t i = 0; i < RING; ++i) {
            left[i] = bench::test_signal(i, false);
            right[i] = bench::test_signal(i, true);
        }
    }
    // The next host block's window, walking round the ring.
    std::array<std::span<float>, 2> window(std::size_t& at) {
        if (at + HOST_BLOCK > RING) at = 0;
        std::array<std::span<float>, 2> w{std::span(left).subspan(at, HOST_BLOCK),
                                          std::span(right).subspan(at, HOST_BLOCK)};
        at += HOST_BLOCK;
        return w;
    }
};

struct FlushDenormals {
    unsigned saved = _mm_getcsr();
    FlushDenormals() { _mm_setcsr(saved | 0x8040); }
    ~FlushDenormals() { _mm_setcsr(saved); }
};

// The baseline: a plain stereo gain loop, in place.
void gain_loop(std::span<float> left, std::span<float> right, float gain) {
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] *= gain;
        right[i] *= gain;
    }
}

// Host blocks per timed burst. Each benchmark iteration takes the next BURST windows of its ring,
// times the engine over them (the benchmark's manual time), then times the gain loop over the
// same windows, so both find the audio at the same cache level and see the same machine load.
constexpr std::size_t BURST = 16;

using Window = std::array<std::span<float>, 2>;

class Timing {
public:
    explicit Timing(benchmark::State& state) : state_(state) {}
    // Runs `engine_block` (Window&) over the next BURST windows of `audio`, then the gain loop.
    template <class Block>
    void burst(Audio& audio, Block&& engine_block) {
        std::array<Window, BURST> windows;
        for (Window& w : windows) w = audio.window(at_);
        const auto t0 = Clock::now();
        for (Window& w : windows) engine_block(w);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        gain_ = 1.0f / gain_;  // alternate bursts undo each other, so the level stays put
        benchmark::DoNotOptimize(gain_);
        for (Window& w : windows) gain_loop(w[0], w[1], gain_);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        engine_ += t1 - t0;
        gain_total_ += t2 - t1;
        state_.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    ~Timing() {
        bench::report_ratio(state_, static_cast<double>(state_.iterations() * BURST * HOST_BLOCK), engine_, gain_total_,
                            "gain_loop");
    }

private:
    benchmark::State& state_;
    std::size_t at_ = 0;
    float gain_ = 1.001f;
    Clock::duration engine_{}, gain_total_{};
};

// The gain loop against itself: the ratio shows the measurement's own spread.
void BM_GainLoop(benchmark::State& state) {
    FlushDenormals ftz;
    Audio audio;
    float gain = 1.001f;
    Timing timing(state);
    for (auto _ : state) {
        gain = 1.0f / gain;
        benchmark::DoNotOptimize(gain);
        timing.burst(audio, [&](Window& w) { gain_loop(w[0], w[1], gain); });
    }
}

// Sets every parameter of PARAMS to its default, then the given overrides.
tallowin::TallowinEngine engine_with(std::initializer_list<std::pair<skeinframe::ParamIndex, float>> overrides) {
    tallowin::TallowinEngine engine(SAMPLE_RATE);
    for (std::size_t i = 0; i < tallowin::param::COUNT; ++i) {
        engine.set_param(skeinframe::param_index(i), tallowin::PARAMS[i].default_value);
    }
    for (const auto& [index, value] : overrides) engine.set_param(index, value);
    engine.reset();
    return engine;
}

void run_steady(benchmark::State& state, tallowin::TallowinEngine engine) {
    FlushDenormals ftz;
    Audio audio;
    Timing timing(state);
    for (auto _ : state) {
        timing.burst(audio, [&](Window& w) { engine.process(w); });
    }
}

void BM_EngineDefault(benchmark::State& state) { run_steady(state, engine_with({})); }

void BM_EngineAutoGain(benchmark::State& state) {
    using namespace tallowin::param;
    run_steady(state, engine_with({{AUTO_GAIN, 1.0f}, {GAMMA, 0.35f}, {SMOOTHING, 40.0f}, {BIT_DEPTH, 5.5f}}));
}

// All ten parameters take a new value before every 32-sample control block.
void BM_EngineAutomated(benchmark::State& state) {
    FlushDenormals ftz;
    Audio audio;
    tallowin::TallowinEngine engine = engine_with({});
    std::size_t tick = 0;
    Timing timing(state);
    for (auto _ : state) {
        timing.burst(audio, [&](Window& w) {
            for (std::size_t k = 0; k < HOST_BLOCK; k += 32, ++tick) {
                const auto values = bench::automation(tick);
                for (std::size_t i = 0; i < values.size(); ++i) {
                    engine.set_param(skeinframe::param_index(i), static_cast<float>(values[i]));
                }
                const std::array<std::span<float>, 2> part{w[0].subspan(k, 32), w[1].subspan(k, 32)};
                engine.process(part);
            }
        });
    }
}

}  // namespace

BENCHMARK(BM_GainLoop)->UseManualTime();
BENCHMARK(BM_EngineDefault)->UseManualTime();
BENCHMARK(BM_EngineAutoGain)->UseManualTime();
BENCHMARK(BM_EngineAutomated)->UseManualTime();

BENCHMARK_MAIN();
