// The editor view's frame costs on Tallowin's front panel, each beside a baseline measured in the
// same run (design goals: one knob's redraw under 0.5 ms at zoom 1, a full frame at zoom 2 under
// 8 ms).
//
// BM_KnobDragStepAt1: one step of a drag on the Bit Depth knob as the window host drives it
// (handle the move, tick, render): the knob, its tooltip, whose text follows the value, and the
// waveform screen, which draws with Bit Depth, are redrawn. Counters: step_us, full_us (a
// whole-frame render through the view at zoom 1), step_to_full (their ratio) and step_of_goal
// (step_us over 500 µs).
//
// BM_FullFrameAt2: a whole-frame render through the view at zoom 2. Counters: view_us,
// compositor_us (the compositor alone rendering the same panel whole), view_to_compositor (their
// ratio) and view_of_goal (view_us over 8000 µs).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <utility>

#include "skeinframe/editor_view.hpp"
#include "skeinframe_bridge/host_events.hpp"
#include "skeinframe_bridge/link.hpp"
#include "tallowin_testing/panel_compositor.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace skeinframe;
namespace ctl = tallowin::faceplate::control;

// Takes the host-bound events of a drain and forgets them.
class Sink final : public HostEvents {
public:
    void param_value(ParamIndex, float) noexcept override {}
    void gesture_begin(ParamIndex) noexcept override {}
    void gesture_end(ParamIndex) noexcept override {}
};

// The product's editor as its window host drives it.
struct Window {
    explicit Window(float scale)
        : bridge(tallowin::panel_test::Panel::make_bridge()),
          link(std::move(bridge.engine_end)),
          state(tallowin::state(std::make_unique<UiLink>(std::move(bridge.ui_link)))),
          view(EditorView::make(state, tallowin::PLUGIN_UI.raster())) {
        view.set_scale(scale);
        view.set_badge(tallowin::panel_test::badge());
        frame = *raster::Pixmap::make(view.compositor().frame_size().w, view.compositor().frame_size().h);
        (void)view.render(state, frame);
    }
    double full_render() {
        view.set_scale(view.compositor().scale());
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(view.render(state, frame).data());
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }

    native::Bridge bridge;
    Link link;
    EditorState state;
    EditorView view;
    raster::Pixmap frame = *raster::Pixmap::make(1, 1);
    Sink sink;
};

constexpr int BURST = 8;

void BM_KnobDragStepAt1(benchmark::State& bench) {
    Window w(1.0f);
    const Rect knob = tallowin::faceplate::CONTROLS[control_number(ctl::BIT_DEPTH)].rect;
    const float x = knob.x + knob.w / 2, y = knob.y + knob.h / 2;
    double now = 1000.0;
    w.view.handle(w.state, RawEvent{raw::Down{{}, {x, y}, Button::Left}, now});
    w.view.handle(w.state, RawEvent{raw::Move{{}, {x, y - 10}}, now += 1});  // the drag begins
    w.view.tick(w.state, now);
    (void)w.view.render(w.state, w.frame);
    double step = 0.0, full = 0.0;
    float py = y - 10;
    int k = 0;
    for (auto _ : bench) {
        for (int i = 0; i < BURST; ++i) full += w.full_render();
        for (int i = 0; i < BURST; ++i) {
            py += (k++ / 20) % 2 == 0 ? -1.0f : 1.0f;  // 20 units up, 20 down, …
            const auto t0 = Clock::now();
            w.view.handle(w.state, RawEvent{raw::Move{{}, {x, py}}, now += 16});
            w.view.tick(w.state, now);
            benchmark::DoNotOptimize(w.view.render(w.state, w.frame).data());
            step += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        }
        w.link.ui_to_host(w.sink);  // the host's flush keeps the ring from filling
    }
    const double n = static_cast<double>(bench.iterations()) * BURST;
    bench.counters["step_us"] = step / n;
    bench.counters["full_us"] = full / n;
    bench.counters["step_to_full"] = step / full;
    bench.counters["step_of_goal"] = step / n / 500.0;
}

void BM_FullFrameAt2(benchmark::State& bench) {
    Window w(2.0f);
    tallowin::panel_test::Panel panel(2.0f);
    raster::Pixmap frame = panel.frame();
    (void)panel.render(frame);
    double view = 0.0, compositor = 0.0;
    for (auto _ : bench) {
        for (int i = 0; i < BURST; ++i) view += w.full_render();
        for (int i = 0; i < BURST; ++i) {
            panel.compositor.damage_all();
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(panel.compositor.render(frame, *panel.face, panel.states).data());
            compositor += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        }
    }
    const double n = static_cast<double>(bench.iterations()) * BURST;
    bench.counters["view_us"] = view / n;
    bench.counters["compositor_us"] = compositor / n;
    bench.counters["view_to_compositor"] = view / compositor;
    bench.counters["view_of_goal"] = view / n / 8000.0;
}

}  // namespace

BENCHMARK(BM_KnobDragStepAt1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullFrameAt2)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
