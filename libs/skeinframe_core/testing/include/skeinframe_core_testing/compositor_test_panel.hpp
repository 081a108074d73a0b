/*
 * Builds one fixture for the compositor tests: a faceplate whose pixels vary, single-colour
 * overlay boxes, striped page pictures encoded as PNGs at scales 1 and 2, two test skins, and a
 * 14-control layout in which three controls sit on pages of the two page groups. TestPanel holds
 * every buffer the pictures, skins and layout are made from; copying is deleted, and the one
 * instance comes from test_panel(). widgets() makes one widget per control and gives the meter and
 * scope the panel's shared reading and samples. frame_for and first_difference help compare
 * rendered frames.
 */
#pragma once
// A small panel for the compositor tests: vector, skinned, meter and scope widgets, two page groups
// with whole-panel page pictures, a faceplate with a different colour in every pixel, and overlays.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform_raster/pixmap.hpp"
#include "skeinframe_core/compositor.hpp"
#include "skeinframe_core/meter.hpp"
#include "skeinframe_core/rounded_rect.hpp"
#include "skeinframe_core/scope.hpp"
#include "skeinframe_core/skin_raster.hpp"
#include "skeinframe_core/widget_choice.hpp"
#include "skeinframe_core_testing/test_skin.hpp"
#include "skeinframe_core_testing/widget_test_support.hpp"

