// The waveform screen: the crushed cycle, when the widget repaints, and what it draws
// (crush_view_default.png and crush_view_low_bits.png under $SKEINFRAME_TEST_OUT, else /tmp,
// for a person to look at).

#include "qtz_free_ui/crush_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "platform_raster/pixmap.hpp"
#include "skeinframe/editor_state.hpp"
#include "skeinframe_core/unbound_binding.hpp"

namespace {

using namespace skeinframe;
using qtz_free_ui::crush_view::crush_cycle;
using qtz_free_ui::crush_view::CrushCycle;
using qtz_free_ui::crush_view::CrushView;
using raster::Pixmap;
using raster::Rgba8;
using raster::Transform;

// A plain parameter range with one decimal place; the two toggles use ParamSpec::toggle instead.
constexpr ParamSpec spec(std::string_view name, float min, float max, float def) {
    ParamSpec s;
    s.name = name;
    s.min = min;
    s.max = max;
    s.default_value = def;
    s.decimals = 1;
    return s;
}

// The seven settings the screen reads, then one it does not.
constexpr ParamSpec PARAMS[] = {
    spec("Gain", 0, 20, 0),      ParamSpec::toggle("Auto Gain"), spec("Gamma", -1, 1, 0),
    spec("Bit Depth", 1, 16, 4), spec("Smoothing", 0, 100, 0),   ParamSpec::toggle("Crush Mode"),
    spec("Mix", 0, 100, 100),    spec("Decay", 1, 5000, 115),
};
// DECAY is at position 7, outside SEVEN, so changing it must not make the view repaint.
constexpr ParamIndex GAIN{0}, AUTO{1}, GAMMA{2}, BITS{3}, SMOOTHING{4}, MODE{5}, MIX{6}, DECAY{7};
constexpr std::array<ParamIndex, 7> SEVEN = {GAIN, AUTO, GAMMA, BITS, SMOOTHING, MODE, MIX};

// The one canvas control uses the same rectangle as AT, inside a 170 × 94 layout.
constexpr Control SCREEN[] = {
    {Rect{10, 10, 150, 74}, "display", nullptr, ControlKind(ControlKind::Canvas), ControlId{0}, {}}};
constexpr Layout LAYOUT{SCREEN, {}, Size{170, 94}};

// An engine link that drops every event and offers no telemetry, so EditorState can run without an
// engine.
class NoLink final : public EngineLink {
public:
    void send(const EngineEvent&) override {}
    void poll_host(const HostValueFn&) override {}
    void load(std::span<const float>) override {}
    TelemetryReader* telemetry() override { return nullptr; }
};

EditorState editor() {
    std::vector<std::unique_ptr<Binding>> bindings;
    bindings.push_back(std::make_unique<Unbound>());
    return EditorState(LAYOUT, PARAMS, std::move(bindings), std::make_unique<NoLink>());
}

// Values go in through edit, the same path the editor uses, so the view reads them back from the
// model.
void set(EditorState& state, ParamIndex p, float v) {
    state.edit([&](Edit& e) { e.set(p, v); });
}

// ---- the cycle ----

TEST(CrushCycle, IsOneSineCycleHalfAStepOffTheZeroCrossings) {
    // Default settings and 140 points, the count draw uses for a plot 140 wide.
    const auto cycle = crush_cycle({}, 140);
    ASSERT_EQ(cycle.size(), 140u);
    EXPECT_FLOAT_EQ(cycle[0].first, std::sin(3.14159265f / 140));
    for (std::size_t i = 0; i < 70; ++i) {
        // Point i + 70 is half a cycle later, so it is the negative of point i.
        EXPECT_NEAR(cycle[i].first, -cycle[i + 70].first, 1e-6f) << i;
        EXPECT_GT(cycle[i].first, 0.0f) << "no point lies on a zero crossing: " << i;
    }
}

TEST(CrushCycle, PassesTheSineThroughWhenTheQuantiserIsOpenOrMixedOut) {
    struct Case {
        CrushCycle settings;
        const char* what;
    };
    // Smoothing at 100 % opens the quantiser, and a Mix of 0 % (or below it) hides it whatever the
    // other settings are.
    const Case cases[] = {
        {{.smoothing = 100, .mix = 100}, "smoothing 100 %, mix 100 %"},
        {{.gain = 20, .gamma = 0.7f, .bits = 1, .mix = 0}, "mix 0 %"},
        {{.gamma = -0.4f, .bits = 2.5f, .smoothing = 40, .mix = 0, .automatic = true, .symmetric = true},
         "mix 0 %, auto"},
        {{.mix = -20}, "mix below 0 % counts as 0 %"},
    };
    for (const Case& c : cases) {
        // The tolerance allows for rounding when multiplying by the input level and dividing by it
        // again.
        for (const auto& [dry, wet] : crush_cycle(c.settings, 140)) ASSERT_NEAR(wet, dry, 2e-6f) << c.what;
    }
}

TEST(CrushCycle, TwentyDecibelsClipMostOfTheCycleAtATenthOfTheInputLevel) {
    const auto cycle = crush_cycle({.gain = 20, .mix = 100}, 140);
    // Clipping at a tenth of the input level shows at 0.1 / 0.7079458 ≈ 0.1413 once drawn at the
    // unit sine's scale.
    const float top = 0.1f / 0.7079458f;
    std::size_t flat = 0;
    for (const auto& [dry, wet] : cycle) {
        EXPECT_LE(std::fabs(wet), top + 1e-6f);
        if (std::fabs(std::fabs(wet) - top) < 1e-6f) ++flat;
    }
    // More than 120 of the 140 points sit on the clip level.
    EXPECT_GT(flat, 120u) << "flat tops at about ±0.1413";
    EXPECT_NEAR(top, 0.1413, 1e-4);
}

TEST(CrushCycle, TheAutomaticGainCrushesAtUnitLevelWithoutTheGainKnob) {
    // With the automatic gain on, Gain 20 dB and 0 dB must give equal cycles, and the output's
    // peak reaches 1.0 at 2 bits.
    const auto with_auto = crush_cycle({.gain = 20, .bits = 2, .automatic = true}, 64);
    const auto at_0db = crush_cycle({.gain = 0, .bits = 2, .automatic = true}, 64);
    EXPECT_EQ(with_auto, at_0db) << "the Gain knob does nothing while the automatic gain works";
    EXPECT_FLOAT_EQ(
        std::max_element(with_auto.begin(), with_auto.end(), [](auto a, auto b) { return a.second < b.second; })->second,
        1.0f);
}

// ---- when it repaints ----

TEST(CrushViewUpdate, RepaintsOnlyWhenOneOfItsSevenValuesChangesBitwise) {
    EditorState state = editor();
    CrushView view(SEVEN);
    // values is empty before the first update, so any model counts as a change.
    EXPECT_TRUE(view.update(state)) << "a fresh view";
    EXPECT_FALSE(view.update(state));
    set(state, DECAY, 500);
    EXPECT_FALSE(view.update(state)) << "Decay is not one of the seven";
    set(state, MIX, 100);
    // Mix defaults to 100, so setting it to 100 stores the same bits.
    EXPECT_FALSE(view.update(state)) << "the same bits";
    set(state, MIX, 40);
    EXPECT_TRUE(view.update(state));
    // Position 6 of values holds Mix.
    EXPECT_EQ((*view.values)[6], 40.0f);
    set(state, AUTO, 1);
    EXPECT_TRUE(view.update(state));
}

TEST(CrushViewUpdateDeath, APositionOutsideTheTableStops) {
    EditorState state = editor();
    // Position 12 lies beyond the 8 parameters the editor was built with.
    CrushView view({GAIN, AUTO, GAMMA, BITS, SMOOTHING, MODE, ParamIndex{12}});
    EXPECT_DEATH(view.update(state), "parameter index 12 is beyond the table of 8 parameters");
}

// ---- what it draws ----

constexpr Rect AT{10, 10, 150, 74};

// The pixmap is the layout's size times scale, and the transform maps logical units to pixels. At
// scale 2, the logical point (50, 47) is pixel (100, 94).
Pixmap render(CrushView& view, float scale) {
    Pixmap p = *Pixmap::make(static_cast<std::uint32_t>(170 * scale), static_cast<std::uint32_t>(94 * scale));
    view.draw(p, AT, Transform::from_scale(scale, scale), {});
    return p;
}

std::filesystem::path out_dir() {
    const char* dir = std::getenv("SKEINFRAME_TEST_OUT");
    // An unset or empty variable falls back to /tmp.
    std::filesystem::path path = dir && *dir ? dir : "/tmp";
    std::filesystem::create_directories(path);
    return path;
}

void save(const Pixmap& p, const std::string& name) {
    const auto png = p.encode_png();
    ASSERT_TRUE(png) << png.error().message;
    std::ofstream(out_dir() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
}

constexpr Rgba8 SCREEN_RGB{169, 184, 114, 255};
constexpr Rgba8 AXIS_RGB{142, 156, 92, 255};
constexpr Rgba8 WET_RGB{27, 34, 20, 255};

// The input trace (77 of 255) over the screen.
Rgba8 dry_over_screen() {
    // Blends the input colour over the screen at 77 / 255. Red is 169 + (60 - 169) × 77 / 255 ≈
    // 136.09, which rounds to 136, and the whole blend is (136, 150, 93).
    auto mix = [](int d, int s) { return static_cast<std::uint8_t>(std::lround(s + (d - s) * 77.0 / 255.0)); };
    return {mix(60, 169), mix(71, 184), mix(44, 114), 255};
}

::testing::AssertionResult near(Rgba8 got, Rgba8 want, int tolerance) {
    // The largest difference over the four channels decides the match.
    const int d = std::max(
        {std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b), std::abs(got.a - want.a)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << +got.r << ", " << +got.g << ", " << +got.b << ", " << +got.a
                                         << ") is not (" << +want.r << ", " << +want.g << ", " << +want.b << ", "
                                         << +want.a << ")";
}

TEST(CrushViewDraw, AFreshViewDrawsOnlyTheScreen) {
    CrushView view(SEVEN);
    const Pixmap p = render(view, 1);
    // Samples a grid inside AT; with no values, every sample must be the screen colour.
    for (std::uint32_t y = 10; y < 84; y += 7) {
        for (std::uint32_t x = 10; x < 160; x += 9) ASSERT_EQ(p.rgba_at(x, y), SCREEN_RGB) << x << ", " << y;
    }
    // Pixels outside the rectangle keep Rgba8{}, the pixmap's starting value.
    EXPECT_EQ(p.rgba_at(5, 5), Rgba8{}) << "nothing outside its rectangle";
    EXPECT_EQ(p.rgba_at(165, 90), Rgba8{});
}

TEST(CrushViewDraw, DrawsTheZeroLineAndBothTracesAtTheirHeights) {
    EditorState state = editor();
    set(state, GAIN, 20);  // flat tops at ±0.1413 of the half height
    CrushView view(SEVEN);
    ASSERT_TRUE(view.update(state));
    const Pixmap p = render(view, 2);
    save(p, "crush_view_clipped.png");

    // Plot: x0 15, width 140, half height 32, middle line 47 (logical); the quarter cycle at x ≈ 50.
    EXPECT_TRUE(near(p.rgba_at(100, 93), AXIS_RGB, 0)) << "the zero line";
    // Row 85 is logical 42.5, next to 47 - 0.1413 × 32 ≈ 42.48.
    EXPECT_TRUE(near(p.rgba_at(100, 85), WET_RGB, 0)) << "the output's flat top at 47 - 0.1413 × 32";
    // Row 30 is logical 15, the dry crest at 47 - 32; the tolerance of 2 absorbs blending
    // rounding.
    EXPECT_TRUE(near(p.rgba_at(100, 30), dry_over_screen(), 2)) << "the input's crest at 47 - 32";
    EXPECT_TRUE(near(p.rgba_at(100, 60), SCREEN_RGB, 0)) << "between the traces";
    // Pixel (240, 103) is logical (120, 51.5): x0 + 105 is three quarters across, and 47 + 4.52 is
    // the trough.
    EXPECT_TRUE(near(p.rgba_at(240, 103), WET_RGB, 0)) << "the flat trough at 47 + 0.1413 × 32, three quarters in";
    // Logical (12, 12) is inside AT but before the plot starts at 15.
    EXPECT_TRUE(near(p.rgba_at(24, 24), SCREEN_RGB, 0)) << "inside the inset";
}

TEST(CrushViewDraw, PicturesAtTwoSettingsForAPerson) {
    EditorState state = editor();
    CrushView view(SEVEN);
    ASSERT_TRUE(view.update(state));
    const Pixmap defaults = render(view, 2);
    save(defaults, "crush_view_default.png");

    set(state, BITS, 2);
    set(state, GAMMA, -0.3f);
    set(state, SMOOTHING, 30);
    set(state, MODE, 1);
    // Four changed values make update report a change; Crush Mode 1 is read as the Symmetric grid.
    ASSERT_TRUE(view.update(state));
    const Pixmap low = render(view, 2);
    save(low, "crush_view_low_bits.png");

    // Each picture's output passes through every point of its cycle: the pixel holding point i
    // (x0 + i × 140 / 139, 47 - v × 32, logical) lies within √2 pixels of the stroke's middle, so
    // the 3-pixel stroke covers it whole.
    for (const auto& [picture, settings] :
         {std::pair<const Pixmap*, CrushCycle>{&defaults, {}},
          std::pair<const Pixmap*, CrushCycle>{&low,
                                               {.gamma = -0.3f, .bits = 2, .smoothing = 30, .symmetric = true}}}) {
        // The same 140 points draw computes for a 140-wide plot, so each point lies on the drawn
        // output trace.
        const auto cycle = crush_cycle(settings, 140);
        for (std::size_t i = 0; i < cycle.size(); ++i) {
            const float v = std::clamp(cycle[i].second, -1.0f, 1.0f);
            // The step of 140 / 139 matches draw's division by n - 1.
            const float x = 15 + static_cast<float>(i) * 140 / 139, y = 47 - v * 32;
            ASSERT_TRUE(near(picture->rgba_at(static_cast<std::uint32_t>(2 * x), static_cast<std::uint32_t>(2 * y)),
                             WET_RGB, 6))
                << "point " << i << " at " << v;
        }
    }
    // Counts pixels in which some channel differs by more than 40 between the two pictures.
    std::size_t differ = 0;
    for (std::uint32_t y = 0; y < defaults.height(); ++y) {
        for (std::uint32_t x = 0; x < defaults.width(); ++x)
            differ += !near(defaults.rgba_at(x, y), low.rgba_at(x, y), 40);
    }
    EXPECT_GT(differ, 500u) << "the settings change the picture";
}

TEST(CrushViewDraw, ANarrowScreenStillPlotsTwoPoints) {
    EditorState state = editor();
    CrushView view(SEVEN);
    ASSERT_TRUE(view.update(state));
    Pixmap p = *Pixmap::make(40, 40);
    view.draw(p, Rect{10, 10, 8, 20}, Transform::identity(), {});  // plot width -2: from x 15 back to 13
    // Logical (11, 11) is inside the rectangle but outside the plot, so only the fill reaches it.
    EXPECT_EQ(p.rgba_at(11, 11), SCREEN_RGB);
    // With n clamped to 2, the dry points are +1 and -1, at x 15 and x 13 around the middle line
    // at y 20.
    EXPECT_NE(p.rgba_at(14, 19), SCREEN_RGB) << "the two points' traces on the middle line";
    // A zero-width rect skips the fill but still draws the traces, and nothing may stop the
    // program.
    view.draw(p, Rect{10, 10, 0, 20}, Transform::identity(), {});  // nothing to fill, no stop
}

}  // namespace
