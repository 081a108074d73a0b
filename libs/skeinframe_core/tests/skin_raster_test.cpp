/*
 * Checks SkinCache and SkinRaster. The cache hands out one shared raster per Skin record, keyed by
 * the record itself and not its contents, even while that raster is borrowed. A raster asks the
 * asset store for each of its layers' images at a new scale and draws a missing layer as
 * transparent. Once an image is provided, it is decoded and never asked for again.
 */
#include "skeinframe_core/skin_raster.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skeinframe_core/assets.hpp"
#include "stand_in_png.hpp"

using namespace skeinframe;

namespace {

// Each layer names one asset per scale, so the assets wanted at scale 2 are the "@2" names.
const NamedPng LAYER_0[] = {{1, "sr-0@1"}, {2, "sr-0@2"}};
const NamedPng LAYER_1[] = {{1, "sr-1@1"}, {2, "sr-1@2"}};
const NamedPng LAYER_2[] = {{1, "sr-2@1"}, {2, "sr-2@2"}};
const RasterSpec LAYERS[] = {{EmbeddedPngs::by_name(LAYER_0), {30, 30}},
                             {EmbeddedPngs::by_name(LAYER_1), {30, 30}},
                             {EmbeddedPngs::by_name(LAYER_2), {30, 30}}};
const Skin SKIN{"three", LAYERS, 270, 0};
// Same contents as SKIN, but a separate object, so the cache must give it its own raster.
const Skin TWIN{"three", LAYERS, 270, 0};

}  // namespace

TEST(SkinCache, SharesOneRasterPerSkinRecord) {
    SkinCache cache;
    const Shared<SkinRaster> a = cache.get(SKIN);
    EXPECT_TRUE(cache.get(SKIN).same(a)) << "the same record";
    const Shared<SkinRaster> twin = cache.get(TWIN);
    EXPECT_FALSE(twin.same(a)) << "equal contents, another record";
    EXPECT_EQ(&twin.borrow()->skin(), &TWIN);
    // Keeps a mutable borrow alive so the next lookup runs while the raster is held.
    const auto held = a.borrow_mut();  // a widget drawing does not stop the lookup
    EXPECT_TRUE(cache.get(SKIN).same(a));
}

TEST(SkinRaster, NewScaleAsksForEveryLayerBeforeDecodingOne) {
    (void)assets::take_wanted();
    SkinRaster r(SKIN);
    EXPECT_EQ(r.layer_count(), 3u);
    // A 30-unit layer at scale 2 is 60 pixels wide, even though its image has not arrived.
    const raster::Pixmap& f = r.frame(1, 2);
    EXPECT_EQ(f.width(), 60u);
    EXPECT_EQ(f.rgba_at(30, 30), (raster::Rgba8{0, 0, 0, 0})) << "a missing layer is transparent";
    EXPECT_EQ(assets::take_wanted(), (std::vector<std::string>{"sr-0@2", "sr-1@2", "sr-2@2"}));

    assets::provide("sr-2@1", skeinframe::testing::stand_in_png(30, 30, skeinframe::testing::RED));
    r.frame(0, 1);
    // Only the two layers still missing are asked for at scale 1; sr-2@1 is already in the store.
    EXPECT_EQ(assets::take_wanted(), (std::vector<std::string>{"sr-0@1", "sr-1@1"})) << "provided ones are not asked";
    EXPECT_EQ(r.frame(2, 1).rgba_at(15, 15), (raster::Rgba8{255, 0, 0, 255}));
}

TEST(SkinRasterDeath, IndexBeyondTheLayersStops) {
    SkinRaster r(SKIN);
    // Three layers make 3 the first invalid index; the anchored message must match from its start.
    EXPECT_DEATH(r.frame(3, 1), "^index out of bounds: the len is 3 but the index is 3\n");
}
