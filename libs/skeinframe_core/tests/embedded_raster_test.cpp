#include "skeinframe_core/embedded_raster.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "skeinframe_core/assets.hpp"
#include "stand_in_png.hpp"

using namespace skeinframe;
using skeinframe::testing::BLUE;
using skeinframe::testing::GREEN;
using skeinframe::testing::RED;
using skeinframe::testing::stand_in_png;

namespace {

// One picture of logical size 64 × 64 drawn at scales 1, 1.5 and 2, each in its own colour.
struct Picture64 {
    // Each side is 64 times its scale, so every picture already has its exact pixel size. Each is
    // one solid colour, so any pixel shows which source was decoded.
    std::vector<std::uint8_t> at1 = stand_in_png(64, 64, RED);
    std::vector<std::uint8_t> at15 = stand_in_png(96, 96, GREEN);
    std::vector<std::uint8_t> at2 = stand_in_png(128, 128, BLUE);
    BuiltInPng pngs[3] = {{1, at1}, {1.5f, at15}, {2, at2}};
    // Members initialise in declaration order, so the byte vectors and pngs exist before spec is
    // built from them.
    RasterSpec spec{EmbeddedPngs::built_in(pngs), {64, 64}};
};

const Picture64& picture64() {
    // Built on first use and shared by every test, so the PNGs are encoded once; tests only read
    // it.
    static const Picture64 p;
    return p;
}

// For the 48 × 48 faceplate at scale 0.75 this reads pixel (24, 24).
raster::Rgba8 centre(const raster::Pixmap& p) { return p.rgba_at(p.width() / 2, p.height() / 2); }

// What the solid RED, GREEN and BLUE test pictures read back as, fully opaque.
constexpr raster::Rgba8 RED8{255, 0, 0, 255}, GREEN8{0, 255, 0, 255}, BLUE8{0, 0, 255, 255};
// A faceplate drawn with no source available is filled with this colour, read back in
// premultiplied form.
constexpr raster::Colour PLACEHOLDER = raster::Colour::rgba8(32, 32, 36);

}  // namespace

// For display scale 1.25 in {1, 1.5, 2}, 1 is too small and 1.5 is the smallest at or above it, so
// "b". Scale 3 has nothing at or above it and takes the largest, "c". The shuffled list gives the
// same answers, so list order doesn't matter, and of two equal scales the first listed wins.
TEST(EmbeddedRaster, ChoosesTheSmallestScaleAtOrAboveTheDisplayScale) {
    const std::vector<Source> ordered = {
        {1, std::string_view("a")}, {1.5f, std::string_view("b")}, {2, std::string_view("c")}};
    const std::vector<Source> shuffled = {
        {2, std::string_view("c")}, {1, std::string_view("a")}, {1.5f, std::string_view("b")}};
    const std::vector<Source> twins = {{1, std::string_view("first")}, {1, std::string_view("second")}};
    struct Case {
        const std::vector<Source>* list;
        float scale;
        std::string_view want;
    };
    const Case cases[] = {
        {&ordered, 0.75f, "a"}, {&ordered, 1, "a"},  {&ordered, 1.25f, "b"}, {&ordered, 1.5f, "b"},
        {&ordered, 1.75f, "c"}, {&ordered, 2, "c"},  {&ordered, 3, "c"},     {&shuffled, 1.25f, "b"},
        {&shuffled, 0.5f, "a"}, {&shuffled, 9, "c"}, {&twins, 1, "first"},   {&twins, 4, "first"},
    };
    for (const auto& c : cases) {
        const auto got = choose_source(*c.list, c.scale);
        ASSERT_TRUE(got) << c.scale;
        EXPECT_EQ(got->label(), c.want) << "display scale " << c.scale;
    }
    EXPECT_FALSE(choose_source({}, 1));
}

// Side is 64 × scale. At 1.25 it is 80, taken from the 96-pixel green picture and shrunk; at 3 it
// is 192, from the 128-pixel blue one enlarged. The corner checks show resampling leaves edge
// pixels the source colour.
TEST(EmbeddedRaster, PicksAndResamplesTheBestPictureForEachScale) {
    struct Case {
        float scale;
        std::uint32_t side;
        raster::Rgba8 colour;  // which picture was used
    };
    const Case cases[] = {
        {0.75f, 48, RED8},                        // from the scale-1 picture, made smaller
        {1, 64, RED8},      {1.25f, 80, GREEN8},  // from the 96 × 96 picture of scale 1.5
        {1.5f, 96, GREEN8}, {2, 128, BLUE8},
        {3, 192, BLUE8},  // nothing is drawn that large: the largest, made bigger
    };
    for (const auto& c : cases) {
        // A fresh raster for each case, so no scale cached by an earlier case is reused.
        EmbeddedRaster r(picture64().spec, PLACEHOLDER);
        const raster::Pixmap& p = r.faceplate(c.scale);
        EXPECT_EQ(p.width(), c.side) << c.scale;
        EXPECT_EQ(p.height(), c.side) << c.scale;
        EXPECT_EQ(centre(p), c.colour) << c.scale;
        EXPECT_EQ(p.rgba_at(0, 0), c.colour) << "no fringe at scale " << c.scale;
        EXPECT_EQ(p.rgba_at(c.side - 1, c.side - 1), c.colour) << "no fringe at scale " << c.scale;
        EXPECT_FALSE(r.is_stand_in(c.scale));
    }
}