namespace skeinframe::compositor_test {

using raster::Colour;
using raster::Pixmap;
using raster::Rgba8;
using raster::Transform;

/// A faceplate whose every pixel differs from its neighbours, so a picture off by a pixel shows.
class PatternFace final : public RasterSource {
public:
    explicit PatternFace(Size size) : size_(size) {}
    Size size() const override { return size_; }
    // Redraws only on the first call or when the scale changes, so tests can read `made` to see
    // whether the picture was reused. For example, pixel (3, 2) gets r = 40 + 15 % 50 = 55, g = 40
    // + 14 % 50 = 54, b = 60 + 15 % 40 = 75.
    const Pixmap& faceplate(float scale) override {
        if (!pixmap_ || scale_ != scale) {
            const PixelSize px = pixel_size(size_, scale);
            pixmap_ = Pixmap::make(px.w, px.h);
            for (std::uint32_t y = 0; y < px.h; ++y)
                for (std::uint32_t x = 0; x < px.w; ++x)
                    pixmap_->set_rgba_at(x, y,
                                         {std::uint8_t(40 + x * 5 % 50), std::uint8_t(40 + y * 7 % 50),
                                          std::uint8_t(60 + (x + y) * 3 % 40), 255});
            scale_ = scale;
            ++made;
        }
        return *pixmap_;
    }
    // Counts the redraws; it is never reset.
    int made = 0;

private:
    Size size_;
    std::optional<Pixmap> pixmap_;
    // Meaningful only while pixmap_ holds a picture, because the first call is caught by !pixmap_
    // whatever this value is.
    float scale_ = 0;
};

/// A rectangle of one colour; `opaque` makes it claim its whole area as opaque.
class Box final : public Overlay {
public:
    Box(Rect rect, Colour colour, bool opaque) : rect_(rect), colour_(colour), opaque_(opaque) {}
    Rect rect() const override { return rect_; }
    // Only the opaque box fills its exact rectangle; the other box goes through fill_rounded
    // instead.
    void draw(Pixmap& pixmap, const Transform& transform) override {
        if (opaque_) {
            pixmap.fill_rect(rect_.x, rect_.y, rect_.w, rect_.h, raster::Paint::colour(colour_), transform);
        } else {
            fill_rounded(pixmap, colour_, rect_, transform);
        }
    }
    // Claims its area as covered only when opaque_ is set; a translucent or rounded box claims
    // nothing.
    std::optional<Rect> opaque() const override { return opaque_ ? std::optional(rect_) : std::nullopt; }

private:
    Rect rect_;
    Colour colour_;
    bool opaque_;
};

namespace detail {

// `page` must be 0, 1 or 2 to index `hue`. A stripe band is 3 × scale pixels wide, so it is 3
// logical units at either scale. Its slope grows with the page number. For example, at scale 2 on
// page 1, pixel (7, 1) gives (7 + 2) / 6 = 1, which is odd, so 30 is added to red and blue: (140,
// 40, 90).
inline std::vector<std::uint8_t> page_png(float scale, int page) {
    const Size size{300, 160};
    const PixelSize px = pixel_size(size, scale);
    Pixmap p = std::move(*Pixmap::make(px.w, px.h));
    const std::uint8_t hue[3][3] = {{30, 70, 110}, {110, 40, 60}, {40, 100, 50}};
    for (std::uint32_t y = 0; y < px.h; ++y)
        for (std::uint32_t x = 0; x < px.w; ++x) {
            const std::uint8_t stripe = ((x + y * (page + 1)) / std::uint32_t(3 * scale)) % 2 ? 30 : 0;
            p.set_rgba_at(
                x, y, {std::uint8_t(hue[page][0] + stripe), hue[page][1], std::uint8_t(hue[page][2] + stripe), 255});
        }
    return std::move(*p.encode_png());
}

inline void paint_disc(Pixmap& p, float scale) {
    // Centred disc of 0.9 × half the width; the scale argument is not needed because the pixmap
    // already has the scaled size.
    const float r = float(p.width()) / 2;
    p.fill_path(*raster::Path::circle(r, r, r * 0.9f), raster::Paint::colour(Colour::rgba8(90, 90, 100)),
                raster::FillRule::Winding, Transform::identity());
    (void)scale;
}

// A bar 10 % of the width wide, from 10 % to 45 % down, centred across. Height is taken from the
// width too, which fits only because the layer is square.
inline void paint_pointer(Pixmap& p, float) {
    const float w = float(p.width());
    p.fill_rect(w * 0.45f, w * 0.1f, w * 0.1f, w * 0.35f, raster::Paint::colour(Colour::rgba8(250, 200, 60)),
                Transform::identity());
}

}  // namespace detail

/// The panel: 300 × 160 logical units.
///  0 knob, 1 fader, 2 selector, 3 lever, 4 lamp, 5 meter, 6 scope; 7 and 8 the tabs of group
///  "pages"; 9 a knob on its page 0, 10 a fader on its page 1; 11 a skinned switch on page 2 of
///  group "side"; 12 a skinned knob with a turning pointer; 13 a field.
struct TestPanel {
    // The switch skin has two solid 30 × 30 frames, red and green. The knob skin has two 48 × 48
    // layers, a disc and a pointer, with sweep 270 and step 0.
    TestPanel()
        : switch_skin("switch",
                      {widget_test::solid({30, 30}, Colour::rgba8(200, 40, 40)),
                       widget_test::solid({30, 30}, Colour::rgba8(40, 200, 90))},
                      0, 0),
          knob_skin("knob", {{{48, 48}, detail::paint_disc}, {{48, 48}, detail::paint_pointer}}, 270, 0) {
        for (int page = 0; page < 3; ++page) {
            for (int k = 0; k < 2; ++k) {
                bytes[page][k] = detail::page_png(float(k + 1), page);
                pngs[page][k] = {float(k + 1), bytes[page][k]};
            }
            pictures[page] = {EmbeddedPngs::built_in(pngs[page]), {300, 160}};
        }
        // "pages" uses the first two page pictures and "side" uses all three, each group at its
        // own rectangle.
        groups[0] = {"pages", std::span(pictures).subspan(0, 2), {5, 96, 110, 60}};
        groups[1] = {"side", std::span(pictures).subspan(0, 3), {120, 90, 175, 66}};
        // Fractional rectangles, such as 12.5, 10.25, 40.5, 70.5 and 180.3, put edges off the
        // pixel grid at scale 1. Only controls 11 and 12 carry skins, so only they get sprite
        // widgets.
        const std::array<Control, 14> c{{
            {{10, 10, 40, 40}, "knob", nullptr, ControlKind::Knob, ControlId{0}, std::nullopt},
            {{60, 10, 20, 60}, "fader", nullptr, ControlKind::Fader, ControlId{1}, std::nullopt},
            {{90, 10, 20, 60}, "selector", nullptr, ControlKind::Selector, ControlId{2}, std::nullopt},
            {{120, 10, 30, 30}, "lever", nullptr, ControlKind::Toggle, ControlId{3}, std::nullopt},
            {{160, 12.5f, 24, 24}, "lamp", nullptr, ControlKind::Button, ControlId{4}, std::nullopt},
            {{200, 10, 21, 60}, "meter", nullptr, ControlKind::Meter, ControlId{5}, std::nullopt},
            {{230, 10.25f, 60, 40.5f}, "scope", nullptr, ControlKind::Scope, ControlId{6}, std::nullopt},
            {{10, 78, 50, 16}, "tab0", nullptr, ControlKind::tab("pages", 0), ControlId{7}, std::nullopt},
            {{64, 78, 50, 16}, "tab1", nullptr, ControlKind::tab("pages", 1), ControlId{8}, std::nullopt},
            {{20, 104, 40, 40}, "inner knob", nullptr, ControlKind::Knob, ControlId{9}, PageRef{0, 0}},
            {{70.5f, 100, 20, 50}, "inner fader", nullptr, ControlKind::Fader, ControlId{10}, PageRef{0, 1}},
            {{130, 100, 30, 30}, "switch", &switch_skin.skin(), ControlKind::Toggle, ControlId{11}, PageRef{1, 2}},
            {{180.3f, 96, 48, 48}, "turning", &knob_skin.skin(), ControlKind::Knob, ControlId{12}, std::nullopt},
            {{236, 60, 50, 22}, "field", nullptr, ControlKind::Dropdown, ControlId{13}, std::nullopt},
        }};
        // The layout is built from the members after they hold their final values, not from the
        // local array `c`.
        controls = c;
        layout = Layout{controls, groups, {300, 160}};
    }
    TestPanel(const TestPanel&) = delete;
    TestPanel& operator=(const TestPanel&) = delete;

