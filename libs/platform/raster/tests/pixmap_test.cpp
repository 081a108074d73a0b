/*
 * Tests Pixmap through its public surface: size limits, wrapping caller memory, the premultiplied
 * 0xAARRGGBB pixel word, colour fills, PNG encode and decode, clipped copy_from, and draw_pixmap
 * resampling. Pixels are written and read as bytes through set_rgba_at and rgba_at, and as raw
 * words through row() or the wrapped buffer. cairo is used directly only to produce a PNG that
 * Pixmap did not write.
 */
#include "platform_raster/pixmap.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace skeinframe::raster;

namespace {

// Dereferences make's result unchecked; every caller passes sizes make accepts.
Pixmap make(std::uint32_t w, std::uint32_t h) { return std::move(*Pixmap::make(w, h)); }

std::string text(Rgba8 p) {
    std::string s = "(";
    for (int v : {p.r, p.g, p.b, p.a}) s.append(std::to_string(v)).append(v == p.a ? ")" : ", ");
    return s;
}

// Each channel may differ by tol, default 1, to allow for rounding when premultiplied pixels pass
// through PNG's unpremultiplied form.
bool near(Rgba8 a, Rgba8 b, int tol = 1) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

// A PNG of an opaque picture written from a cairo RGB24 surface (colour type 2, no alpha).
std::vector<std::uint8_t> opaque_png() {
    // A 3×2 surface painted 0.2, 0.4, 0.6 is stored as bytes 51, 102, 153, since 0.2 × 255 = 51.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3, 2);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::vector<std::uint8_t> out;
    // The stream callback appends each chunk to the vector given as the closure, and reports
    // success so cairo keeps writing.
    cairo_surface_write_to_png_stream(
        s,
        [](void* c, const unsigned char* d, unsigned n) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(c);
            v->insert(v->end(), d, d + n);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

}  // namespace

// The bytes given are already premultiplied (each colour at or below alpha 0x78). The test expects
// them to be stored unchanged and packed alpha-first into the word.
TEST(Pixmap, PixelsArePremultipliedArgbWordsBehindByteAccessors) {
    Pixmap pm = make(2, 1);
    pm.set_rgba_at(1, 0, {0x12, 0x34, 0x56, 0x78});
    EXPECT_EQ(pm.row(0)[1], 0x78123456u) << "native word 0xAARRGGBB";
    EXPECT_EQ(pm.rgba_at(1, 0), (Rgba8{0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(pm.rgba_at(0, 0), (Rgba8{0, 0, 0, 0})) << "a new pixmap is transparent";
}

TEST(Pixmap, FillPremultipliesTheColour) {
    struct Case {
        Colour c;
        Rgba8 want;
    };
    const Case cases[] = {
        {{1, 0.5f, 0, 1}, {255, 128, 0, 255}},
        {{1, 1, 1, 0.5f}, {128, 128, 128, 128}},
        {Colour::rgba8(32, 32, 36), {32, 32, 36, 255}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{2, -1, NAN, 1}, {255, 0, 0, 255}},  // out of range clamps, NaN counts as 0
    };
    for (const auto& c : cases) {
        Pixmap pm = make(3, 2);
        pm.fill(c.c);
        EXPECT_EQ(pm.rgba_at(2, 1), c.want) << c.c.r << " " << c.c.g << " " << c.c.b << " " << c.c.a;
        EXPECT_EQ(premultiply(c.c), c.want);
    }
}

// Zero sides are refused, and so is any side over MAX_PIXMAP_SIDE; a side of exactly
// MAX_PIXMAP_SIDE with height 1 is accepted.
TEST(Pixmap, MakeRefusesSizesItCannotHold) {
    EXPECT_FALSE(Pixmap::make(0, 5));
    EXPECT_FALSE(Pixmap::make(5, 0));
    EXPECT_FALSE(Pixmap::make(MAX_PIXMAP_SIDE + 1, 1));
    const auto big = Pixmap::make(MAX_PIXMAP_SIDE, 1);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->width(), MAX_PIXMAP_SIDE);
}

TEST(Pixmap, WrapDrawsIntoTheCallersBuffer) {
    // One spare byte lets buf + 1 still hold 24 bytes, so the misaligned case fails on alignment
    // alone, not on length.
    alignas(16) std::uint8_t buf[4 * 3 * 2 + 1] = {};
    EXPECT_FALSE(Pixmap::wrap({buf, 4 * 3 * 2 - 1}, 3, 2)) << "too short";
    EXPECT_FALSE(Pixmap::wrap({buf + 1, 4 * 3 * 2}, 3, 2)) << "misaligned";
    EXPECT_FALSE(Pixmap::wrap({buf, 4 * 3 * 2}, 0, 2)) << "empty";

    auto pm = Pixmap::wrap({buf, 4 * 3 * 2}, 3, 2);
    ASSERT_TRUE(pm);
    pm->fill_rect(2, 1, 1, 1, Paint::colour({1, 0, 0, 1}), Transform::identity());
    std::uint32_t word;
    // Pixel (2, 1) starts at byte 4 × (3 × 1 + 2) = 20, which implies rows packed at 12 bytes with
    // no padding.
    std::memcpy(&word, buf + 4 * (3 * 1 + 2), 4);
    EXPECT_EQ(word, 0xFFFF0000u) << "the last pixel of the caller's buffer is opaque red";
    std::memcpy(&word, buf, 4);
    EXPECT_EQ(word, 0u);
}

TEST(Pixmap, PngRoundTripKeepsThePixels) {
    Pixmap pm = make(5, 4);
    pm.fill({0.1f, 0.2f, 0.3f, 1});
    // With BlendMode::Source the half-transparent orange replaces the opaque base, so the round
    // trip also covers pixels with alpha 128.
    pm.fill_rect(1, 1, 2, 2, Paint::colour({1, 0.5f, 0, 0.5f}, true, BlendMode::Source), Transform::identity());
    const auto png = pm.encode_png();
    ASSERT_TRUE(png);
    const auto back = Pixmap::decode_png(*png);
    ASSERT_TRUE(back) << back.error().message;
    ASSERT_EQ(back->width(), 5u);
    ASSERT_EQ(back->height(), 4u);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 5; ++x)
            EXPECT_TRUE(near(back->rgba_at(x, y), pm.rgba_at(x, y)))
                << x << "," << y << ": " << text(back->rgba_at(x, y)) << " vs " << text(pm.rgba_at(x, y));
}

TEST(Pixmap, OpaquePngDecodesWithFullAlpha) {
    const auto pm = Pixmap::decode_png(opaque_png());
    ASSERT_TRUE(pm) << pm.error().message;
    EXPECT_EQ(pm->width(), 3u);
    // Expects the cairo PNG without alpha to decode as fully opaque with cairo's bytes 51, 102,
    // 153.
    EXPECT_EQ(pm->rgba_at(2, 1), (Rgba8{51, 102, 153, 255}));
}

// Builds five broken inputs from a valid PNG. Each must be refused with a non-empty message. A
// changed signature must give exactly "not a PNG file".
TEST(Pixmap, CorruptPngIsRefusedWithAReason) {
    auto good = make(8, 8);
    good.fill({1, 0, 0, 1});
    const std::vector<std::uint8_t> png = *good.encode_png();
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2));
    std::vector<std::uint8_t> flipped = png;
    const std::uint8_t idat[] = {'I', 'D', 'A', 'T'};
    const auto at = std::search(png.begin(), png.end(), std::begin(idat), std::end(idat));
    ASSERT_NE(at, png.end());
    // Offset 6 from the tag is 2 bytes into the first IDAT chunk's data, just past the 4-byte tag.
    flipped[std::size_t(at - png.begin()) + 6] ^= 0x5A;  // inside the image data: its checksum no longer matches
    std::vector<std::uint8_t> no_signature = png;
    no_signature[1] = 'Q';
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {{"empty", {}},
                          {"signature only", {png.begin(), png.begin() + 8}},
                          {"bad signature", no_signature},
                          {"truncated", truncated},
                          {"flipped byte", flipped}};
    for (const auto& c : cases) {
        const auto r = Pixmap::decode_png(c.bytes);
        ASSERT_FALSE(r) << c.what;
        EXPECT_FALSE(r.error().message.empty()) << c.what;
    }
    EXPECT_EQ(Pixmap::decode_png(no_signature).error().message, "not a PNG file");
}

// Each source pixel's red byte is x·16 + y, so a copied pixel shows where it came from; the
// destination starts transparent, so non-zero alpha marks a written pixel.
TEST(Pixmap, CopyFromIsCutToBothPixmaps) {
    Pixmap src = make(4, 4);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) src.set_rgba_at(x, y, {std::uint8_t(x * 16 + y), 0, 0, 255});
    struct Case {
        const char* what;
        std::int32_t sx, sy;
        std::uint32_t w, h;
        std::int32_t dx, dy;
        int copied;  // pixels written
    };
    // In "source cut", source 0..1 lands at destination 2..3, and the destination's 3 rows keep
    // only row 2, so 2 pixels. In "huge size", destination columns 1..3 across 3 rows give 9. In
    // the "far left" cases, a size of UINT32_MAX from INT32_MIN still covers the source. Without a
    // matching offset that source lands beyond the destination.
    const Case cases[] = {
        {"inside", 1, 1, 2, 2, 0, 0, 4},
        {"source cut", -2, -2, 4, 4, 0, 0, 2},  // lands at (2..3, 2..3): one row fits
        {"source cut, placed back", -2, -1, 4, 4, -2, -1, 6},
        {"destination cut", 0, 0, 4, 4, -3, 1, 2},
        {"everything", 0, 0, 4, 4, 0, 0, 12},
        {"huge size", 0, 0, UINT32_MAX, UINT32_MAX, 1, 0, 9},
        {"far out", INT32_MAX, 0, UINT32_MAX, 1, 0, 0, 0},
        {"far left", INT32_MIN, INT32_MIN, UINT32_MAX, UINT32_MAX, 0, 0, 0},  // lands far right
        {"far left, placed back", INT32_MIN, INT32_MIN, UINT32_MAX, UINT32_MAX, INT32_MIN, INT32_MIN, 12},
        {"off the destination", 0, 0, 4, 4, 3, 3, 0},
    };
    for (const auto& c : cases) {
        Pixmap dst = make(4, 3);
        dst.copy_from(src, c.sx, c.sy, c.w, c.h, c.dx, c.dy);
        int copied = 0;
        for (std::uint32_t y = 0; y < 3; ++y)
            for (std::uint32_t x = 0; x < 4; ++x) {
                const Rgba8 p = dst.rgba_at(x, y);
                if (p.a == 0) continue;
                ++copied;
                // Computed in 64 bits so offsets near INT32_MIN and INT32_MAX cannot overflow.
                const std::int64_t from_x = std::int64_t(x) - c.dx + c.sx, from_y = std::int64_t(y) - c.dy + c.sy;
                EXPECT_EQ(p.r, from_x * 16 + from_y) << c.what << " at " << x << "," << y;
            }
        EXPECT_EQ(copied, c.copied) << c.what;
    }
}

