#include "skeinframe_text/text.hpp"

#include <algorithm>
#include <cmath>

#include "blend.hpp"
#include "skeinframe_base/number_text.hpp"
#include "skeinframe_base/numeric.hpp"
#include "skeinframe_base/utf8.hpp"

namespace skeinframe {

namespace {

// A rectangle of frame pixels; right and bottom exclusive. 64 bits, so that no edge sum overflows.
struct PixelBox {
    std::int64_t left, top, right, bottom;
};

// Lays the glyph's coverage, its top left pixel at (x0, y0), over the pixels inside the box.
void paint_glyph(raster::Pixmap& pixmap, const font::Glyph& glyph, std::int64_t x0, std::int64_t y0,
                 raster::Rgba8 source, const PixelBox& box) {
    const std::int64_t w = glyph.metrics.width, h = glyph.metrics.height;
    const std::int64_t i0 = std::max<std::int64_t>(0, box.top - y0), i1 = std::min(h, box.bottom - y0);
    const std::int64_t k0 = std::max<std::int64_t>(0, box.left - x0), k1 = std::min(w, box.right - x0);
    if (i0 >= i1 || k0 >= k1) return;
    for (std::int64_t i = i0; i < i1; ++i) {
        const auto row = pixmap.row_mut(std::uint32_t(y0 + i));
        const std::uint8_t* coverage = glyph.coverage.data() + i * w;
        for (std::int64_t k = k0; k < k1; ++k) {
            const std::uint8_t m = coverage[k];
            if (m == 0) continue;
            std::uint32_t& pixel = row[std::size_t(x0 + k)];
            pixel = raster::Pixmap::pack(text_blend::over(m, source, raster::Pixmap::unpack(pixel)));
        }
    }
}

}  // namespace

std::size_t Text::KeyHash::operator()(const Key& k) const noexcept {
    const std::uint64_t a = std::uint64_t(k.character) << 32 | k.quarters;
    return std::hash<std::uint64_t>{}(a ^ (std::uint64_t(k.face) * 0x9E3779B97F4A7C15ull));
}

const font::Glyph& Text::glyph(const Face& face, char32_t c, float pixel_size) {
    const Key key{std::uint32_t(c), face.id(), num::round_saturate<std::uint32_t>(pixel_size * 4.0f)};
    if (const auto hit = glyphs_.find(key); hit != glyphs_.end()) return hit->second;
    const font::Font& f = face.font();
    const std::uint32_t index = f.glyph_index(c);
    const float size = float(key.quarters) / 4.0f;
    auto rasterised = f.rasterize(index, size);
    // A size beyond the rasteriser still moves the pen; its glyph just has no ink.
    font::Glyph g;
    if (rasterised) {
        g = std::move(rasterised).value();
    } else {
        g.metrics.advance = f.advance(index, size);
    }
    return glyphs_.emplace(key, std::move(g)).first->second;
}

float Text::kerning(const Face& face, char32_t left, char32_t right, float pixel_size) {
    const font::Font& f = face.font();
    if (!f.has_kerning()) return 0.0f;
    const std::int32_t units = f.kerning(f.glyph_index(left), f.glyph_index(right));
    if (units == 0) return 0.0f;
    return float(units) * pixel_size / float(f.units_per_em());
}

float Text::width(const Face& face, std::string_view text, float size, float scale) {
    if (text.empty()) return 0.0f / scale;
    const float p = size * scale;
    float sum = 0;
    std::optional<char32_t> previous;
    utf8::for_each(text, utf8::Broken::MaximalSubpart, [&](char32_t c) {
        if (previous) sum += kerning(face, *previous, c, p);
        sum += glyph(face, c, p).metrics.advance;
        previous = c;
    });
    return sum / scale;
}

float Text::draw_clipped(raster::Pixmap& pixmap, std::string_view text, const TextStyle& style,
                         const raster::Transform& transform, float x, float baseline,
                         const std::optional<ClipRect>& clip) {
    const float sx = transform.sx, tx = transform.tx, ty = transform.ty;
    const float p = style.size * sx;
    const std::int64_t base = num::round_saturate<std::int32_t>(baseline * sx + ty);
    const raster::Rgba8 source = text_blend::source_bytes(style.colour);

    PixelBox box{0, 0, pixmap.width(), pixmap.height()};
    if (clip) {
        const auto px = [](float v) -> std::int64_t { return num::round_saturate<std::int32_t>(v); };
        box.left = std::max<std::int64_t>(0, px(clip->left * sx + tx));
        box.right = std::min<std::int64_t>(pixmap.width(), px(clip->right * sx + tx));
        box.top = std::max<std::int64_t>(0, px(clip->top * sx + ty));
        box.bottom = std::min<std::int64_t>(pixmap.height(), px(clip->bottom * sx + ty));
    }
    // No glyph reaches further than its size from the baseline: a line wholly above or below the
    // box is only walked, for the pen and the cache.
    const std::int64_t reach = num::saturate<std::int32_t>(std::ceil(p));
    const bool paints = base - reach < box.bottom && base + reach > box.top;

    if (text.empty()) return x;
    float pen = x * sx + tx;
    std::optional<char32_t> previous;
    utf8::for_each(text, utf8::Broken::MaximalSubpart, [&](char32_t c) {
        if (previous) pen += kerning(style.face, *previous, c, p);
        const font::Glyph& g = glyph(style.face, c, p);
        if (paints) {
            // Only the glyph's place is rounded to the pixel grid; the pen keeps its fraction.
            const std::int64_t x0 = std::int64_t(num::round_saturate<std::int32_t>(pen)) + g.metrics.left;
            const std::int64_t y0 = base - (std::int64_t(g.metrics.bottom) + g.metrics.height);
            paint_glyph(pixmap, g, x0, y0, source, box);
        }
        pen += g.metrics.advance;
        previous = c;
    });
    return (pen - tx) / sx;
}

std::string debug_text(const Text& t) { return "Text { cached: " + text::fixed(double(t.cached()), 0) + " }"; }

}  // namespace skeinframe
