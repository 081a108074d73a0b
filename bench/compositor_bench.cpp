// The cost of redrawing one changed knob of Tallowin's front panel at scale 2, beside a full-frame
// render of the same panel measured in the same run (design goal: at most 1/20 of it).
//
// Counters: full_us (a whole-frame render), damage_us (the render of the knob's damage after its
// state changed) and damage_to_full (the ratio of the two). In BM_KnobDamageAgainstFullFrame the
// Bit Depth knob's widget state turns and only its control is damaged (what the waveform screen
// then redraws is the screen's own damage). BM_DimmedKnobDamageAgainstFullFrame moves the dimmed
// Decay knob through the model and the bindings, as the editor view does (untimed), so its damage
// includes the fade over the faceplate.

#include <benchmark/benchmark.h>

#include <chrono>

#include "tallowin_testing/panel_compositor.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using tallowin::panel_test::Panel;
namespace ctl = tallowin::faceplate::control;

// Renders in bursts, so that each kind of render meets the caches as it leaves them when it
// runs frame after frame: BURST whole-frame renders, then BURST times `change` (untimed) and the
// render of the damage it leaves.
constexpr int BURST = 8;

template <class Change>
void run(benchmark::State& state, Change change) {
    Panel panel(2.0f);
    skeinframe::raster::Pixmap frame = panel.frame();
    (void)panel.render(frame);  // pictures decoded, scratch buffers at size
    Clock::duration full{}, damage{};
    int k = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < BURST; ++i) {
            panel.compositor.damage_all();
            benchmark::DoNotOptimize(panel.compositor.render(frame, *panel.face, panel.states).data());
        }
        full += Clock::now() - t0;
        for (int i = 0; i < BURST; ++i) {
            change(panel, k++ % 2 == 0);
            const auto t1 = Clock::now();
            benchmark::DoNotOptimize(panel.compositor.render(frame, *panel.face, panel.states).data());
            damage += Clock::now() - t1;
        }
    }
    const double n = static_cast<double>(state.iterations()) * BURST;
    const double full_us = std::chrono::duration<double, std::micro>(full).count() / n;
    const double damage_us = std::chrono::duration<double, std::micro>(damage).count() / n;
    state.counters["full_us"] = full_us;
    state.counters["damage_us"] = damage_us;
    state.counters["damage_to_full"] = damage_us / full_us;
}

void BM_KnobDamageAgainstFullFrame(benchmark::State& state) {
    run(state, [](Panel& panel, bool up) {
        panel.states[skeinframe::control_number(ctl::BIT_DEPTH)].value = up ? 0.62f : 0.38f;
        panel.compositor.damage_control(ctl::BIT_DEPTH);
    });
}

void BM_DimmedKnobDamageAgainstFullFrame(benchmark::State& state) {
    run(state, [](Panel& panel, bool up) {
        panel.set(tallowin::param::DECAY, up ? 0.65f : 0.35f);
        (void)panel.take_states();
    });
}

}  // namespace

BENCHMARK(BM_KnobDamageAgainstFullFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DimmedKnobDamageAgainstFullFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
