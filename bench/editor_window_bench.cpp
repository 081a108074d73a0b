// What the editor window costs in a host, through Tallowin's shell in this process on the display
// of $DISPLAY (skipped without one).
//
// BM_OpenEditor: set_parent until the window has presented the frame its first expose asks for,
// beside a bare child window of the window shell, of the same size, presenting one blank frame
// after its expose (the floor of opening any window): counters ms_to_shown, ms_set_parent,
// bare_ms_to_shown and x_bare. Goal: ms_to_shown under 50 ms.
// BM_IdleTick: one host timer tick of an open editor with nothing changing, beside a tick that
// repaints and presents the whole frame: counters us_per_idle_tick, us_per_full_tick and
// x_full (goal: next to nothing, far below 1/20).

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "platform_clap/entry_glue.hpp"
#include "platform_clap_testing/loaded_plugin.hpp"
#include "platform_clap_testing/test_host.hpp"
#include "platform_window/window.hpp"
#include "platform_window_testing/test_display.hpp"
#include "skeinframe_clap/clap.hpp"
#include "skeinframe_host_native/editor_window.hpp"
#include "skeinframe_host_native/present_soft.hpp"
#include "tallowin/plugin.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using skeinframe::clap::testing::LoadedPlugin;
using skeinframe::clap::testing::TestHost;
using skeinframe::window::testkit::TestDisplay;
using Instance = skeinframe::clap::Instance<skeinframe::Clap<tallowin::TallowinPlugin>>;

constexpr skeinframe::clap::clap_plugin_entry ENTRY =
    skeinframe::clap::entry_of<skeinframe::ClapEntry<tallowin::TallowinPlugin>>();

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Frames the instance's open window presented so far.
std::uint64_t presents(LoadedPlugin& plugin) {
    const auto& window = Instance::from(plugin.raw)->main_thread()->window();
    if (!window) return 0;
    const auto inner = window->inner().upgrade();
    return inner ? inner->borrow()->presents : 0;
}

bool set_parent(LoadedPlugin& plugin, xcb_window_t parent) {
    plugin.gui->create(plugin.raw, "x11", false);
    skeinframe::clap::clap_window w{};
    w.api = "x11";
    w.x11 = parent;
    return plugin.gui->set_parent(plugin.raw, &w);
}

// A host offering the GUI and its timers.
struct GuiHost : TestHost {
    GuiHost() { offer_timer = offer_gui = true; }
};

// The host's window (a top-level window on a connection of the benchmark's own), its host and
// Tallowin loaded in it.
struct EditorBench {
    std::unique_ptr<TestDisplay> display = TestDisplay::connect();
    xcb_window_t parent = display ? display->make_parent(1290, 150) : 0;
    GuiHost host;
    LoadedPlugin plugin{host, ENTRY, "", tallowin::TallowinPlugin::ID.data()};

    // Whether the benchmark can run: a display to open windows on.
    bool has_display(benchmark::State& state) const {
        if (display) return true;
        state.SkipWithError("needs an X display ($DISPLAY)");
        return false;
    }
};

// Presents one blank frame of its size on every draw.
class BlankHandler final : public skeinframe::window::WindowHandler {
public:
    BlankHandler(skeinframe::present::Presenter presenter, bool& drawn)
        : presenter_(std::move(presenter)), frame_(*skeinframe::raster::Pixmap::make(1290, 150)), drawn_(drawn) {
        (void)presenter_.resize(1290, 150, 1.0);
    }
    skeinframe::Result<void> draw() override {
        auto shown = presenter_.present(frame_, {}, true, false);
        drawn_ = true;
        return shown ? skeinframe::ok() : skeinframe::fail(shown.error());
    }
    void damage() override {}
    skeinframe::Result<void> resized(skeinframe::window::LogicalSize, double) override { return skeinframe::ok(); }
    skeinframe::window::EventStatus on_event(const skeinframe::window::Event&) override {
        return skeinframe::window::EventStatus::Captured;
    }
    void on_timer() override {}

private:
    skeinframe::present::Presenter presenter_;
    skeinframe::raster::Pixmap frame_;
    bool& drawn_;
};

