// The quantiser's power: its speed beside the C library's powf, and the long check of its
// accuracy over every float of [2^-30, 1] for a few exponents, outside the regular suite.
//
// BM_PowerSpeed/<form>: ns_per_value for 4096 values in [2^-30, 1] at the exponent 1/10^0.35, and
// x_powf, the ratio to powf on the same values timed in the same iterations.
//
// BM_PowerEveryFloat/<y>: every float x in [2^-30, 1] (251,658,241 of them, about a minute each)
// against the correctly rounded x^y (power_reference.hpp): counters floats, misrounded,
// powf_misrounded (the C library on the same inputs), beyond_one_ulp (must be 0), near_midpoint
// (inputs the reference settled in quad precision) and lanes_differ (the widest lane form here
// against the one-lane form; must be 0). Run only these with --benchmark_filter=EveryFloat, or skip them
// with --benchmark_filter=Speed.

#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "crush_run.hpp"
#include "power.hpp"
#include "qtz_free_dsp_testing/power_reference.hpp"

namespace {

using qtz_free_dsp::detail::power;
using Clock = std::chrono::steady_clock;

constexpr float Y = 0.44668359f;  // 1 / 10^0.35, the forward warp at Gamma 0.35

std::vector<float> values(std::size_t n) {
    std::vector<float> v(n);
    const auto lo = std::bit_cast<std::uint32_t>(0x1p-30f), hi = std::bit_cast<std::uint32_t>(1.0f);
    for (std::size_t i = 0; i < n; ++i) v[i] = std::bit_cast<float>(lo + static_cast<std::uint32_t>((hi - lo) / n * i));
    return v;
}

using qtz_free_dsp::detail::Lanes;

// One lane (the per-sample formulas' form), or a lane form of the crush.
void BM_PowerSpeed(benchmark::State& state, int lanes) {
    const std::vector<float> x = values(4096);
    std::vector<float> out(x.size()), ref(x.size());
    const Lanes form = lanes == 16 ? Lanes::Sixteen : lanes == 8 ? Lanes::Eight : Lanes::Four;
    if (lanes > 1 && !qtz_free_dsp::detail::lanes_available(form)) {
        state.SkipWithError("this lane form is not available here");
        return;
    }
    Clock::duration ours{}, powf{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (lanes == 1) {
            for (std::size_t i = 0; i < x.size(); ++i) out[i] = power(x[i], Y);
        } else {
            qtz_free_dsp::detail::power_in(form, x.data(), x.size(), Y, out.data());
        }
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (std::size_t i = 0; i < x.size(); ++i) ref[i] = std::pow(x[i], Y);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        ours += t1 - t0;
        powf += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations() * x.size());
    state.counters["ns_per_value"] = std::chrono::duration<double, std::nano>(ours).count() / n;
    state.counters["x_powf"] =
        std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(powf).count();
}

void BM_PowerEveryFloat(benchmark::State& state, float y) {
    const auto first = std::bit_cast<std::uint32_t>(0x1p-30f), last = std::bit_cast<std::uint32_t>(1.0f);
    constexpr std::uint32_t CHUNK = 4096;
    std::vector<float> x(CHUNK), lanes(CHUNK);
    const Lanes widest = qtz_free_dsp::detail::widest_lanes();
    double floats = 0, misrounded = 0, powf_misrounded = 0, beyond = 0, near = 0, lanes_differ = 0;
    for (auto _ : state) {
        for (std::uint32_t start = first; start <= last; start += CHUNK) {
            const std::uint32_t n = std::min<std::uint32_t>(CHUNK, last - start + 1);
            for (std::uint32_t i = 0; i < n; ++i) x[i] = std::bit_cast<float>(start + i);
            qtz_free_dsp::detail::power_in(widest, x.data(), n, y, lanes.data());
            for (std::uint32_t i = 0; i < n; ++i) {
                bool close = false;
                const float want = power_reference::correctly_rounded(x[i], y, &close);
                const float got = power(x[i], y);
                const std::uint32_t apart = power_reference::ulps_apart(want, got);
                floats += 1;
                near += close;
                misrounded += apart != 0;
                beyond += apart > 1;
                powf_misrounded += std::pow(x[i], y) != want;
                lanes_differ += std::bit_cast<std::uint32_t>(lanes[i]) != std::bit_cast<std::uint32_t>(got);
            }
        }
    }
    state.counters["floats"] = floats;
    state.counters["misrounded"] = misrounded;
    state.counters["powf_misrounded"] = powf_misrounded;
    state.counters["beyond_one_ulp"] = beyond;
    state.counters["near_midpoint"] = near;
    state.counters["lanes_differ"] = lanes_differ;
}

}  // namespace

BENCHMARK_CAPTURE(BM_PowerSpeed, one_lane, 1)->UseManualTime();
BENCHMARK_CAPTURE(BM_PowerSpeed, four_lanes, 4)->UseManualTime();
BENCHMARK_CAPTURE(BM_PowerSpeed, eight_lanes, 8)->UseManualTime();
BENCHMARK_CAPTURE(BM_PowerSpeed, sixteen_lanes, 16)->UseManualTime();
// Both warps at Gamma 0.35, the limits of γ and their squares' exponents, and a whole exponent,
// whose exact results can sit on midpoints.
BENCHMARK_CAPTURE(BM_PowerEveryFloat, inverse_gamma_0_35, 0.44668359f)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PowerEveryFloat, gamma_0_35, 2.2387211f)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PowerEveryFloat, gamma_min, 0.1f)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PowerEveryFloat, gamma_max, 10.0f)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PowerEveryFloat, half, 0.5f)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PowerEveryFloat, three, 3.0f)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
