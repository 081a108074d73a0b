/*
 * Tests check the embedded picture records for the faceplate and four skins: their declared sizes,
 * layer counts, sweep and step, three built-in scales each, PNGs that decode to size times scale,
 * a fully opaque faceplate, and three-position lever ends that are byte-identical to the
 * two-position lever. The SKINS table drives the record check, the list of all pictures and the
 * montage layout, so a new skin row is covered by each of them. The last test draws every picture
 * at scale 1 onto a checkerboard and writes a PNG for a person to inspect.
 */
#include "tallowin/faceplate_pictures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform_raster/pixmap.hpp"
#include "skeinframe_core/embedded_raster.hpp"

using namespace tallowin::faceplate;
using skeinframe::RasterSpec;
using skeinframe::Skin;
namespace raster = skeinframe::raster;

namespace {

// Expected values for one skin, compared against its record; side also sets the row height and
// column pitch of the montage.
struct SkinRow {
    const Skin* skin;
    const char* name;
    std::size_t layers;
    float side;  // logical width and height of every layer
    // Compared with exact float equality, which holds because these are whole numbers a float
    // represents exactly.
    float sweep, step;
};
// Row order here is also the top-to-bottom row order of the montage.
const SkinRow SKINS[] = {
    {&KNOB, "knob", 7, 64, 270, 15},
    {&BUTTON, "button", 2, 30, 270, 0},
    {&TOGGLE2, "toggle2", 2, 46, 270, 0},
    {&TOGGLE3, "toggle3", 3, 46, 270, 0},
};

// Every picture with a name for messages: the faceplate, then each skin's layers.
std::vector<std::pair<std::string, const RasterSpec*>> all_pictures() {
    // The faceplate comes first, then entries named like "knob layer 0" to "knob layer 6"; with
    // the four rows that makes 1 + 7 + 2 + 2 + 3 = 15 pictures.
    std::vector<std::pair<std::string, const RasterSpec*>> out{{"faceplate", &FACEPLATE}};
    for (const auto& row : SKINS)
        for (std::size_t i = 0; i < row.skin->layers.size(); ++i)
            out.emplace_back(std::string(row.name) + " layer " + std::to_string(i), &row.skin->layers[i]);
    return out;
}

std::filesystem::path test_out() {
    const char* dir = std::getenv("SKEINFRAME_TEST_OUT");
    // An empty variable counts as unset and falls back to /tmp.
    std::filesystem::path p = dir && *dir ? dir : "/tmp";
    // This overload throws std::filesystem::filesystem_error when it cannot create the directory;
    // an existing directory is not an error.
    std::filesystem::create_directories(p);
    return p;
}

}  // namespace

TEST(FaceplatePictures, RecordsHaveTheProductsSizesAndFrameCounts) {
    EXPECT_EQ(FACEPLATE.size, (skeinframe::Size{1290, 150}));
    for (const auto& row : SKINS) {
        EXPECT_EQ(row.skin->name, row.name);
        EXPECT_EQ(row.skin->layers.size(), row.layers) << row.name;
        EXPECT_EQ(row.skin->sweep, row.sweep) << row.name;
        EXPECT_EQ(row.skin->step, row.step) << row.name;
        for (const RasterSpec& layer : row.skin->layers)
            EXPECT_EQ(layer.size, (skeinframe::Size{row.side, row.side})) << row.name;
    }
    for (const auto& [name, spec] : all_pictures()) {
        const auto scales = spec->pngs.scales();
        // ASSERT ends the test at the first picture without three scales, because the loop below
        // indexes scales[0..2].
        ASSERT_EQ(scales.size(), 3u) << name;
        for (std::size_t i = 0; i < 3; ++i) {
            // The scales must be listed in ascending order 1, 1.5, 2; 1.5 is exact in float, so ==
            // is reliable.
            EXPECT_EQ(scales[i].scale, (std::array{1.0f, 1.5f, 2.0f})[i]) << name;
            EXPECT_TRUE(scales[i].is_built_in()) << name;
        }
    }
}

TEST(FaceplatePictures, EveryPictureDecodesAtItsExactSize) {
    for (const auto& [name, spec] : all_pictures()) {
        for (const skeinframe::Source& s : spec->pngs.scales()) {
            const auto decoded = raster::Pixmap::decode_png(std::get<0>(s.from));
            ASSERT_TRUE(decoded) << name << " at " << s.scale << ": " << decoded.error().message;
            // Pixel size is the logical size times the scale, rounded; for example a 64 knob at
            // 1.5 must decode to 96 pixels, and the 1290 by 150 faceplate at 1.5 to 1935 by 225.
            EXPECT_EQ(decoded->width(), std::lround(spec->size.w * s.scale)) << name << " at " << s.scale;
            EXPECT_EQ(decoded->height(), std::lround(spec->size.h * s.scale)) << name << " at " << s.scale;
        }
    }
}

