// Tallowin's own skins drawn by the skinned widgets: knob body frames and pointer angles, lever
// and button frames; and pictures of the whole panel for a person to look at
// (panel_widgets_x1.png, panel_widgets_x2.png under $SKEINFRAME_TEST_OUT, else /tmp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform_raster/pixmap.hpp"
#include "skeinframe_core/embedded_raster.hpp"
#include "skeinframe_core/sprite_knob.hpp"
#include "skeinframe_core/sprite_switch.hpp"
#include "tallowin/faceplate_pictures.hpp"

namespace {

using skeinframe::Rect;
using skeinframe::Shared;
using skeinframe::SkinCache;
using skeinframe::SkinRaster;
using skeinframe::SpriteKnob;
using skeinframe::SpriteSwitch;
using skeinframe::Widget;
using skeinframe::WidgetState;
using skeinframe::raster::Pixmap;
using skeinframe::raster::Rgba8;
using skeinframe::raster::Transform;
namespace faceplate = tallowin::faceplate;

// Each test repeats at these device scales; 1.5 is a fractional scale, where rect edges fall
// between pixels.
constexpr float SCALES[] = {1.0f, 1.5f, 2.0f};

template <class... A>
std::string str(const A&... parts) {
    // Streams every part in order with a fold expression; used for case names in failure messages
    // and for output file names.
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

// Moves the pixmap out of Pixmap::make's result, giving a canvas of w × h device pixels.
Pixmap transparent(std::uint32_t w, std::uint32_t h) { return std::move(*Pixmap::make(w, h)); }

// A 64 × 64 knob at (8, 4), centre (40, 36).
constexpr Rect KNOB_AT{8, 4, 64, 64};

// The canvas reaches from the origin to the rect's far corner at scale s, rounded up: KNOB_AT at s
// = 1.5 gives ceil(72 × 1.5) = 108 by ceil(68 × 1.5) = 102 pixels.
Pixmap drawn(Widget& widget, const Rect& rect, const WidgetState& state, float s) {
    Pixmap p =
        transparent(std::uint32_t(std::ceil((rect.x + rect.w) * s)), std::uint32_t(std::ceil((rect.y + rect.h) * s)));
    widget.draw(p, rect, Transform::from_scale(s, s), state);
    return p;
}

// The angle (degrees clockwise from straight up) of the amber pointer's centre of mass.
std::optional<float> pointer_angle(const Pixmap& p, float s) {
    // Averages the centres of the pixels whose colour passes the channel thresholds below.
    double sx = 0, sy = 0, n = 0;
    for (std::uint32_t y = 0; y < p.height(); ++y) {
        for (std::uint32_t x = 0; x < p.width(); ++x) {
            const Rgba8 c = p.rgba_at(x, y);
            if (c.a > 200 && c.r > 180 && c.g > 90 && c.g < 190 && c.b < 90) sx += x + 0.5, sy += y + 0.5, n += 1;
        }
    }
    // Fewer than 4 matching pixels give no angle, so a missing pointer fails the test instead of
    // producing an arbitrary angle.
    if (n < 4) return std::nullopt;
    // Offsets from the knob centre (40, 36) scaled to device pixels.
    const double dx = sx / n - 40.0 * s, dy = sy / n - 36.0 * s;
    // atan2(dx, -dy) measures from straight up, clockwise, since y grows downward: a centroid
    // straight right of the centre gives atan2(dx, 0) = 90 degrees.
    return float(std::atan2(dx, -dy) * 180.0 / std::numbers::pi);
}

// The summed channel difference between the drawn knob and body frame k over the bottom of the
// grip (radius 22..31, within 25 degrees of straight down), where the pointer never turns.
long grip_difference(const Pixmap& drawn, const Pixmap& frame, float s) {
    long sum = 0;
    for (std::uint32_t y = 0; y < frame.height(); ++y) {
        for (std::uint32_t x = 0; x < frame.width(); ++x) {
            // Knob-local coordinates in logical units, with the origin at the 64 × 64 body's
            // centre (32, 32).
            const float u = (float(x) + 0.5f) / s - 32, v = (float(y) + 0.5f) / s - 32;
            const float r = std::hypot(u, v);
            // Keeps only the ring 22..31 from the centre, below it (v > 0), and within 25 degrees
            // of straight down (|u| ≤ v × tan 25°).
            if (r < 22 || r > 31 || v <= 0 || std::fabs(u) > v * std::tan(25.0f * std::numbers::pi_v<float> / 180))
                continue;
            // The frame's pixel (x, y) lies at the knob's origin scaled to device pixels,
            // truncated to whole pixels.
            const Rgba8 a = drawn.rgba_at(x + std::uint32_t(KNOB_AT.x * s), y + std::uint32_t(KNOB_AT.y * s));
            const Rgba8 b = frame.rgba_at(x, y);
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
        }
    }
    return sum;
}

TEST(TallowinKnob, PointerTurnsOverTheSweepAndBodyFramesFollowTheGrip) {
    struct Case {
        float value;
        std::size_t body;
    };
    // The cases put body frames 2.5 degrees apart within each 15-degree step: 0.25 gives -67.5
    // degrees, which is 7.5 degrees into its period, so frame 4.
    const Case cases[] = {
        {0.0f, 1},
        {0.5f, 1},
        {1.0f, 1},
        {0.5f + 2.5f / 270, 2},
        {0.5f + 5.0f / 270, 3},
        {0.5f + 10.0f / 270, 5},
        {0.5f + 15.0f / 270, 1},
        {0.5f - 2.5f / 270, 6},
        {0.25f, 4},
        {0.8f, 3},  // 81 degrees: 6 into the period
    };
    for (float s : SCALES) {
        SkinCache cache;
        const Shared<SkinRaster> frames = cache.get(faceplate::KNOB);
        SpriteKnob knob(frames);
        // The cases' angles and body frames assume this sweep and step; the asserts stop the loop
        // if the skin changes them.
        ASSERT_EQ(knob.sweep, 270);
        ASSERT_EQ(knob.step, 15);
        for (const Case& c : cases) {
            const Pixmap p = drawn(knob, KNOB_AT, {.value = c.value}, s);
            const std::string name = str("value ", c.value, " at scale ", s);
            const auto angle = pointer_angle(p, s);
            ASSERT_TRUE(angle.has_value()) << name;
            // The sweep is centred on straight up: value 0 gives -135 degrees, 0.5 gives 0 and 1
            // gives +135.
            EXPECT_NEAR(*angle, (c.value - 0.5f) * 270, 2.0f) << name;

            std::vector<long> diffs;
            // Each of body frames 1..6 is compared against the drawn knob over the grip region
            // only.
            for (std::size_t k = 1; k <= 6; ++k)
                diffs.push_back(grip_difference(p, frames.borrow_mut()->frame(k, s), s));
            for (std::size_t k = 1; k <= 6; ++k) {
                if (k == c.body) {
                    // The matching frame must be near exact, and every other frame must differ by
                    // more than ten times that plus 100, so a match is never marginal.
                    EXPECT_LE(diffs[k - 1], 16) << "body frame " << k << " " << name;
                } else {
                    EXPECT_GT(diffs[k - 1], 10 * diffs[c.body - 1] + 100) << "not body frame " << k << " " << name;
                }
            }
        }
    }
}

// True when the drawn switch equals frame k of its skin pixel for pixel (within rounding).
bool shows_frame(const Pixmap& drawn, const Pixmap& frame, std::uint32_t dx, std::uint32_t dy) {
    // Frame pixel (x, y) is compared with drawn pixel (x + dx, y + dy), and any channel off by
    // more than 1 means a different frame.
    for (std::uint32_t y = 0; y < frame.height(); ++y)
        for (std::uint32_t x = 0; x < frame.width(); ++x) {
            const Rgba8 a = drawn.rgba_at(x + dx, y + dy), b = frame.rgba_at(x, y);
            if (std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1 ||
                std::abs(a.a - b.a) > 1)
                return false;
        }
    return true;
}

TEST(TallowinSwitches, LeversAndButtonShowOneFramePerState) {
    struct Case {
        const skeinframe::Skin* skin;
        float value;
        std::size_t frame;
    };
    // The button switches on at 0.5 (0.49 still shows frame 0), and TOGGLE3 shows frames 0, 1 and
    // 2 at values 0, 0.5 and 1.
    const Case cases[] = {
        {&faceplate::BUTTON, 0, 0},  {&faceplate::BUTTON, 0.49f, 0}, {&faceplate::BUTTON, 0.5f, 1},
        {&faceplate::BUTTON, 1, 1},  {&faceplate::TOGGLE2, 0, 0},    {&faceplate::TOGGLE2, 1, 1},
        {&faceplate::TOGGLE3, 0, 0}, {&faceplate::TOGGLE3, 0.5f, 1}, {&faceplate::TOGGLE3, 1, 2},
    };
    for (float s : SCALES) {
        for (const Case& c : cases) {
            SkinCache cache;
            const Shared<SkinRaster> frames = cache.get(*c.skin);
            SpriteSwitch sw(frames);
            // The switch is drawn square, at the width of the skin's first layer.
            const float side = c.skin->layers[0].size.w;
            const Rect rect{8, 4, side, side};
            const Pixmap p = drawn(sw, rect, {.value = c.value}, s);
            const std::string name = str(c.skin->name, " at ", c.value, " at scale ", s);
            for (std::size_t k = 0; k < c.skin->layers.size(); ++k) {
                const bool same =
                    shows_frame(p, frames.borrow_mut()->frame(k, s), std::uint32_t(8 * s), std::uint32_t(4 * s));
                // TOGGLE3's first and last pictures are TOGGLE2's; its frames differ from each other.
                EXPECT_EQ(same, k == c.frame) << "frame " << k << " " << name;
            }
        }
    }
}

// ---- Pictures of the panel --------------------------------------------------------------

struct Placed {
    // Which skin the control draws with; knob chooses SpriteKnob over SpriteSwitch.
    const skeinframe::Skin* skin;
    Rect rect;
    bool knob;
};
// The front panel's pictured controls, where the faceplate expects them.
const Placed PANEL[] = {
    {&faceplate::KNOB, {218, 60, 64, 64}, true},      {&faceplate::KNOB, {410, 60, 64, 64}, true},
    {&faceplate::KNOB, {520, 60, 64, 64}, true},      {&faceplate::KNOB, {618, 60, 64, 64}, true},
    {&faceplate::KNOB, {716, 60, 64, 64}, true},      {&faceplate::KNOB, {1160, 60, 64, 64}, true},
    {&faceplate::BUTTON, {297, 77, 30, 30}, false},   {&faceplate::TOGGLE2, {349, 69, 46, 46}, false},
    {&faceplate::TOGGLE2, {1023, 69, 46, 46}, false}, {&faceplate::TOGGLE3, {1085, 69, 46, 46}, false},
};

// The compositor's fade of a dimmed control over its background.
void fade(Pixmap& p, const Pixmap& kept, const Rect& r, float s) {
    // The pixel box covers the rect at scale s, rounded outward on every side.
    const auto x0 = std::uint32_t(std::floor(r.x * s)), y0 = std::uint32_t(std::floor(r.y * s));
    const auto x1 = std::uint32_t(std::ceil((r.x + r.w) * s)), y1 = std::uint32_t(std::ceil((r.y + r.h) * s));
    for (std::uint32_t y = y0; y < y1; ++y)
        for (std::uint32_t x = x0; x < x1; ++x) {
            const Rgba8 d = p.rgba_at(x, y), k = kept.rgba_at(x, y);
            // The weights 102 and 154 sum to 256, so each channel is about 40% of the drawn
            // control over 60% of the pixels kept from before; +128 rounds to nearest: d = 255, k
            // = 0 gives 26138 >> 8 = 102.
            auto mix = [](int a, int b) { return std::uint8_t((a * 102 + b * 154 + 128) >> 8); };
            p.set_rgba_at(x, y, {mix(d.r, k.r), mix(d.g, k.g), mix(d.b, k.b), mix(d.a, k.a)});
        }
}

// Three panels stacked: everything at its lowest, everything in the middle (the button on), and
// everything at its highest with Gain and Detect dimmed as when Auto Gain is on and off.
Pixmap panel_sheet(float s) {
    // Each panel is 1290 × 150 logical units; the sheet holds three of them stacked.
    const std::uint32_t w = std::uint32_t(std::lround(1290 * s)), h = std::uint32_t(std::lround(150 * s));
    Pixmap sheet = transparent(w, h * 3);
    skeinframe::EmbeddedRaster plate(faceplate::FACEPLATE, skeinframe::raster::Colour::rgba8(32, 32, 36));
    SkinCache cache;
    for (int row = 0; row < 3; ++row) {
        sheet.copy_from(plate.faceplate(s), 0, 0, w, h, 0, std::int32_t(h) * row);
        // Scales first, then shifts down by whole panel heights in device pixels, so row r draws
        // at y + h × r.
        const Transform t =
            Transform::from_scale(s, s).post_concat(Transform::from_translate(0, float(h) * float(row)));
        for (std::size_t i = 0; i < std::size(PANEL); ++i) {
            const Placed& c = PANEL[i];
            // Row 0 sets every control to 0, row 2 sets every control to 1, and row 1 turns knobs
            // 5 degrees past centre, turns the button (index 6) on and puts switches at 0.5.
            const float value = row == 0 ? 0.0f : row == 1 ? (c.knob ? 0.5f + 5.0f / 270 : i == 6 ? 1.0f : 0.5f) : 1.0f;
            const bool dimmed = row == 2 && (i == 0 || i == 7);
            std::unique_ptr<Widget> widget;
            if (c.knob) widget = std::make_unique<SpriteKnob>(cache.get(*c.skin));
            else widget = std::make_unique<SpriteSwitch>(cache.get(*c.skin));
            std::optional<Pixmap> kept;
            // A copy of the sheet from before the control is drawn, so fade can blend the dimmed
            // control with what lay beneath.
            if (dimmed) kept = sheet.clone();
            widget->draw(sheet, c.rect, t, {.value = value, .dimmed = dimmed});
            // The rect is shifted in logical units, since fade applies the scale itself.
            if (kept) fade(sheet, *kept, {c.rect.x, c.rect.y + 150.0f * float(row), c.rect.w, c.rect.h}, s);
        }
    }
    return sheet;
}

TEST(TallowinPanelPicture, EveryPicturedControlInItsMainStates) {
    const char* d = std::getenv("SKEINFRAME_TEST_OUT");
    // An unset or empty variable falls back to /tmp.
    const std::filesystem::path dir = d && *d ? d : "/tmp";
    std::filesystem::create_directories(dir);
    for (float s : {1.0f, 2.0f}) {
        const auto png = panel_sheet(s).encode_png();
        ASSERT_TRUE(png.has_value());
        const auto path = dir / str("panel_widgets_x", int(s), ".png");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
        // This only checks that a substantial file was written; a person judges the pictures.
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
    }
}

}  // namespace
