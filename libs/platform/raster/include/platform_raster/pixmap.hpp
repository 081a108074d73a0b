#pragma once
// A picture in memory and the drawing operations on it.
//
// Pixels are premultiplied ARGB, one native-endian 32-bit word 0xAARRGGBB each, rows top to
// bottom without padding; `rgba_at` and `Rgba8` hide the byte order from everyone else.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform_raster/colour.hpp"
#include "platform_raster/paint.hpp"
#include "platform_raster/path.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe_base/result.hpp"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace skeinframe::raster {

/// The largest width or height a pixmap can have.
inline constexpr std::uint32_t MAX_PIXMAP_SIDE = 32767;

/// The pixels [x0, x1) × [y0, y1) of a picture; empty when x0 ≥ x1 or y0 ≥ y1.
struct PixelBox {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    constexpr bool empty() const { return x0 >= x1 || y0 >= y1; }
    friend constexpr bool operator==(const PixelBox&, const PixelBox&) = default;
};

/// A picture: owned pixels, or a caller's buffer seen as pixels. Move-only.
class Pixmap {
public:
    /// A transparent w × h pixmap; none when a side is 0 or above MAX_PIXMAP_SIDE, or memory is short.
    static std::optional<Pixmap> make(std::uint32_t w, std::uint32_t h);
    /// The caller's buffer of w × h words (4 bytes per pixel, 4-byte aligned, at least w × h × 4
    /// bytes) seen as a pixmap, contents kept; the buffer must outlive the pixmap. None when the
    /// buffer does not fit or a side is 0 or too large.
    static std::optional<Pixmap> wrap(std::span<std::uint8_t> buffer, std::uint32_t w, std::uint32_t h);
    /// Decodes a PNG file's bytes; the error is the decoder's reason.
    static Result<Pixmap> decode_png(std::span<const std::uint8_t> bytes);

    Pixmap(Pixmap&& other) noexcept;
    Pixmap& operator=(Pixmap&& other) noexcept;
    Pixmap(const Pixmap&) = delete;
    Pixmap& operator=(const Pixmap&) = delete;
    ~Pixmap();

    /// The picture as PNG file bytes (8-bit RGBA).
    Result<std::vector<std::uint8_t>> encode_png() const;
    /// An owned copy of the pixels; none when memory is short.
    std::optional<Pixmap> clone() const;

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }

    /// The pixel at (x, y) as premultiplied bytes; x < width, y < height.
    Rgba8 rgba_at(std::uint32_t x, std::uint32_t y) const { return unpack(row(y)[x]); }
    /// Sets the pixel at (x, y); the bytes must be premultiplied (no channel above alpha).
    void set_rgba_at(std::uint32_t x, std::uint32_t y, Rgba8 p) { row_mut(y)[x] = pack(p); }
    /// Row y as native pixel words.
    std::span<const std::uint32_t> row(std::uint32_t y) const;
    /// Row y as native pixel words, for writing.
    std::span<std::uint32_t> row_mut(std::uint32_t y);
    /// A native pixel word as bytes.
    static constexpr Rgba8 unpack(std::uint32_t w) {
        return {std::uint8_t(w >> 16), std::uint8_t(w >> 8), std::uint8_t(w), std::uint8_t(w >> 24)};
    }
    /// Bytes as a native pixel word.
    static constexpr std::uint32_t pack(Rgba8 p) {
        return std::uint32_t(p.a) << 24 | std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 | p.b;
    }

    /// Sets every pixel to the colour (premultiplied as `premultiply` does).
    void fill(Colour c);
    /// Copies the w × h pixels at (sx, sy) of `src` to (dx, dy), cut to both pixmaps; `src` must
    /// be another pixmap.
    void copy_from(const Pixmap& src, std::int32_t sx, std::int32_t sy, std::uint32_t w, std::uint32_t h,
                   std::int32_t dx, std::int32_t dy);

    /// Fills the path under the transform. A transform that cannot be inverted draws nothing.
    void fill_path(const Path& path, const Paint& paint, FillRule rule, const Transform& transform);
    /// Strokes the path under the transform (the width is in the path's units).
    void stroke_path(const Path& path, const Paint& paint, const Stroke& stroke, const Transform& transform);
    /// Fills the rectangle (x, y, w, h) under the transform; nothing when it is empty or not finite.
    void fill_rect(float x, float y, float w, float h, const Paint& paint, const Transform& transform);
    /// Draws all of `src` with its top left corner at (x, y) of the drawing space, under the
    /// transform; its edge pixels are repeated for sampling, so scaled edges do not fade.
    void draw_pixmap(float x, float y, const Pixmap& src, const PixmapPaint& paint, const Transform& transform);
    /// Draws `src`, which must be transparent outside its `inked` pixels, as `draw_pixmap` at
    /// (0, 0), full opacity, bilinear, source-over does, to within the rounding of sample
    /// positions (a few levels at sharp edges); but only the pixels whose samples reach the
    /// inked box are computed, so a turned picture costs per pixel it covers. Samples beyond
    /// `src` repeat its edge and its outline is not smoothed: a picture inked to its border is
    /// for `draw_pixmap`. Nothing for an empty box, a box off `src`, `src` being this pixmap, or a
    /// transform that cannot be inverted or is extreme (shrinking more than 1024 times, or placing
    /// the picture farther than 2²⁰ pixels away).
    void draw_inked(const Pixmap& src, PixelBox inked, const Transform& transform);

private:
    Pixmap(cairo_surface_t* surface, std::uint32_t w, std::uint32_t h);
    struct Words {
        std::uint32_t* at;   // pixel (0, 0)
        std::size_t stride;  // words from one row to the next
    };
    // The pixel words once cairo's pending drawing is done; who writes them marks the surface dirty.
    Words words() const;
    cairo_t* context();
    void done_drawing();
    void fill_current(const Paint& paint, FillRule rule);
    static bool set_source(cairo_t* cr, const Paint& paint, double& opacity);

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;  // made on the first drawing call, kept for the next ones
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
};

}  // namespace skeinframe::raster
