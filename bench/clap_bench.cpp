// What a host pays for Tallowin: the built Tallowin.clap loaded through `clap_entry` by the
// CLAP test kit and timed rendering 2^22 stereo frames at 48 kHz in blocks of 512 and
// 64 frames, beside Floor.clap (a stereo gain, the least a CLAP effect does) timed through the
// same host code on a stream of its own, in alternating bursts of the same run.
//
// Counters on every benchmark: ns_per_frame (wall time per stereo frame through `process`),
// floor_ns_per_frame (the same for the floor) and x_floor (the ratio of the two). The Floor case
// times the floor against itself: its ratio shows the measurement's own spread.
//
// Cases: Default; Gamma (Gamma 0.35); GammaSmoothingAuto (Gamma 0.35, Smoothing 40 %, Bit Depth
// 5.5, Auto Gain on); Automated (all ten parameters changed by events every 32 frames).

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform_clap_testing/event_lists.hpp"
#include "platform_clap_testing/loaded_plugin.hpp"
#include "platform_clap_testing/test_host.hpp"
#include "ratio.hpp"
#include "tallowin/params.hpp"
#include "test_signal.hpp"

namespace {

namespace kit = skeinframe::clap::testing;
using Clock = std::chrono::steady_clock;
using bench::SAMPLE_RATE;
using skeinframe::clap::clap_id;

constexpr std::size_t SECOND = 48000;
// Frames per timed burst: the plug-in renders this many, then the floor as many of its own.
constexpr std::size_t BURST_FRAMES = 8192;

// Where an instance comes from: a CLAP library and a plug-in id in it.
struct Source {
    const char* path;
    const char* id;
};
constexpr Source FLOOR{FLOOR_CLAP_PATH, "bench.floor.gain"};
constexpr Source TALLOWIN{TALLOWIN_CLAP_PATH, "labs.ostrel.tallowin"};

clap_id id_of(std::size_t position) { return skeinframe::id_value(tallowin::PARAMS[position].id); }

// Adds the Automated case's ten changes for control block `tick`, stamped at `time`.
void automate(kit::InputList& list, std::uint32_t time, std::size_t tick) {
    const auto values = bench::automation(tick);
    for (std::size_t i = 0; i < values.size(); ++i) list.value(time, id_of(i), values[i]);
}

enum class Case { Floor, Default, Gamma, GammaSmoothingAuto, Automated };

struct Setting {
    skeinframe::ParamIndex index;
    double value;
};

std::vector<Setting> settings_of(Case c) {
    using namespace tallowin::param;
    switch (c) {
        case Case::Gamma: return {{GAMMA, 0.35}};
        case Case::GammaSmoothingAuto: return {{GAMMA, 0.35}, {SMOOTHING, 40.0}, {BIT_DEPTH, 5.5}, {AUTO_GAIN, 1.0}};
        default: return {};
    }
}

// A host's render of 2^22 stereo frames (87 s): separate input and output buffers that together
// outgrow the processor's caches, as when a host renders a file. The input stays as it was, so
// every pass is the same audio. Made once for the whole run: `which` tells the two renders apart.
struct Render {
    static constexpr std::size_t FRAMES = std::size_t{1} << 22;
    std::vector<float> in[2], out[2];

    static Render& of(int which) {
        static Render renders[2];
        return renders[which];
    }

private:
    Render() {
        for (int c = 0; c < 2; ++c) {
            in[c].resize(FRAMES);
            out[c].assign(FRAMES, 0.0f);
            for (std::size_t i = 0; i < SECOND; ++i) in[c][i] = bench::test_signal(i, c == 1);
            for (std::size_t i = SECOND; i < FRAMES; ++i) in[c][i] = in[c][i % SECOND];
        }
    }
};

// A render in host blocks: one block whose channel pointers walk along the render's buffers.
struct Stream {
    Render& render;
    kit::StereoBlock block;