TEST(FaceplatePictures, FaceplateIsOpaqueAtEveryScale) {
    for (float scale : {1.0f, 1.5f, 2.0f}) {
        skeinframe::EmbeddedRaster r(FACEPLATE, {0, 0, 0, 0});
        const raster::Pixmap& p = r.faceplate(scale);
        // Counts every pixel whose alpha is not 255, so even one translucent pixel fails the
        // scale.
        std::size_t seethrough = 0;
        for (std::uint32_t y = 0; y < p.height(); ++y)
            for (std::uint32_t x = 0; x < p.width(); ++x) seethrough += p.rgba_at(x, y).a != 255;
        EXPECT_EQ(seethrough, 0u) << "scale " << scale;
    }
}

TEST(FaceplatePictures, ThreePositionLeverEndsAreTheTwoPositionLevers) {
    // Copies the PNG bytes at scale index i into a vector, so EXPECT_EQ compares content.
    auto bytes = [](const RasterSpec& spec, std::size_t i) {
        const auto b = std::get<0>(spec.pngs.scales()[i].from);
        return std::vector<std::uint8_t>(b.begin(), b.end());
    };
    for (std::size_t i = 0; i < 3; ++i) {
        // Index i is the scale position, not the scale itself: 0, 1 and 2 stand for 1, 1.5 and 2.
        EXPECT_EQ(bytes(TOGGLE3.layers[0], i), bytes(TOGGLE2.layers[0], i)) << "first position, scale " << i;
        EXPECT_EQ(bytes(TOGGLE3.layers[2], i), bytes(TOGGLE2.layers[1], i)) << "last position, scale " << i;
        // The middle position must differ from the first, so it is not simply a repeat of an end.
        EXPECT_NE(bytes(TOGGLE3.layers[1], i), bytes(TOGGLE2.layers[0], i)) << "middle position, scale " << i;
    }
}

// For a person to look at: the faceplate over every skin frame at scale 1, on a checkerboard so
// that transparent parts show.
TEST(FaceplatePictures, MontageAtScaleOne) {
    // Width is the faceplate plus a gap on each side: 1290 + 16 = 1306.
    constexpr std::uint32_t gap = 8, width = 1290 + 2 * gap;
    std::uint32_t height = gap + 150 + gap;
    // Each skin adds one row of side + gap: 8 + 150 + 8 = 166, then 72 + 38 + 54 + 54 gives 384.
    for (const auto& row : SKINS) height += std::uint32_t(row.side) + gap;
    raster::Pixmap montage = std::move(*raster::Pixmap::make(width, height));
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            // Alternating 8-pixel squares of grey 96 and 128, all opaque, so any transparency in
            // the drawn pictures shows the pattern through.
            const std::uint8_t v = ((x / 8 + y / 8) % 2) ? 96 : 128;
            montage.set_rgba_at(x, y, {v, v, v, 255});
        }

    auto place = [&](const RasterSpec& spec, std::uint32_t x, std::uint32_t y) {
        skeinframe::EmbeddedRaster r(spec, {1, 0, 1, 1});
        const raster::Pixmap& p = r.faceplate(1);
        // Checks that the scale-1 picture is exactly its logical width before drawing it at (x,
        // y).
        EXPECT_EQ(p.width(), std::uint32_t(spec.size.w));
        montage.draw_pixmap(float(x), float(y), p, {}, raster::Transform::identity());
    };
    place(FACEPLATE, gap, gap);
    std::uint32_t y = gap + 150 + gap;
    for (const auto& row : SKINS) {
        std::uint32_t x = gap;
        for (const RasterSpec& layer : row.skin->layers) {
            place(layer, x, y);
            // Columns step by side + gap; the widest row, seven 64 knobs, ends at 8 + 7 * 72 =
            // 512, inside the 1306 width.
            x += std::uint32_t(row.side) + gap;
        }
        y += std::uint32_t(row.side) + gap;
    }
    const auto png = montage.encode_png();
    ASSERT_TRUE(png);
    const auto path = test_out() / "tallowin_pictures.png";
    // The write is not checked directly; the following check confirms only that the file exists,
    // not its contents.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
}
