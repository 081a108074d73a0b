/*
 * Owns a cairo ARGB32 image surface (premultiplied, four bytes a pixel) and a cairo context
 * handle, and destroys both with the Pixmap. Pixmaps come from make (fresh memory), wrap (a
 * caller's buffer) or decode_png, and each checks both sides against MAX_PIXMAP_SIDE first. Raw
 * pixel access goes through words(), which flushes cairo's pending drawing before handing out the
 * pointer. Methods here that write pixels directly then mark the surface dirty, so cairo drops
 * what it assumed about the old contents.
 */
#include "platform_raster/pixmap.hpp"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace skeinframe::raster {

namespace {

// Zero sides are refused, as is anything above MAX_PIXMAP_SIDE.
bool side_ok(std::uint32_t v) { return v > 0 && v <= MAX_PIXMAP_SIDE; }

// Cursor over the PNG bytes still unread, passed to cairo as read_png's closure.
struct Reader {
    const std::uint8_t* at;
    std::size_t left;
};

cairo_status_t read_png(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    // A request past the end fails the read, so a truncated file becomes a cairo error status
    // instead of a read beyond the span.
    if (length > r->left) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->at, length);
    r->at += length;
    r->left -= length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t write_png(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    // cairo hands the PNG over in chunks, and each chunk is appended to the vector.
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The standard eight-byte PNG signature, checked before cairo sees the data.
constexpr std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

}  // namespace

// Takes ownership of surface, which the destructor destroys.
Pixmap::Pixmap(cairo_surface_t* surface, std::uint32_t w, std::uint32_t h) : surface_(surface), width_(w), height_(h) {}

// Leaves the source with null handles and zero size, so its destructor frees nothing.
Pixmap::Pixmap(Pixmap&& o) noexcept
    : surface_(std::exchange(o.surface_, nullptr)),
      cr_(std::exchange(o.cr_, nullptr)),
      width_(std::exchange(o.width_, 0)),
      height_(std::exchange(o.height_, 0)) {}

Pixmap& Pixmap::operator=(Pixmap&& o) noexcept {
    if (this != &o) {
        // Moving the old contents into a local frees this pixmap's surface and context when the
        // local goes out of scope, after the new handles are taken.
        Pixmap old(std::move(*this));
        surface_ = std::exchange(o.surface_, nullptr);
        cr_ = std::exchange(o.cr_, nullptr);
        width_ = std::exchange(o.width_, 0);
        height_ = std::exchange(o.height_, 0);
    }
    return *this;
}

Pixmap::~Pixmap() {
    // The context is destroyed before the surface it draws on.
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

std::optional<Pixmap> Pixmap::make(std::uint32_t w, std::uint32_t h) {
    if (!side_ok(w) || !side_ok(h)) return std::nullopt;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
    // On failure cairo returns an error surface rather than null, and that surface still has to be
    // destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return std::nullopt;
    }
    return Pixmap(s, w, h);
}

std::optional<Pixmap> Pixmap::wrap(std::span<std::uint8_t> buffer, std::uint32_t w, std::uint32_t h) {
    if (!side_ok(w) || !side_ok(h)) return std::nullopt;
    // cairo reads the buffer as 32-bit words, so it must be 4-byte aligned.
    if (reinterpret_cast<std::uintptr_t>(buffer.data()) % 4 != 0) return std::nullopt;
    // The row count is checked by division so that w × h × 4 is never formed. For example, 100
    // bytes with w = 5 hold 100 / 4 / 5 = 5 rows, so any h up to 5 is accepted.
    if (buffer.size() / 4 / w < h) return std::nullopt;
    // cairo draws straight into the caller's buffer, with rows w × 4 bytes apart, so the buffer
    // must outlive this pixmap.
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(buffer.data(), CAIRO_FORMAT_ARGB32, int(w), int(h), int(w * 4));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return std::nullopt;
    }
    return Pixmap(s, w, h);
}

Result<Pixmap> Pixmap::decode_png(std::span<const std::uint8_t> bytes) {
    // Anything not starting with the signature is refused without calling cairo.
    if (bytes.size() < sizeof PNG_SIGNATURE || std::memcmp(bytes.data(), PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0)
        return fail("not a PNG file");
    Reader reader{bytes.data(), bytes.size()};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read_png, &reader);
    if (const cairo_status_t st = cairo_surface_status(s); st != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return fail(cairo_status_to_string(st));
    }
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // The sizes are checked as ints first, so a negative size is never cast to unsigned.
    if (w <= 0 || h <= 0 || !side_ok(std::uint32_t(w)) || !side_ok(std::uint32_t(h))) {
        cairo_surface_destroy(s);
        return fail("picture size out of range");
    }
    // A premultiplied ARGB32 result is used as it is, and the surface passes to the Pixmap.
    if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32) return Pixmap(s, std::uint32_t(w), std::uint32_t(h));

    // Opaque and grey pictures arrive in other formats: paint them into premultiplied ARGB.
    auto out = make(std::uint32_t(w), std::uint32_t(h));
    if (!out) {
        cairo_surface_destroy(s);
        return fail("out of memory");
    }
    cairo_t* cr = cairo_create(out->surface_);
    // SOURCE copies each pixel, alpha included, instead of blending it over the fresh surface.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    // The context's status is read before the context is destroyed, and the decoded surface is
    // freed on both paths.
    const cairo_status_t st = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) return fail(cairo_status_to_string(st));
    return std::move(*out);
}

