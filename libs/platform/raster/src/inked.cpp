// A bilinear, source-over drawing of a mostly transparent picture under any affine transform,
// computed only where the picture is inked.
#include <cairo.h>
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform_raster/pixmap.hpp"

namespace skeinframe::raster {

namespace {

// Sample positions are 32.32 fixed point, stepped along each row from its column 0, so that a
// pixel's sample does not depend on where a run of painted pixels begins and stays within a few
// millionths of a pixel over the widest pixmap. A sample's left and upper source pixels are its
// integer part; the top 7 bits of its fraction weigh the right and lower ones, as in cairo's
// resampler.
constexpr int FRACTION_BITS = 32;
constexpr double ONE = 4294967296.0;
constexpr int WEIGHT_SHIFT = FRACTION_BITS - 7;

// Transforms that shrink a picture beyond this many pixels per pixel, or place it farther than
// this many pixels away, leave no sensible picture and would not fit the positions; such a
// drawing is skipped.
constexpr double MAX_SHRINK = 1 << 10;
constexpr double MAX_SHIFT = 1 << 20;

// One bilinear sample from the 2 × 2 pixels at `top` and `bottom`, weighed by 7-bit fractions:
// each channel as (Σ pixel × (128 − wx or wx) × (128 − wy or wy)) >> 14, first down the columns
// (at most 255 × 128, so 16-bit lanes hold it), then across.
inline __m128i sample(const std::uint32_t* top, const std::uint32_t* bottom, int wx, int wy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
    const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
    const __m128i down = _mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(std::int16_t(128 - wy))),
                                       _mm_mullo_epi16(b, _mm_set1_epi16(std::int16_t(wy))));
    // Left and right column of each channel side by side, each pair weighed in one multiply-add.
    const __m128i pairs = _mm_unpacklo_epi16(down, _mm_srli_si128(down, 8));
    const __m128i across = _mm_madd_epi16(pairs, _mm_set1_epi32((wx << 16) | (128 - wx)));
    const __m128i words = _mm_packs_epi32(_mm_srli_epi32(across, 14), zero);
    return _mm_packus_epi16(words, zero);
}

// `source` (one premultiplied pixel in the low lane) over the pixel at `to`: each channel as
// source + dest × (255 − source alpha) / 255, rounded, as cairo's compositor rounds.
inline void over(__m128i source, std::uint32_t* to) {
    const auto s = static_cast<std::uint32_t>(_mm_cvtsi128_si32(source));
    if (s == 0) return;
    if (s >> 24 == 0xFF) {
        *to = s;
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(*to)), zero);
    const __m128i t =
        _mm_adds_epu16(_mm_mullo_epi16(d, _mm_set1_epi16(std::int16_t(255 - (s >> 24)))), _mm_set1_epi16(0x80));
    const __m128i scaled = _mm_mulhi_epu16(t, _mm_set1_epi16(0x0101));
    *to = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_adds_epu8(_mm_packus_epi16(scaled, zero), source)));
}

// ⌊v⌋ and ⌈v⌉ of a finite v well inside 64 bits, without a library call per use.
inline std::int64_t floor_of(double v) {
    const auto i = static_cast<std::int64_t>(v);
    return i - (v < static_cast<double>(i));
}
inline std::int64_t ceil_of(double v) { return -floor_of(-v); }
inline std::int64_t round_of(double v) { return floor_of(v + 0.5); }

// Where along the rows a source position p = p0 + x × px + y × py (in pixels, less half a pixel)
// keeps its 2 × 2 footprint's integer part in [first − 1, last]: first − 1 ≤ p < last + 1.
class Slab {
public:
    Slab(double p0, double px, double py, std::int64_t first, std::int64_t last)
        : lo_(double(first - 1) - p0), hi_(double(last + 1) - p0), px_(px), py_(py) {
        if (px == 0) return;
        // The two bounds' columns on row 0 and their change from row to row.
        const double inverse = 1 / px;
        lo_ *= inverse;
        hi_ *= inverse;
        per_row_ = -py * inverse;
        if (lo_ > hi_) std::swap(lo_, hi_);
    }

    // Narrows the columns [lo, hi) of row y to this slab's, found in floating point and widened
    // by one column each way: the per-pixel test decides exactly.
    void narrow(std::int64_t y, std::int64_t& lo, std::int64_t& hi) const {
        if (px_ == 0) {
            const double p = double(y) * py_;  // the row's offset from row 0, against both bounds
            if (!(lo_ <= p && p < hi_)) hi = lo;
            return;
        }
        const double shift = double(y) * per_row_;
        // Columns beyond the row's ends (or not numbers, from a nearly flat map) are cut before
        // they become integers; a run too wide only costs the per-pixel test.
        const double limit = double(hi) + 2;
        auto cut = [&](double c) { return c >= -2.0 ? std::min(c, limit) : -2.0; };
        lo = std::max(lo, floor_of(cut(lo_ + shift)) - 1);
        hi = std::min(hi, ceil_of(cut(hi_ + shift)) + 1);
    }

private:
    double lo_, hi_;  // with px: the bounds' columns on row 0; without: the bounds less p0
    double px_, py_;
    double per_row_ = 0;
};

}  // namespace