// Requesting 1, 1.5 then 2 drops 1, as only two scales are kept. Touching 1.5 again moves it
// behind 2, so cached_scales lists the least recently used first.
TEST(EmbeddedRaster, DecodesOncePerScaleAndKeepsTheLastTwo) {
    EmbeddedRaster r(picture64().spec, PLACEHOLDER);
    const raster::Pixmap* first = &r.faceplate(1);
    // Same address: the cached pixmap is returned by reference and stays put while it is cached.
    EXPECT_EQ(&r.faceplate(1), first) << "the second request is served from the cache";
    r.faceplate(1.5f);
    r.faceplate(2);
    EXPECT_EQ(r.cached_scales(), (std::vector<float>{1.5f, 2}));
    r.faceplate(1.5f);
    EXPECT_EQ(r.cached_scales(), (std::vector<float>{2, 1.5f})) << "the most recently used goes last";
    r.clear_cache();
    EXPECT_TRUE(r.cached_scales().empty());
}

// nextafter gives the float just above 1; two entries show that cache keys compare scales exactly,
// with no tolerance.
TEST(EmbeddedRaster, ScalesAreToldApartBitForBit) {
    EmbeddedRaster r(picture64().spec, PLACEHOLDER);
    r.faceplate(1);
    r.faceplate(std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(r.cached_scales().size(), 2u);
}

// Each side is rounded half away from zero and raised to at least 1. So 5 × 0.05 = 0.25 rounds to
// 0 and becomes 1, 45 × 1.5 = 67.5 becomes 68, a NaN scale gives 1, and 1e10 saturates at the
// largest 32-bit value.
TEST(EmbeddedRaster, PixelSizeIsRoundedAndAtLeastOne) {
    struct Case {
        Size size;
        float scale;
        PixelSize want;
    };
    const Case cases[] = {
        {{5, 5}, 0.05f, {1, 1}},           {{1290, 150}, 1.5f, {1935, 225}},
        {{46, 46}, 1.5f, {69, 69}},        {{45, 45}, 1.5f, {68, 68}},  // 67.5 rounds half away from zero
        {{30, 30}, 0.75f, {23, 23}},                                    // 22.5
        {{10, 10}, std::nanf(""), {1, 1}}, {{1e10f, 4}, 1, {4294967295u, 4}},
    };
    for (const auto& c : cases) EXPECT_EQ(pixel_size(c.size, c.scale), c.want) << c.size.w << " at " << c.scale;

    // The 64-pixel pictures drawn at logical size 5 × 5: at 0.05 the faceplate is still 1 × 1.
    const RasterSpec five{EmbeddedPngs::built_in(picture64().pngs), {5, 5}};
    EmbeddedRaster r(five, PLACEHOLDER);
    EXPECT_EQ(r.faceplate(0.05f).width(), 1u);
    EXPECT_EQ(r.faceplate(0.05f).height(), 1u);
}

// The junk bytes would stop the program if decoded, as the corrupt-picture death test shows, so
// want and size must leave them alone.
TEST(EmbeddedRaster, DecodesNothingUntilAsked) {
    // A corrupt picture is no fault until it is drawn.
    static const std::uint8_t junk[] = {1, 2, 3};
    static const BuiltInPng pngs[] = {{1, junk}};
    static const RasterSpec spec{EmbeddedPngs::built_in(pngs), {10, 20}};
    EmbeddedRaster r(spec, PLACEHOLDER);
    r.want(1);
    EXPECT_EQ(r.size(), (Size{10, 20}));
    EXPECT_TRUE(r.cached_scales().empty());
}

TEST(EmbeddedRaster, MissingAssetIsAskedForOnceAndReplacedWhenItArrives) {
    (void)assets::take_wanted();
    static const NamedPng named[] = {{1, "er-missing-1"}, {2, "er-missing-2"}};
    static const RasterSpec spec{EmbeddedPngs::by_name(named), {64, 64}};
    EmbeddedRaster r(spec, PLACEHOLDER);

    // Neither asset is provided, so the 128-pixel scale-2 faceplate is filled with the
    // placeholder.
    const raster::Pixmap& stand_in = r.faceplate(2);
    EXPECT_EQ(stand_in.width(), 128u);
    EXPECT_EQ(centre(stand_in), raster::premultiply(PLACEHOLDER)) << "nothing available: the placeholder colour";
    EXPECT_TRUE(r.is_stand_in(2));
    for (int i = 0; i < 3; ++i) r.faceplate(2);
    r.want(2);
    // Only the preferred scale-2 asset is asked for, and only once, though it was drawn four times
    // and wanted again; the scale-1 asset is not requested.
    EXPECT_EQ(assets::take_wanted(), (std::vector<std::string>{"er-missing-2"})) << "asked once however often drawn";

    // The scale-1 asset arrives: the scale-2 picture is drawn from it, still as a stand-in.
    assets::provide("er-missing-1", picture64().at1);
    // After provide, the next faceplate call draws again: red, from the scale-1 picture enlarged
    // to 128. There is no new request, since er-missing-2 was already asked for.
    const raster::Pixmap& from_1 = r.faceplate(2);
    EXPECT_EQ(from_1.width(), 128u);
    EXPECT_EQ(centre(from_1), RED8);
    EXPECT_TRUE(r.is_stand_in(2)) << "the preferred asset is still missing";
    EXPECT_TRUE(assets::take_wanted().empty());

    assets::provide("er-missing-2", picture64().at2);
    EXPECT_EQ(centre(r.faceplate(2)), BLUE8) << "the arrived asset replaces the stand-in";
    EXPECT_FALSE(r.is_stand_in(2));
    EXPECT_FALSE(r.is_stand_in(1)) << "nothing cached at scale 1";
}

// A picture drawn from its own source is kept when any asset arrives: the address is the same
// before and after provide.
TEST(EmbeddedRaster, FinalPicturesSurviveNewAssets) {
    EmbeddedRaster r(picture64().spec, PLACEHOLDER);
    const raster::Pixmap* p = &r.faceplate(1);
    assets::provide("er-unrelated", picture64().at1);
    EXPECT_EQ(&r.faceplate(1), p);
}

// Messages name the source's scale and its label: embedded for built-in bytes, the asset name for
// named ones. Display scale 1.25 selects the 1.5 source, so its truncated bytes are reported. The
// empty scale-2 source is the only one, so it is chosen for display scale 1 and fails as not a PNG
// file.
TEST(EmbeddedRasterDeath, CorruptPictureStopsWithItsScaleAndLabel) {
    static const std::uint8_t junk[] = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    static const std::vector<std::uint8_t> good = stand_in_png(96, 96, GREEN);
    // The first half of a valid PNG, so decoding gets past the start of the file and fails later.
    // The reason is matched with .+ because it comes from the decoder.
    static const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    static const BuiltInPng bad_1[] = {{1, junk}};
    static const BuiltInPng bad_15[] = {{1, good}, {1.5f, truncated}};
    static const BuiltInPng missing[] = {{2, {}}};
    static const NamedPng named[] = {{1, "er-corrupt-asset"}};
    static const RasterSpec spec_1{EmbeddedPngs::built_in(bad_1), {64, 64}};
    static const RasterSpec spec_15{EmbeddedPngs::built_in(bad_15), {64, 64}};
    static const RasterSpec spec_missing{EmbeddedPngs::built_in(missing), {64, 64}};
    static const RasterSpec spec_named{EmbeddedPngs::by_name(named), {64, 64}};

    EXPECT_DEATH(EmbeddedRaster(spec_1, PLACEHOLDER).faceplate(1),
                 "^faceplate PNG for scale 1 \\(embedded\\) is corrupt: not a PNG file\n");
    EXPECT_DEATH(EmbeddedRaster(spec_15, PLACEHOLDER).faceplate(1.25f),
                 "^faceplate PNG for scale 1\\.5 \\(embedded\\) is corrupt: .+");
    EXPECT_DEATH(EmbeddedRaster(spec_missing, PLACEHOLDER).faceplate(1),
                 "^faceplate PNG for scale 2 \\(embedded\\) is corrupt: not a PNG file\n");
    // provide runs inside the death statement, so only the child process that gtest runs it in
    // registers the junk asset.
    EXPECT_DEATH(
        {
            assets::provide("er-corrupt-asset", junk);
            EmbeddedRaster(spec_named, PLACEHOLDER).faceplate(1);
        },
        "^faceplate PNG for scale 1 \\(er-corrupt-asset\\) is corrupt: not a PNG file\n");
}

// At scale 1 the 40000 × 10 faceplate stops the program with the same message whether there are
// sources or none.
TEST(EmbeddedRasterDeath, PictureTooLargeForAPixmapStops) {
    static const RasterSpec wide{EmbeddedPngs::built_in(picture64().pngs), {40000, 10}};
    static const RasterSpec empty_wide{{}, {40000, 10}};
    EXPECT_DEATH(EmbeddedRaster(wide, PLACEHOLDER).faceplate(1), "^faceplate has non-zero size\n");
    EXPECT_DEATH(EmbeddedRaster(empty_wide, PLACEHOLDER).faceplate(1), "^faceplate has non-zero size\n");
}