Result<std::vector<std::uint8_t>> Pixmap::encode_png() const {
    std::vector<std::uint8_t> out;
    // Flushing first makes drawing still pending in cairo reach memory before it is written out.
    cairo_surface_flush(surface_);
    const cairo_status_t st = cairo_surface_write_to_png_stream(surface_, write_png, &out);
    if (st != CAIRO_STATUS_SUCCESS) return fail(cairo_status_to_string(st));
    return out;
}

std::optional<Pixmap> Pixmap::clone() const {
    auto out = make(width_, height_);
    if (!out) return std::nullopt;
    // Copies the whole picture to the same position.
    out->copy_from(*this, 0, 0, width_, height_, 0, 0);
    return out;
}

Pixmap::Words Pixmap::words() const {
    // Flushing first makes the words reflect all cairo drawing so far. cairo gives the stride in
    // bytes, and it is turned into words per row.
    cairo_surface_flush(surface_);
    return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_)),
            std::size_t(cairo_image_surface_get_stride(surface_)) / 4};
}

std::span<const std::uint32_t> Pixmap::row(std::uint32_t y) const {
    const Words w = words();
    // y must be below the height, and the span holds width_ words from the row's start, row
    // padding excluded.
    return {w.at + w.stride * y, width_};
}

std::span<std::uint32_t> Pixmap::row_mut(std::uint32_t y) {
    // cairo keeps notes on a surface (such as "still clear") that direct writes must undo.
    const Words w = words();
    cairo_surface_mark_dirty(surface_);
    return {w.at + w.stride * y, width_};
}

void Pixmap::fill(Colour c) {
    // The colour is premultiplied before packing, so half-transparent red becomes about (128, 0,
    // 0, 128).
    const std::uint32_t word = pack(premultiply(c));
    for (std::uint32_t y = 0; y < height_; ++y) std::ranges::fill(row_mut(y), word);
    cairo_surface_mark_dirty(surface_);
}

void Pixmap::copy_from(const Pixmap& src, std::int32_t sx, std::int32_t sy, std::uint32_t w, std::uint32_t h,
                       std::int32_t dx, std::int32_t dy) {
    // The source columns [x0, x1) and rows [y0, y1) that land inside both pixmaps, in 64 bits.
    auto span = [](std::int64_t s, std::int64_t n, std::int64_t src_len, std::int64_t d, std::int64_t dst_len) {
        // Clips [s, s + n) to the source, then to the source columns whose destination s − d + …
        // falls inside. For example, s = 0, n = 10, a source of 8, d = 5 and a destination of 10
        // give [0, 8), then [0, 5), landing at columns 5..9.
        std::int64_t lo = std::max<std::int64_t>(s, 0), hi = std::min<std::int64_t>(s + n, src_len);
        lo = std::max(lo, s - d);
        hi = std::min(hi, s - d + dst_len);
        return std::pair{lo, hi};
    };
    const auto xs = span(sx, w, src.width_, dx, width_);
    const auto ys = span(sy, h, src.height_, dy, height_);
    const std::int64_t x0 = xs.first, x1 = xs.second, y0 = ys.first, y1 = ys.second;
    if (x0 >= x1 || y0 >= y1) return;
    const std::size_t bytes = std::size_t(x1 - x0) * 4;
    const Words from = src.words(), to = words();
    auto copy_row = [&](std::int64_t y) {
        // memmove, because source and destination may overlap when copying within one pixmap.
        std::memmove(to.at + std::size_t(y - sy + dy) * to.stride + std::size_t(x0 - sx + dx),
                     from.at + std::size_t(y) * from.stride + std::size_t(x0), bytes);
    };
    // Copying within one pixmap to lower rows goes bottom-up, so no source row is overwritten
    // before it is read.
    if (&src == this && dy > sy) {
        for (std::int64_t y = y1 - 1; y >= y0; --y) copy_row(y);
    } else {
        for (std::int64_t y = y0; y < y1; ++y) copy_row(y);
    }
    cairo_surface_mark_dirty(surface_);
}

}  // namespace skeinframe::raster