void Pixmap::draw_inked(const Pixmap& src, PixelBox inked, const Transform& transform) {
    inked.x1 = std::min(inked.x1, src.width_);
    inked.y1 = std::min(inked.y1, src.height_);
    if (inked.empty() || &src == this) return;
    const auto inverse = transform.invert();
    if (!inverse) return;
    // The source position (less half a pixel: the sample's upper left pixel) of the centre of
    // pixel (x, y) is u0 + x × ux + y × vx across and v0 + x × uy + y × vy down.
    const double ux = inverse->sx, uy = inverse->ky, vx = inverse->kx, vy = inverse->sy;
    const double u0 = double(inverse->tx) + 0.5 * ux + 0.5 * vx - 0.5;
    const double v0 = double(inverse->ty) + 0.5 * uy + 0.5 * vy - 0.5;
    for (const double e : {ux, uy, vx, vy})
        if (!(std::fabs(e) < MAX_SHRINK)) return;
    if (!(std::fabs(u0) < MAX_SHIFT && std::fabs(v0) < MAX_SHIFT)) return;

    // The rows that the inked box, grown by the one pixel a sample reaches, can cover.
    double top = INFINITY, bottom = -INFINITY;
    for (const double u : {double(inked.x0) - 1, double(inked.x1) + 1}) {
        for (const double v : {double(inked.y0) - 1, double(inked.y1) + 1}) {
            const double y = double(transform.ky) * u + double(transform.sy) * v + double(transform.ty);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (!(top <= bottom)) return;  // not finite
    const auto y_lo = std::int64_t(std::clamp(std::floor(top) - 1, 0.0, double(height_)));
    const auto y_hi = std::int64_t(std::clamp(std::ceil(bottom) + 1, 0.0, double(height_)));

    const std::int64_t step_u = round_of(ux * ONE), step_v = round_of(uy * ONE);
    const std::int64_t x_first = inked.x0, x_last = std::int64_t{inked.x1} - 1;
    const std::int64_t y_first = inked.y0, y_last = std::int64_t{inked.y1} - 1;
    const std::int64_t w = src.width_, h = src.height_;
    const Words from = src.words();
    const Words to = words();
    const Slab across(u0, ux, vx, x_first, x_last), down(v0, uy, vy, y_first, y_last);
    for (std::int64_t y = y_lo; y < y_hi; ++y) {
        std::int64_t x_lo = 0, x_hi = width_;
        across.narrow(y, x_lo, x_hi);
        down.narrow(y, x_lo, x_hi);
        if (x_lo >= x_hi) continue;
        std::int64_t u = round_of((u0 + double(y) * vx) * ONE) + x_lo * step_u;
        std::int64_t v = round_of((v0 + double(y) * vy) * ONE) + x_lo * step_v;
        std::uint32_t* out = to.at + std::size_t(y) * to.stride;
        for (std::int64_t x = x_lo; x < x_hi; ++x, u += step_u, v += step_v) {
            const std::int64_t sx = u >> FRACTION_BITS, sy = v >> FRACTION_BITS;
            if (sx < x_first - 1 || sx > x_last || sy < y_first - 1 || sy > y_last) continue;
            const int wx = int((u >> WEIGHT_SHIFT) & 0x7F), wy = int((v >> WEIGHT_SHIFT) & 0x7F);
            if (sx >= 0 && sx + 1 < w && sy >= 0 && sy + 1 < h) {
                const std::uint32_t* row = from.at + std::size_t(sy) * from.stride + std::size_t(sx);
                over(sample(row, row + from.stride, wx, wy), out + x);
            } else {
                // At the picture's edge: its edge pixels repeat.
                const std::size_t x0 = std::size_t(std::clamp<std::int64_t>(sx, 0, w - 1));
                const std::size_t x1 = std::size_t(std::clamp<std::int64_t>(sx + 1, 0, w - 1));
                const std::size_t y0 = std::size_t(std::clamp<std::int64_t>(sy, 0, h - 1));
                const std::size_t y1 = std::size_t(std::clamp<std::int64_t>(sy + 1, 0, h - 1));
                const std::uint32_t quad[4] = {from.at[y0 * from.stride + x0], from.at[y0 * from.stride + x1],
                                               from.at[y1 * from.stride + x0], from.at[y1 * from.stride + x1]};
                over(sample(quad, quad + 2, wx, wy), out + x);
            }
        }
    }
    cairo_surface_mark_dirty(surface_);
}

}  // namespace skeinframe::raster
