// The inked part of skin pictures, and a knob whose turning layer is painted only there drawing
// exactly what painting the whole picture draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "skeinframe_core/assets.hpp"
#include "skeinframe_core/skin_raster.hpp"
#include "skeinframe_core/sprite_knob.hpp"
#include "skeinframe_core_testing/test_skin.hpp"
#include "skeinframe_core_testing/widget_test_support.hpp"
#include "stand_in_png.hpp"

namespace skeinframe {
namespace {

using namespace widget_test;

// A layer 40 units square with an opaque box at (x, y, w, h) in units; none when w is 0.
LayerDef box_layer(Rect box) {
    return {{40, 40}, [box](Pixmap& p, float scale) {
                if (box.w > 0)
                    p.fill_rect(box.x * scale, box.y * scale, box.w * scale, box.h * scale,
                                raster::Paint::colour(Colour::rgba8(250, 180, 40), false), Transform::identity());
            }};
}

TEST(SkinInk, TheInkedPartOfEachLayer) {
    const TestSkin skin(
        "inks", {box_layer({18, 4, 4, 14}), box_layer({}), box_layer({0, 0, 40, 40}), box_layer({30, 35, 10, 5})}, 270,
        0);
    struct Case {
        std::size_t layer;
        float scale;
        InkBox box;
    };
    const Case cases[] = {
        {0, 1, {18, 4, 22, 18}}, {0, 2, {36, 8, 44, 36}},  {1, 1, {}}, {1, 2, {}},
        {2, 1, {0, 0, 40, 40}},  {3, 2, {60, 70, 80, 80}},
    };
    SkinRaster raster(skin.skin());
    for (const Case& c : cases) {
        EXPECT_EQ(raster.ink(c.layer, c.scale), c.box) << "layer " << c.layer << " at scale " << c.scale;
        EXPECT_EQ(raster.ink(c.layer, c.scale), c.box) << "again, from the cache";
    }
}

TEST(SkinInk, ATurnedPictureFoundAgainOnceItsAssetArrives) {
    static constexpr NamedPng late[] = {{1, "skin-ink-late"}};
    static const RasterSpec layers[] = {{EmbeddedPngs::by_name(late), {8, 8}}};
    static const Skin skin{"late", layers, 270, 0};
    SkinRaster raster(skin);
    EXPECT_TRUE(raster.ink(0, 1).empty()) << "transparent while missing";
    assets::provide("skin-ink-late", testing::stand_in_png(8, 8, testing::RED));
    EXPECT_EQ(raster.ink(0, 1), (InkBox{0, 0, 8, 8}));
}

TEST(SkinInk, AKnobPaintsExactlyWhatThePlainPicturesPaint) {
    // Body, then a pointer bar (inside the picture, or reaching its top edge); no body frames.
    // A bar inside is resampled only where it is inked, and must paint what resampling the
    // whole turned picture paints; a bar at the edge is drawn as a plain picture. The knob lies
    // at whole pixels, where its body is copied over, or between them.
    for (const Rect bar : {Rect{18, 4, 4, 14}, Rect{18, 0, 4, 14}}) {
        const TestSkin skin("knob", {box_layer({4, 4, 32, 32}), box_layer(bar)}, 270, 0);
        SkinCache cache;
        const Shared<SkinRaster> frames = cache.get(skin.skin());
        SpriteKnob knob(frames);
        for (const Rect rect : {Rect{3.25f, 2, 40, 40}, Rect{4, 2, 40, 40}}) {
            for (float scale : {1.0f, 1.5f, 2.0f}) {
                for (float value : {0.0f, 0.13f, 0.5f, 0.77f, 1.0f}) {
                    const Pixmap drawn = widget_test::drawn(knob, rect, {.value = value}, scale);
                    Pixmap plain = canvas(rect.x + rect.w + 1, rect.y + rect.h + 1, scale);
                    const Transform t = Transform::from_scale(scale, scale);
                    const Transform still = t.pre_translate(rect.x, rect.y).pre_scale(1 / scale, 1 / scale);
                    const Transform turned =
                        t.pre_concat(Transform::from_rotate_at((value - 0.5f) * 270, rect.x + 20, rect.y + 20))
                            .pre_translate(rect.x, rect.y)
                            .pre_scale(1 / scale, 1 / scale);
                    const raster::PixmapPaint paint{1, raster::BlendMode::SourceOver, raster::FilterQuality::Bilinear};
                    plain.draw_pixmap(0, 0, frames.borrow_mut()->frame(0, scale), paint, still);
                    const Pixmap& pointer = frames.borrow_mut()->frame(1, scale);
                    if (bar.y > 0) plain.draw_inked(pointer, {0, 0, pointer.width(), pointer.height()}, turned);
                    else plain.draw_pixmap(0, 0, pointer, paint, turned);
                    std::string diff;
                    for (std::uint32_t y = 0; y < plain.height() && diff.empty(); ++y)
                        for (std::uint32_t x = 0; x < plain.width() && diff.empty(); ++x)
                            if (drawn.rgba_at(x, y) != plain.rgba_at(x, y))
                                diff = str("(", x, ", ", y, "): ", text(drawn.rgba_at(x, y)), " vs ",
                                           text(plain.rgba_at(x, y)));
                    EXPECT_EQ(diff, "") << "bar at y " << bar.y << ", knob at x " << rect.x << ", value " << value
                                        << ", scale " << scale;
                }
            }
        }
    }
}

}  // namespace
}  // namespace skeinframe