    Stream(int which, std::uint32_t frames) : render(Render::of(which)), block(frames, false) {}
    std::size_t blocks() const { return Render::FRAMES / block.frames; }
    // Block b of the render.
    kit::StereoBlock& at(std::size_t b) {
        for (int c = 0; c < 2; ++c) {
            block.in_ptrs[c] = render.in[c].data() + b * block.frames;
            block.out_ptrs[c] = render.out[c].data() + b * block.frames;
        }
        return block;
    }
};

// A second's worth of each block's events, used round and round.
struct Events {
    std::vector<std::unique_ptr<kit::InputList>> lists;

    Events(std::uint32_t frames, bool automated) {
        std::size_t tick = 0;
        for (std::size_t at = 0; at + frames <= SECOND; at += frames) {
            auto list = std::make_unique<kit::InputList>();
            if (automated) {
                for (std::uint32_t t = 0; t < frames; t += 32) automate(*list, t, tick++);
            }
            lists.push_back(std::move(list));
        }
    }
    const kit::InputList& of(std::size_t b) const { return *lists[b % lists.size()]; }
};

// An active instance of one plug-in.
struct Instance {
    Instance(kit::TestHost& h, Source from) : plugin(h, kit::load_entry(from.path), from.path, from.id) {
        if (!plugin.activate(SAMPLE_RATE)) std::abort();
    }
    kit::LoadedPlugin plugin;
    kit::OutputList out;
};

void run(benchmark::State& state, Case c, std::uint32_t frames) {
    kit::TestHost h;
    Instance timed(h, c == Case::Floor ? FLOOR : TALLOWIN);
    Instance floor(h, FLOOR);
    // Each plug-in renders its own stream, so neither finds the other's audio in the caches.
    Stream timed_audio(0, frames), floor_audio(1, frames);
    const Events events(frames, c == Case::Automated);
    const kit::InputList no_events;

    // The settings go in with the first block; a second of audio then lets the smoothing settle.
    kit::InputList first;
    for (const Setting& s : settings_of(c)) first.value(0, id_of(skeinframe::index_of(s.index)), s.value);
    timed.plugin.process(timed_audio.at(0), first, timed.out);
    const std::size_t settle = SECOND / frames;
    for (std::size_t b = 1; b < settle; ++b) timed.plugin.process(timed_audio.at(b), events.of(b), timed.out);

    const std::size_t burst = BURST_FRAMES / frames;
    std::size_t at = settle;
    Clock::duration timed_total{}, floor_total{};
    for (auto _ : state) {
        if (at + burst > timed_audio.blocks()) at = 0;
        const auto t0 = Clock::now();
        for (std::size_t b = at; b < at + burst; ++b) timed.plugin.process(timed_audio.at(b), events.of(b), timed.out);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (std::size_t b = at; b < at + burst; ++b) floor.plugin.process(floor_audio.at(b), no_events, floor.out);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        at += burst;
        timed_total += t1 - t0;
        floor_total += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        timed.out.events.clear();
    }
    bench::report_ratio(state, static_cast<double>(state.iterations() * burst * frames), timed_total, floor_total,
                        "floor");
}

}  // namespace

int main(int argc, char** argv) {
    const std::pair<const char*, Case> cases[] = {{"Floor", Case::Floor},
                                                  {"Default", Case::Default},
                                                  {"Gamma", Case::Gamma},
                                                  {"GammaSmoothingAuto", Case::GammaSmoothingAuto},
                                                  {"Automated", Case::Automated}};
    for (const std::uint32_t frames : {512u, 64u}) {
        for (const auto& [name, which] : cases) {
            const Case c = which;
            const std::string title = std::string("BM_Clap/") + name + "/" + std::to_string(frames);
            benchmark::RegisterBenchmark(title.c_str(), [c, frames](benchmark::State& s) {
                run(s, c, frames);
            })->UseManualTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