// Rows 0..2 move down one row within the same pixmap. A top-down copy would repeat row 0's value;
// the test expects row y to hold its old row y−1 value, which is y.
TEST(Pixmap, CopyWithinOnePixmapHandlesOverlap) {
    Pixmap pm = make(1, 4);
    for (std::uint32_t y = 0; y < 4; ++y) pm.set_rgba_at(0, y, {std::uint8_t(y + 1), 0, 0, 255});
    pm.copy_from(pm, 0, 0, 1, 3, 0, 1);
    for (std::uint32_t y = 1; y < 4; ++y) EXPECT_EQ(pm.rgba_at(0, y).r, y) << y;
}

TEST(Pixmap, ScaledPictureHasNoEdgeFringe) {
    // An opaque picture drawn at a non-integer scale into a pixmap of exactly its scaled size
    // stays opaque to the last pixel: its edges are repeated, not faded into transparency.
    struct Case {
        std::uint32_t from, to;
        FilterQuality q;
        BlendMode blend;
    };
    const Case cases[] = {{96, 80, FilterQuality::Bicubic, BlendMode::Source},
                          {96, 80, FilterQuality::Bilinear, BlendMode::SourceOver},
                          {64, 96, FilterQuality::Bicubic, BlendMode::Source},
                          {45, 30, FilterQuality::Bilinear, BlendMode::Source},
                          {30, 37, FilterQuality::Bicubic, BlendMode::SourceOver}};
    // The picture is light blue with a red top-left quarter. It is scaled by to/from, so it
    // exactly covers out; the cases cover shrinking and enlarging with both filters and blends.
    for (const auto& c : cases) {
        Pixmap pic = make(c.from, c.from);
        pic.fill({0.2f, 0.6f, 1, 1});
        const std::uint32_t half = c.from / 2;
        pic.fill_rect(0, 0, float(half), float(half), Paint::colour({1, 0, 0, 1}), Transform::identity());
        Pixmap out = make(c.to, c.to);
        const float k = float(c.to) / float(c.from);
        out.draw_pixmap(0, 0, pic, {1, c.blend, c.q}, Transform::from_scale(k, k));
        int faded = 0;
        for (std::uint32_t y = 0; y < c.to; ++y)
            for (std::uint32_t x = 0; x < c.to; ++x) faded += out.rgba_at(x, y).a != 255;
        EXPECT_EQ(faded, 0) << c.from << " to " << c.to;
        EXPECT_TRUE(near(out.rgba_at(0, 0), {255, 0, 0, 255}))
            << "top left keeps its colour: " << text(out.rgba_at(0, 0));
        EXPECT_TRUE(near(out.rgba_at(c.to - 1, c.to - 1), premultiply({0.2f, 0.6f, 1, 1})))
            << "bottom right keeps its colour: " << text(out.rgba_at(c.to - 1, c.to - 1));
    }
}

