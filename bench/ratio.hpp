#pragma once
// How the benchmarks report a figure beside its baseline timed in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace bench {

/// Sets ns_per_frame, <baseline>_ns_per_frame and x_<baseline> (the ratio of the two) and the
/// items processed, from the total times of `frames` frames.
inline void report_ratio(benchmark::State& state, double frames, std::chrono::nanoseconds timed,
                         std::chrono::nanoseconds baseline, const std::string& baseline_name) {
    const auto timed_ns = static_cast<double>(timed.count()), baseline_ns = static_cast<double>(baseline.count());
    state.counters["ns_per_frame"] = timed_ns / frames;
    state.counters[baseline_name + "_ns_per_frame"] = baseline_ns / frames;
    state.counters["x_" + baseline_name] = timed_ns / baseline_ns;
    state.SetItemsProcessed(static_cast<std::int64_t>(frames));
}

}  // namespace bench
