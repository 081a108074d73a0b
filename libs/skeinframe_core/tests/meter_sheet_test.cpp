// Draws the level meter over a few readings and the scope over a few traces onto one sheet for a
// person to look at (meters_x1.png and meters_x2.png under $SKEINFRAME_TEST_OUT, else /tmp).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "skeinframe_core/meter.hpp"
#include "skeinframe_core/pixel_font.hpp"
#include "skeinframe_core/scope.hpp"
#include "skeinframe_core_testing/widget_test_support.hpp"

namespace skeinframe {
namespace {

using namespace widget_test;

// Negative infinity dB stands for a channel with no signal.
constexpr float SILENT = -std::numeric_limits<float>::infinity();
// Sheet geometry in logical units before scaling. Each reading gets a CELL_W column with a LABEL_H
// label strip, and meters sit above scopes. Six columns give a 780 by 260 sheet at scale 1.
constexpr float CELL_W = 130, LABEL_H = 16, METER_ROW = 170, SCOPE_ROW = 90;
const Colour BACKGROUND = Colour::rgba8(32, 32, 36);
const Colour LABEL = Colour::rgba8(200, 200, 206);

struct MeterSample {
    const char* label;
    MeterReading reading;
};

// When baseline is set, the scope is given a ScopeBaseline before drawing.
struct ScopeSample {
    const char* label;
    std::vector<float> samples;
    bool baseline = false;
};

// A sine of 0.21 rad per sample scaled by a slow cosine, so the trace's height varies along the
// cell. Amplitude scales the whole wave; 1.6 is the one used for the "past range" cell.
std::vector<float> wave(std::size_t n, float amplitude) {
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) s[i] = amplitude * std::sin(float(i) * 0.21f) * std::cos(float(i) * 0.037f);
    return s;
}

// Centres the text in its cell at text scale 1.5: left + (130 - width) / 2, four units below top.
void label(Pixmap& p, const char* text, float left, float top, const Transform& t) {
    text::draw(p, text, LABEL, t, left + (CELL_W - text::width(text, 1.5f)) / 2, top + 4, 1.5f);
}

Pixmap sheet(float scale) {
    // Each reading gives the channel count, then per-channel levels and peaks in dB. "no channels"
    // uses the default reading.
    const MeterSample meters[] = {
        {"no channels", {}},
        {"silence", {2, {SILENT, SILENT}, {SILENT, SILENT}}},
        {"mono -20", {1, {-20, SILENT}, {-20, SILENT}}},
        {"-30 peak -5", {1, {-30, SILENT}, {-5, SILENT}}},
        {"-14 -30", {2, {-14, -30}, {-5, -22}}},
        {"full +6", {2, {6, 3}, {6, 6}}},
    };
    const ScopeSample scopes[] = {
        {"no samples", {}},
        {"two samples", {-0.5f, 0.5f}},
        {"wave", wave(200, 0.8f)},
        {"past range", wave(200, 1.6f)},
        {"baseline", wave(200, 0.6f), true},
    };
    // The meter row sets the column count; the five scopes fill the first five columns.
    constexpr std::size_t columns = std::size(meters);
    // The canvas is sized in logical units and scaled, so the same layout renders at 1x and 2x.
    Pixmap p = canvas(CELL_W * float(columns), METER_ROW + SCOPE_ROW, scale);
    p.fill(BACKGROUND);
    const Transform t = Transform::from_scale(scale, scale);

    // One Meter is reused. Its reading is replaced through borrow_mut before each draw.
    Meter meter;
    for (std::size_t c = 0; c < columns; ++c) {
        const float left = CELL_W * float(c);
        label(p, meters[c].label, left, 0, t);
        *meter.reading.borrow_mut() = meters[c].reading;
        // A 21-wide meter centred in its cell, starting just below the label. Its height is 170 -
        // 16 - 12 = 142.
        meter.draw(p, {left + (CELL_W - 21) / 2, LABEL_H + 4, 21, METER_ROW - LABEL_H - 12}, t, {});
    }
    // One Scope is reused the same way. Its samples and baseline are reset for each cell, so no
    // cell keeps the previous cell's baseline.
    Scope scope;
    for (std::size_t c = 0; c < std::size(scopes); ++c) {
        const float left = CELL_W * float(c), top = METER_ROW;
        label(p, scopes[c].label, left, top, t);
        *scope.samples.borrow_mut() = scopes[c].samples;
        scope.baseline =
            scopes[c].baseline ? std::optional(ScopeBaseline{Colour::rgba8(255, 255, 255, 60), 1}) : std::nullopt;
        // A dark panel fills the same rectangle the scope then draws into.
        p.fill_rect(left + 8, top + LABEL_H + 4, CELL_W - 16, SCOPE_ROW - LABEL_H - 12,
                    raster::Paint::colour(Colour::rgba8(20, 18, 19)), t);
        scope.draw(p, {left + 8, top + LABEL_H + 4, CELL_W - 16, SCOPE_ROW - LABEL_H - 12}, t, {});
    }
    return p;
}

// Only the file size is checked, to show a real image was written. The look is left for a person
// to judge.
TEST(MeterSheet, MetersAndScopesOverTheirReadings) {
    for (float scale : {1.0f, 2.0f}) {
        const Pixmap p = sheet(scale);
        const auto path = write_png(p, str("meters_x", int(scale), ".png"));
        EXPECT_TRUE(std::filesystem::file_size(path) > 1000) << path;
    }
}

}  // namespace
}  // namespace skeinframe