TEST(Pixmap, PictureAtWholePixelsIsCopiedExactly) {
    Pixmap pic = make(3, 3);
    pic.set_rgba_at(1, 1, {10, 20, 30, 40});
    pic.set_rgba_at(2, 0, {200, 100, 0, 255});
    for (FilterQuality q : {FilterQuality::Nearest, FilterQuality::Bilinear, FilterQuality::Bicubic}) {
        Pixmap out = make(8, 8);
        // The offset (2, 3) plus the translate (1, 0) puts picture pixel (1, 1) at (4, 4) and (2,
        // 0) at (5, 3). The picture then spans columns 3..5, so (6, 3) and (2, 3) fall outside it.
        out.draw_pixmap(2, 3, pic, {1, BlendMode::Source, q}, Transform::from_translate(1, 0));
        EXPECT_EQ(out.rgba_at(4, 4), (Rgba8{10, 20, 30, 40})) << int(q);
        EXPECT_EQ(out.rgba_at(5, 3), (Rgba8{200, 100, 0, 255})) << int(q);
        EXPECT_EQ(out.rgba_at(6, 3).a, 0) << "beyond the picture, quality " << int(q);
        EXPECT_EQ(out.rgba_at(2, 3).a, 0) << "before the picture, quality " << int(q);
    }
}

TEST(Pixmap, CloneIsIndependent) {
    Pixmap a = make(2, 2);
    a.fill({1, 0, 0, 1});
    // Refilling a after cloning must leave b red, so the clone has its own pixels.
    auto b = a.clone();
    ASSERT_TRUE(b);
    a.fill({0, 0, 1, 1});
    EXPECT_EQ(b->rgba_at(1, 1), (Rgba8{255, 0, 0, 255}));
}
