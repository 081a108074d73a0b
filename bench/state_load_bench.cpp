// The cost of a state load on the host's main thread, through Tallowin's shell in this process,
// as a ratio to loading the 100-byte state of the defaults, measured in the same run.
//
// Counters on every benchmark: ms_per_load (wall time of one load), defaults_ms_per_load (the
// same for the defaults' blob, timed right after each load) and x_defaults (the ratio of the
// two). The host's stream hands over everything asked for at once.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform_clap/entry_glue.hpp"
#include "platform_clap_testing/loaded_plugin.hpp"
#include "platform_clap_testing/state_streams.hpp"
#include "platform_clap_testing/test_host.hpp"
#include "skeinframe_clap/clap.hpp"
#include "skeinframe_clap/state.hpp"
#include "tallowin/plugin.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using skeinframe::state::UiPair;

constexpr skeinframe::clap::clap_plugin_entry ENTRY =
    skeinframe::clap::entry_of<skeinframe::ClapEntry<tallowin::TallowinPlugin>>();

std::vector<float> defaults() {
    std::vector<float> v;
    for (const auto& spec : tallowin::PARAMS) v.push_back(spec.default_value);
    return v;
}

std::vector<std::uint8_t> blob(const std::vector<UiPair>& ui) {
    return skeinframe::state::encode(tallowin::PARAMS, defaults(), 1.0f, ui);
}

// The largest state Tallowin's editor saves: its four preset pairs, each text at the cut.
std::vector<std::uint8_t> largest_saved() {
    const std::size_t cut = skeinframe::state::MAX_TEXT;
    return blob({{"preset.name", std::string(cut, 'n')},
                 {"preset.comment", std::string(cut, 'c')},
                 {"preset.place", "user:" + std::string(cut - 5, 'f')},
                 {"preset.modified", "1"}});
}

// The costliest blob a load accepts: as many pairs as allowed, filling the size limit, every
// value a preset text the editor state takes in.
std::vector<std::uint8_t> largest_accepted() {
    const std::size_t pairs = skeinframe::state::MAX_UI_PAIRS;
    const std::size_t head = blob({}).size();
    const std::size_t each = (skeinframe::state::MAX_BLOB - head) / pairs - 4 - 14;
    std::vector<UiPair> ui(pairs, UiPair{"preset.comment", std::string(each, 'c')});
    auto bytes = blob(ui);
    if (bytes.size() > skeinframe::state::MAX_BLOB) std::abort();
    return bytes;
}

void run(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
    skeinframe::clap::testing::TestHost host;
    skeinframe::clap::testing::LoadedPlugin plugin(host, ENTRY, "", tallowin::TallowinPlugin::ID.data());
    const auto base = blob({});
    const auto load = [&](const std::vector<std::uint8_t>& b) {
        if (!skeinframe::clap::testing::load_state(plugin.raw, *plugin.state, b)) {
            std::fprintf(stderr, "state load failed\n");
            std::abort();
        }
    };
    Clock::duration loads{}, baseline{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        load(bytes);
        const auto t1 = Clock::now();
        load(base);
        const auto t2 = Clock::now();
        loads += t1 - t0;
        baseline += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    const double ms = std::chrono::duration<double, std::milli>(loads).count() / n;
    const double base_ms = std::chrono::duration<double, std::milli>(baseline).count() / n;
    state.counters["ms_per_load"] = ms;
    state.counters["defaults_ms_per_load"] = base_ms;
    state.counters["x_defaults"] = ms / base_ms;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes.size()) * state.iterations());
}

// The defaults against themselves: the ratio shows the measurement's own spread.
void BM_LoadDefaults(benchmark::State& state) { run(state, blob({})); }
void BM_LoadLargestSaved(benchmark::State& state) { run(state, largest_saved()); }
void BM_LoadLargestAccepted(benchmark::State& state) { run(state, largest_accepted()); }

}  // namespace

BENCHMARK(BM_LoadDefaults)->UseManualTime();
BENCHMARK(BM_LoadLargestSaved)->UseManualTime();
BENCHMARK(BM_LoadLargestAccepted)->UseManualTime();

BENCHMARK_MAIN();