void BM_OpenEditor(benchmark::State& state) {
    EditorBench bench;
    if (!bench.has_display(state)) return;
    auto& [display, parent, host, plugin] = bench;
    Clock::duration to_shown{}, in_set_parent{}, bare{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!set_parent(plugin, parent)) {
            state.SkipWithError("set_parent failed");
            return;
        }
        const auto t1 = Clock::now();
        // The frame drawn inside set_parent, then the one the window's first expose asks for.
        while (presents(plugin) < 2) host.fire_timers(plugin.raw);
        const auto t2 = Clock::now();
        plugin.gui->destroy(plugin.raw);

        const auto b0 = Clock::now();
        bool drawn = false;
        skeinframe::window::WindowSettings settings;
        settings.size = {1290, 150};
        settings.parent = skeinframe::window::ParentWindow::xcb(parent);
        settings.resizable = false;
        settings.scale = 1.0;
        auto window = skeinframe::window::open(
            settings,
            [&](const auto& context) -> skeinframe::Result<std::unique_ptr<skeinframe::window::WindowHandler>> {
                auto presenter = skeinframe::present::Presenter::make(context->connection(), context->window_id());
                if (!presenter) return skeinframe::fail(presenter.error());
                return std::unique_ptr<skeinframe::window::WindowHandler>(
                    std::make_unique<BlankHandler>(std::move(*presenter), drawn));
            });
        if (!window) {
            state.SkipWithError("the bare window did not open");
            return;
        }
        while (!drawn) window->pump();
        const auto b1 = Clock::now();
        window->close();

        to_shown += t2 - t0;
        in_set_parent += t1 - t0;
        bare += b1 - b0;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms_to_shown"] = ms(to_shown) / n;
    state.counters["ms_set_parent"] = ms(in_set_parent) / n;
    state.counters["bare_ms_to_shown"] = ms(bare) / n;
    state.counters["x_bare"] = ms(to_shown) / ms(bare);
}

void BM_IdleTick(benchmark::State& state) {
    EditorBench bench;
    if (!bench.has_display(state)) return;
    auto& [display, parent, host, plugin] = bench;
    if (!set_parent(plugin, parent)) {
        state.SkipWithError("set_parent failed");
        return;
    }
    // Settle: the expose's frame, the tooltip-free panel, no damage left.
    for (int i = 0; i < 20; ++i) {
        host.fire_timers(plugin.raw);
        std::this_thread::sleep_for(std::chrono::milliseconds(9));
    }
    const std::uint64_t settled = presents(plugin);
    Clock::duration idle{}, full{};
    for (auto _ : state) {
        // Ticks 9 ms apart, so that the view really ticks each time.
        std::this_thread::sleep_for(std::chrono::milliseconds(9));
        const auto t0 = Clock::now();
        host.fire_timers(plugin.raw);
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        idle += t1 - t0;

        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(9));
        if (const auto inner = Instance::from(plugin.raw)->main_thread()->window()->inner().upgrade()) {
            (void)inner->borrow_mut()->apply_scale(1.0);  // the whole frame to repaint
        }
        const auto f0 = Clock::now();
        host.fire_timers(plugin.raw);
        full += Clock::now() - f0;
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    const double idle_presents = static_cast<double>(presents(plugin) - settled) - n;  // less the full ones
    state.counters["us_per_idle_tick"] = ms(idle) * 1000.0 / n;
    state.counters["us_per_full_tick"] = ms(full) * 1000.0 / n;
    state.counters["x_full"] = ms(idle) / ms(full);
    state.counters["idle_presents"] = idle_presents;
    plugin.gui->destroy(plugin.raw);
}

}  // namespace

BENCHMARK(BM_OpenEditor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_IdleTick)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

BENCHMARK_MAIN();
