// Writes the built-in typeface at the editor's size over a dark panel at each display scale
// (text_x1.png, text_x1.5.png, text_x2.png under $SKEINFRAME_TEST_OUT, else /tmp), for a person
// to look at: crisp, on its baseline, legible.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "skeinframe_text/text.hpp"
#include "text_test_support.hpp"

namespace skeinframe {
namespace {

using namespace text_test;
using raster::Paint;

constexpr float WIDTH = 380, HEIGHT = 188, SIZE = 11;
const Colour PANEL = Colour::rgba8(28, 30, 36);
const Colour GUIDE = Colour::rgba8(70, 52, 52);
const Colour OUTLINE = Colour::rgba8(88, 92, 104);
const Colour TEXT = Colour::rgba8(226, 228, 232);
const Colour DIM = Colour::rgba8(142, 146, 156);
const Colour ACCENT = Colour::rgba8(240, 170, 60);

// A horizontal hairline one physical pixel high whose top edge is at logical y.
void hairline(Pixmap& p, float x, float y, float w, Colour c, float scale) {
    p.fill_rect(x, y, w, 1 / scale, Paint::colour(c, false), Transform::from_scale(scale, scale));
}

// A vertical hairline one physical pixel wide whose left edge is at logical x.
void upright(Pixmap& p, float x, float y, float h, Colour c, float scale) {
    p.fill_rect(x, y, 1 / scale, h, Paint::colour(c, false), Transform::from_scale(scale, scale));
}

void outline(Pixmap& p, float x, float y, float w, float h, Colour c, float scale) {
    const Transform at = Transform::from_scale(scale, scale);
    const float px = 1 / scale;
    p.fill_rect(x, y, w, px, Paint::colour(c, false), at);
    p.fill_rect(x, y + h - px, w, px, Paint::colour(c, false), at);
    p.fill_rect(x, y, px, h, Paint::colour(c, false), at);
    p.fill_rect(x + w - px, y, px, h, Paint::colour(c, false), at);
}

Pixmap sheet(float scale) {
    Pixmap p = filled(std::uint32_t(std::ceil(WIDTH * scale)), std::uint32_t(std::ceil(HEIGHT * scale)), PANEL);
    const Transform at = Transform::from_scale(scale, scale);
    Text t;
    const Face& face = jost();
    float y = 20;
    const auto line = [&](const char* s, Colour c, bool guide = false) {
        if (guide) hairline(p, 8, y, WIDTH - 16, GUIDE, scale);  // the row just below the baseline
        t.draw(p, s, {face, c, SIZE}, at, 12, y);
        y += 18;
    };
    line("Tallowin 0.3.1 \xE2\x80\x94 Ostrel Labs", TEXT, true);
    line("The quick brown fox jumps over the lazy dog.", TEXT, true);
    line(
        "Gain \xE2\x88\x92"
        "6.0 dB \xC2\xB7 Bit Depth 7.25 \xC2\xB7 Mix 100 % \xC2\xB7 Gamma 1.00",
        TEXT);
    line("0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ", TEXT);
    line(
        "Saved \xE2\x80\x9C"
        "Crunchy Lo-Fi\xE2\x80\x9D \xC2\xB7 Decay 120 ms \xC2\xB7 Stereo: Linked",
        DIM);
    line("Accent at 60 % opacity: fg, jq, Ty, AV, W.", {ACCENT.r, ACCENT.g, ACCENT.b, 0.6f});

    // A line centred in a box by its metrics, as dialogs and lists do.
    const LineMetrics m = face.line_metrics(SIZE);
    const float bx = 12, by = y - 8, bw = 150, bh = 22;
    outline(p, bx, by, bw, bh, OUTLINE, scale);
    t.draw(p, "Centred in 150 \xC3\x97 22", {face, TEXT, SIZE}, at, bx + 8, by + bh / 2 + (m.ascent + m.descent) / 2);

    // The same text cut by a clip narrower than itself, the clip shown by its outline.
    const ClipRect clip{190, by + 3, 300, by + bh - 3};
    outline(p, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, GUIDE, scale);
    t.draw_clipped(p, "Clipped text runs past its box", {face, ACCENT, SIZE}, at, 196, by + bh / 2 + 4, clip);
    y += 32;

    // Right-aligned by width, as fields and tooltips do.
    const char* right = "Right-aligned by Text::width";
    upright(p, WIDTH - 12, y - 13, 17, GUIDE, scale);
    t.draw(p, right, {face, DIM, SIZE}, at, WIDTH - 12 - t.width(face, right, SIZE, scale), y);
    return p;
}

TEST(TextSample, TheTypefaceAtTheEditorsSizeAtEachScale) {
    for (const auto& [scale, name] : {std::pair{1.0f, "1"}, std::pair{1.5f, "1.5"}, std::pair{2.0f, "2"}}) {
        const auto path = write_png(sheet(scale), str("text_x", name, ".png"));
        EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
    }
}

}  // namespace
}  // namespace skeinframe
