// Draws every built-in widget in its main states onto one sheet for a person to look at
// (widgets_x1.png and widgets_x2.png under $SKEINFRAME_TEST_OUT, else /tmp).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skeinframe_core/bat.hpp"
#include "skeinframe_core/fader.hpp"
#include "skeinframe_core/field.hpp"
#include "skeinframe_core/knob.hpp"
#include "skeinframe_core/lamp.hpp"
#include "skeinframe_core/pixel_font.hpp"
#include "skeinframe_core/push.hpp"
#include "skeinframe_core/selector.hpp"
#include "skeinframe_core/tab.hpp"
#include "skeinframe_core_testing/widget_test_support.hpp"

namespace skeinframe {
namespace {

using namespace widget_test;

// Each cell is 110 by 130 logical units; the top `LABEL_H` of a cell holds the sample's label, and
// column 0 holds the row's name.
constexpr float CELL_W = 110, CELL_H = 130, LABEL_H = 16;
const Colour BACKGROUND = Colour::rgba8(32, 32, 36);
const Colour LABEL = Colour::rgba8(200, 200, 206);

struct Sample {
    const char* label;
    WidgetState state;
};
// One row of the sheet: a single widget instance is drawn once per sample, each time with that
// sample's state.
struct Row {
    const char* name;
    std::unique_ptr<Widget> widget;
    Size size;  // the control's logical size, centred in its cell
    std::vector<Sample> samples;
};

// A fresh vector is built on each call; each braced `Row` is a temporary that is moved into the
// vector, since `unique_ptr` makes `Row` move-only.
std::vector<Row> rows() {
    std::vector<Row> r;
    r.push_back({"knob",
                 std::make_unique<Knob>(),
                 {56, 56},
                 {{"0", {.value = 0}},
                  {"0.35", {.value = 0.35f}},
                  {"1", {.value = 1}},
                  {"bipolar 0.8", {.value = 0.8f, .origin = 0.5f}},
                  {"bipolar 0.2", {.value = 0.2f, .origin = 0.5f}},
                  {"hovered", {.value = 0.6f, .hovered = true}},
                  {"pressed", {.value = 0.6f, .pressed = true}},
                  {"dimmed", {.value = 0.6f, .dimmed = true}}}});
    r.push_back({"fader",
                 std::make_unique<Fader>(),
                 {26, 96},
                 {{"0", {.value = 0}},
                  {"0.5", {.value = 0.5f}},
                  {"1", {.value = 1}},
                  {"hovered", {.value = 0.3f, .hovered = true}},
                  {"pressed", {.value = 0.3f, .pressed = true}},
                  {"dimmed", {.value = 0.7f, .dimmed = true}}}});
    r.push_back({"selector",
                 std::make_unique<Selector>(),
                 {26, 96},
                 {{"2 at 0", {.value = 0, .steps = 2}},
                  {"3 at 0.5", {.value = 0.5f, .steps = 3}},
                  {"3 at 1", {.value = 1, .steps = 3}},
                  {"5 at 0.25", {.value = 0.25f, .steps = 5}},
                  {"hovered", {.value = 0.5f, .steps = 3, .hovered = true}},
                  {"pressed", {.value = 0.5f, .steps = 3, .pressed = true}},
                  {"dimmed", {.value = 0.5f, .steps = 3, .dimmed = true}}}});
    // The "lever" row uses `Bat`; with `steps` = 3, the values 0, 0.5 and 1 are drawn as the down,
    // middle and up samples.
    r.push_back({"lever",
                 std::make_unique<Bat>(),
                 {46, 46},
                 {{"off", {.value = 0, .steps = 2}},
                  {"on", {.value = 1, .steps = 2}},
                  {"3 down", {.value = 0, .steps = 3}},
                  {"3 middle", {.value = 0.5f, .steps = 3}},
                  {"3 up", {.value = 1, .steps = 3}},
                  {"pressed", {.value = 1, .steps = 2, .pressed = true}},
                  {"dimmed", {.value = 1, .steps = 2, .dimmed = true}}}});
    r.push_back({"lamp",
                 std::make_unique<Lamp>(),
                 {30, 30},
                 {{"off", {.value = 0}},
                  {"hovered", {.value = 0, .hovered = true}},
                  {"pressed", {.value = 0, .pressed = true}},
                  {"on", {.value = 1}},
                  {"dimmed", {.value = 1, .dimmed = true}}}});
    r.push_back({"action",
                 std::make_unique<Push>(),
                 {72, 22},
                 {{"idle", {}}, {"hovered", {.hovered = true}}, {"pressed", {.pressed = true}}}});
    r.push_back({"field",
                 std::make_unique<Field>(),
                 {96, 22},
                 {{"idle", {}}, {"hovered", {.hovered = true}}, {"dimmed", {.dimmed = true}}}});
    r.push_back({"tab",
                 std::make_unique<Tab>(),
                 {80, 22},
                 {{"idle", {}},
                  {"lit", {.value = 1}},
                  {"selected", {.selected = true}},
                  {"selected lit", {.value = 1, .selected = true}}}});
    return r;
}

// Fades the pixels of `area` towards the kept background as the compositor does for a dimmed
// control that does not draw its dimming itself.
void fade(Pixmap& sheet, const Pixmap& kept, const IRect& area) {
    // `area` is already in physical pixels, so each pixel of the sheet inside it is blended
    // exactly once.
    for (std::uint32_t y = 0; y < area.h; ++y) {
        for (std::uint32_t x = 0; x < area.w; ++x) {
            const std::uint32_t px = std::uint32_t(area.x) + x, py = std::uint32_t(area.y) + y;
            const Rgba8 d = sheet.rgba_at(px, py), k = kept.rgba_at(px, py);
            // Weights 102/256 (about 40 %) for the drawn pixel and 154/256 for the kept one, with
            // +128 rounding before the shift. A drawn 255 over a kept 0 gives (26010 + 128) >> 8 =
            // 102. Because the weights sum to 256, a pixel the widget left unchanged stays
            // unchanged: 200 and 200 give 200.
            auto mix = [](int drawn, int back) { return std::uint8_t((drawn * 102 + back * 154 + 128) >> 8); };
            sheet.set_rgba_at(px, py, {mix(d.r, k.r), mix(d.g, k.g), mix(d.b, k.b), mix(d.a, k.a)});
        }
    }
}

Pixmap sheet(float scale) {
    std::vector<Row> all = rows();
    std::size_t columns = 0;
    // The widest row sets the column count: the knob row has 8 samples. One column is added for
    // the names, so the sheet is 110 × 9 = 990 logical units wide and 130 × 8 = 1040 high.
    for (const Row& row : all) columns = std::max(columns, row.samples.size());
    Pixmap p = canvas(CELL_W * float(columns + 1), CELL_H * float(all.size()), scale);
    p.fill(BACKGROUND);
    const Transform t = Transform::from_scale(scale, scale);
    for (std::size_t r = 0; r < all.size(); ++r) {
        Row& row = all[r];
        const float top = CELL_H * float(r);
        // The row name is drawn at size 2, 6 units from the left, about the middle of the cell's
        // height.
        text::draw(p, row.name, LABEL, t, 6, top + CELL_H / 2 - 4, 2);
        for (std::size_t c = 0; c < row.samples.size(); ++c) {
            const Sample& sample = row.samples[c];
            const float left = CELL_W * float(c + 1);
            // The label is centred in its cell using its measured width at the same size, 1.5,
            // that it is drawn at.
            text::draw(p, sample.label, LABEL, t, left + (CELL_W - text::width(sample.label, 1.5f)) / 2, top + 4, 1.5f);
            // The control is centred in the part of the cell below the label. For example, the
            // knob (56 × 56) in row 0, column 1 gets x = 110 + (110 − 56) / 2 = 137 and y = 16 +
            // (130 − 16 − 56) / 2 = 45.
            const Rect rect{left + (CELL_W - row.size.w) / 2, top + LABEL_H + (CELL_H - LABEL_H - row.size.h) / 2,
                            row.size.w, row.size.h};
            std::optional<Pixmap> kept;
            // A snapshot is taken only for a dimmed sample whose widget does not draw its own
            // dimming. After drawing, `fade` blends just this control's rectangle toward that
            // snapshot, converted to physical pixels at this scale.
            if (sample.state.dimmed && !row.widget->draws_dimmed()) kept = p.clone();
            row.widget->draw(p, rect, t, sample.state);
            if (kept) fade(p, *kept, rect.to_physical(scale));
        }
    }
    return p;
}

TEST(WidgetSheet, EveryBuiltInWidgetInItsMainStates) {
    // The sheet is written at both scales. A PNG larger than 1000 bytes is taken as evidence that
    // something beyond a blank image was written.
    for (float scale : {1.0f, 2.0f}) {
        const Pixmap p = sheet(scale);
        const auto path = write_png(p, str("widgets_x", int(scale), ".png"));
        EXPECT_TRUE(std::filesystem::file_size(path) > 1000) << path;
    }
}

}  // namespace
}  // namespace skeinframe
