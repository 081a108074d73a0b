#include "skeinframe_text/text.hpp"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// The text in canonical composition, written into `out` only when it differs: ASCII and text
// already composed come back as they are, without allocating. ICU passes ill-formed bytes
// through unchanged, so the decoder still replaces them as before.
std::string_view composed(std::string_view text, std::string& out) {
    if (std::all_of(text.begin(), text.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; })) return text;
    UErrorCode err = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(err);
    // Without ICU's data, or past its index range, the text is drawn as it came.
    if (U_FAILURE(err) || text.size() > std::size_t(INT32_MAX)) return text;
    const icu::StringPiece piece(text.data(), std::int32_t(text.size()));
    if (nfc->isNormalizedUTF8(piece, err) || U_FAILURE(err)) return text;
    out.clear();
    icu::StringByteSink<std::string> sink(&out);
    nfc->normalizeUTF8(0, piece, sink, nullptr, err);
    return U_SUCCESS(err) ? std::string_view(out) : text;
}

// Calls f for each character of c's canonical decomposition when the font lacks c but has its
// base letter (the decomposition's first character), and answers whether it did: the letter is
// then built from the base and its marks, where its missing glyph would show nothing of it. The
// parts fit the string's inline buffer.
template <class F>
bool each_part(const font::Font& font, char32_t c, F&& f) {
    if (c < 0xC0 || font.glyph_index(c) != 0) return false;
    UErrorCode err = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(err);
    icu::UnicodeString parts;
    if (U_FAILURE(err) || !nfd->getDecomposition(UChar32(c), parts)) return false;
    if (font.glyph_index(char32_t(parts.char32At(0))) == 0) return false;
    for (std::int32_t i = 0; i < parts.length(); i = parts.moveIndex32(i, 1)) f(char32_t(parts.char32At(i)));
    return true;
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

template <class Place>
float Text::walk(const Face& face, std::string_view text, float p, float pen, Place&& place) {
    std::optional<char32_t> previous;  // the last character that moved the pen, for kerning
    // The glyph a mark sits over: the centre of its ink (of its advance when it has none), and
    // the top of what is stacked on it so far, both in pixels.
    float base_centre = 0;
    std::int64_t stack_top = 0;
    const auto one = [&](char32_t c) {
        const font::Glyph& g = glyph(face, c, p);
        const auto& m = g.metrics;
        // The font places its marks by tables we don't apply: with no advance, a mark's outline
        // starts at the pen and would stand after its base.
        if (previous && m.advance == 0 && u_charType(UChar32(c)) == U_NON_SPACING_MARK) {
            std::int64_t lift = 0;
            if (m.bottom > 0) {
                // A mark above is drawn for a base of x-height ('o', with its overshoot): a
                // taller base, or a mark already on it, lifts it by the difference.
                const font::GlyphMetrics& o = glyph(face, U'o', p).metrics;
                lift = std::max<std::int64_t>(0, stack_top - (std::int64_t(o.bottom) + o.height));
                stack_top = std::int64_t(m.bottom) + m.height + lift;
            }
            place(g, std::int64_t(num::round_saturate<std::int32_t>(base_centre - float(m.width) / 2.0f)), lift);
            return;
        }
        if (previous) pen += kerning(face, *previous, c, p);
        // Only the glyph's place is rounded to the pixel grid; the pen keeps its fraction.
        const std::int64_t x0 = std::int64_t(num::round_saturate<std::int32_t>(pen)) + m.left;
        place(g, x0, 0);
        base_centre = m.width > 0 ? float(x0) + float(m.width) / 2.0f : pen + m.advance / 2.0f;
        stack_top = std::int64_t(m.bottom) + m.height;
        pen += m.advance;
        previous = c;
    };
    utf8::for_each(composed(text, composed_), utf8::Broken::MaximalSubpart, [&](char32_t c) {
        if (!each_part(face.font(), c, one)) one(c);
    });
    return pen;
}

float Text::width(const Face& face, std::string_view text, float size, float scale) {
    if (text.empty()) return 0.0f / scale;
    return walk(face, text, size * scale, 0.0f, [](const font::Glyph&, std::int64_t, std::int64_t) {}) / scale;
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
    const float pen =
        walk(style.face, text, p, x * sx + tx, [&](const font::Glyph& g, std::int64_t x0, std::int64_t lift) {
            if (!paints) return;
            paint_glyph(pixmap, g, x0, base - (std::int64_t(g.metrics.bottom) + g.metrics.height) - lift, source, box);
        });
    return (pen - tx) / sx;
}

std::string debug_text(const Text& t) { return "Text { cached: " + text::fixed(double(t.cached()), 0) + " }"; }

}  // namespace skeinframe