    /// The core widget of every control; the meter and scope show these shared cells.
    std::vector<std::unique_ptr<Widget>> widgets(SkinCache& skins) const {
        std::vector<std::unique_ptr<Widget>> out;
        for (const Control& control : controls) {
            // The meter and scope are made here rather than by widget_for, so that they read the
            // panel's shared `reading` and `samples`.
            if (control.kind.tag == ControlKind::Meter) {
                auto m = std::make_unique<Meter>();
                m->reading = reading;
                out.push_back(std::move(m));
            } else if (control.kind.tag == ControlKind::Scope) {
                auto s = std::make_unique<Scope>();
                s->samples = samples;
                s->baseline = ScopeBaseline{Colour::rgba8(255, 255, 255, 60), 1};
                out.push_back(std::move(s));
            } else {
                out.push_back(widget_for(control, skins));
            }
        }
        return out;
    }

    widget_test::TestSkin switch_skin;
    widget_test::TestSkin knob_skin;
    // Indexed [page][scale − 1], like `pngs`.
    std::array<std::array<std::vector<std::uint8_t>, 2>, 3> bytes;
    std::array<std::array<BuiltInPng, 2>, 3> pngs;
    std::array<RasterSpec, 3> pictures;
    std::array<PageGroup, 2> groups;
    std::array<Control, 14> controls;
    Layout layout;
    Shared<MeterReading> reading = Shared<MeterReading>::make();
    Shared<std::vector<float>> samples = Shared<std::vector<float>>::make();
};

// A function-local static, built once on first use; C++ makes that first construction safe across
// threads.
inline const TestPanel& test_panel() {
    static const TestPanel panel;
    return panel;
}

/// A transparent pixmap of the compositor's frame size.
inline Pixmap frame_for(const Compositor& c) { return std::move(*Pixmap::make(c.frame_size().w, c.frame_size().h)); }

/// The first pixel at which two pictures of one size differ, as "(x, y): a vs b"; empty when none.
inline std::string first_difference(const Pixmap& a, const Pixmap& b) {
    // Returns a non-empty text, so a caller that takes empty to mean "equal" still sees a
    // mismatch.
    if (a.width() != b.width() || a.height() != b.height()) return "sizes differ";
    for (std::uint32_t y = 0; y < a.height(); ++y) {
        const auto ra = a.row(y), rb = b.row(y);
        // Compares the packed pixels of a row. The widths are already known to be equal, so both
        // rows have the same length and the offset of the first mismatch is its x.
        const auto [pa, pb] = std::mismatch(ra.begin(), ra.end(), rb.begin());
        if (pa == ra.end()) continue;
        const auto x = std::uint32_t(pa - ra.begin());
        return widget_test::str("(", x, ", ", y, "): ", widget_test::text(Pixmap::unpack(*pa)), " vs ",
                                widget_test::text(Pixmap::unpack(*pb)));
    }
    return {};
}

using widget_test::write_png;

}  // namespace skeinframe::compositor_test
