#include "platform_font/font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace skeinframe::font {

namespace {

constexpr std::uint32_t TAG_COLLECTION = 0x74746366;  // "ttcf"

std::uint32_t u32_at(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// True when the bytes begin with the tag of a TrueType, OpenType or collection file.
bool has_sfnt_tag(std::span<const std::uint8_t> b) {
    if (b.size() < 4) return false;
    const std::uint32_t tag = u32_at(b, 0);
    return tag == 0x00010000 || tag == 0x74727565 || tag == 0x4F54544F || tag == TAG_COLLECTION;  // true OTTO
}

// True when every table of the first font lies inside the bytes. FreeType forgives a table that
// runs past the end (a file cut short) and reads it as empty, which would draw nothing at all.
bool tables_fit(std::span<const std::uint8_t> b) {
    std::uint64_t font = 0;
    if (u32_at(b, 0) == TAG_COLLECTION) {
        if (b.size() < 16) return false;
        font = u32_at(b, 12);
    }
    if (font + 12 > b.size()) return false;
    const std::uint64_t tables = std::uint64_t(b[font + 4]) << 8 | b[font + 5];
    if (font + 12 + 16 * tables > b.size()) return false;
    for (std::uint64_t i = 0; i < tables; ++i) {
        const std::size_t entry = std::size_t(font + 12 + 16 * i);
        if (std::uint64_t(u32_at(b, entry + 8)) + u32_at(b, entry + 12) > b.size()) return false;
    }
    return true;
}

// FreeType's numbers never reach our callers; these are the texts they see.
Failure parse_failure(FT_Error e, std::span<const std::uint8_t> bytes) {
    if (e == FT_Err_Out_Of_Memory) return fail("out of memory");
    if (!has_sfnt_tag(bytes)) return fail("not a font file");
    return fail("damaged font file");
}

Failure glyph_failure(FT_Error e) {
    if (e == FT_Err_Out_Of_Memory) return fail("out of memory");
    return fail("damaged glyph outline");
}

// A pixel size in 26.6 fixed point (1/64 pixel), rounded half away from zero; none when it is
// negative, NaN or above MAX_PIXEL_SIZE.
std::optional<FT_F26Dot6> size_26_6(float pixel_size) {
    if (!(pixel_size >= 0.0f) || pixel_size > MAX_PIXEL_SIZE) return std::nullopt;
    return FT_F26Dot6(std::lround(double(pixel_size) * 64.0));
}

}  // namespace

struct Font::Impl {
    std::vector<std::uint8_t> bytes;  // FreeType reads the face from here for as long as it lives
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_F26Dot6 size = -1;  // what the face is set to; -1 before the first rasterising

    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    // Sets the face to the size. FreeType takes no size below one pixel, so a smaller glyph is
    // loaded at one pixel and scaled down by the face's transform.
    FT_Error set_size(FT_F26Dot6 s) {
        if (s == size) return FT_Err_Ok;
        const FT_F26Dot6 request = s < 64 ? 64 : s;
        FT_Size_RequestRec req{FT_SIZE_REQUEST_TYPE_NOMINAL, request, request, 0, 0};
        if (const FT_Error e = FT_Request_Size(face, &req)) {
            size = -1;
            return e;
        }
        if (s < 64) {
            const FT_Fixed k = FT_Fixed(s) * 1024;  // s / 64 in 16.16
            FT_Matrix m{k, 0, 0, k};
            FT_Set_Transform(face, &m, nullptr);
        } else {
            FT_Set_Transform(face, nullptr, nullptr);
        }
        size = s;
        return FT_Err_Ok;
    }

    // The advance in pixels at a size in whole 1/64 pixels, from the advance width in font units,
    // so that neither FreeType's 26.6 metrics nor its 16.16 linear advance round it.
    float advance(std::uint32_t glyph, double sixty_fourths) const {
        if (glyph >= std::uint32_t(face->num_glyphs)) return 0.0f;
        FT_Fixed units = 0;
        if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &units) != FT_Err_Ok) return 0.0f;
        return float(double(units) * (sixty_fourths / 64.0) / double(face->units_per_EM));
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::Font(Font&& other) noexcept = default;
Font& Font::operator=(Font&& other) noexcept = default;
Font::~Font() = default;

Result<Font> Font::parse(std::span<const std::uint8_t> bytes) {
    auto impl = std::make_unique<Impl>();
    impl->bytes.assign(bytes.begin(), bytes.end());
    if (FT_Init_FreeType(&impl->library) != FT_Err_Ok) {
        impl->library = nullptr;
        return fail("the font rasteriser could not start");
    }
    if (const FT_Error e =
            FT_New_Memory_Face(impl->library, impl->bytes.data(), FT_Long(impl->bytes.size()), 0, &impl->face)) {
        impl->face = nullptr;
        return parse_failure(e, bytes);
    }
    const FT_Face face = impl->face;
    if (!FT_IS_SFNT(face) || !FT_IS_SCALABLE(face)) return fail("not a TrueType outline font");
    if (!tables_fit(bytes) || face->units_per_EM == 0 || face->num_glyphs <= 0) return fail("damaged font file");
    // FreeType reads outlines only when asked; the missing glyph, which every text may need, must load.
    if (const FT_Error e = FT_Load_Glyph(face, 0, FT_LOAD_NO_SCALE)) return parse_failure(e, bytes);
    return Font(std::move(impl));
}

std::uint16_t Font::units_per_em() const { return impl_->face->units_per_EM; }

std::uint32_t Font::glyph_count() const { return std::uint32_t(impl_->face->num_glyphs); }

std::optional<LineMetrics> Font::line_metrics() const {
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(impl_->face, FT_SFNT_HHEA));
    if (!hhea || (hhea->Ascender == 0 && hhea->Descender == 0)) return std::nullopt;
    return LineMetrics{hhea->Ascender, hhea->Descender, hhea->Line_Gap};
}

std::uint32_t Font::glyph_index(char32_t c) const { return FT_Get_Char_Index(impl_->face, FT_ULong(c)); }

bool Font::has_kerning() const { return FT_HAS_KERNING(impl_->face); }

std::int32_t Font::kerning(std::uint32_t left, std::uint32_t right) const {
    if (!has_kerning() || left >= glyph_count() || right >= glyph_count()) return 0;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(impl_->face, left, right, FT_KERNING_UNSCALED, &k) != FT_Err_Ok) return 0;
    return std::int32_t(k.x);
}

float Font::advance(std::uint32_t glyph, float pixel_size) const {
    if (!(pixel_size >= 0.0f) || !std::isfinite(pixel_size)) return 0.0f;
    // Beyond what can be rasterised the size still counts in 1/64 pixels.
    return impl_->advance(glyph, std::round(double(pixel_size) * 64.0));
}

Result<Glyph> Font::rasterize(std::uint32_t glyph, float pixel_size) const {
    const auto size = size_26_6(pixel_size);
    if (!size) return fail("pixel size outside 0 to 1024");
    if (glyph >= glyph_count()) return fail("no such glyph in the font");
    Glyph out;
    out.metrics.advance = impl_->advance(glyph, double(*size));
    if (*size == 0) return out;

    if (const FT_Error e = impl_->set_size(*size)) return glyph_failure(e);
    const FT_Face face = impl_->face;
    if (const FT_Error e = FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return glyph_failure(e);
    if (const FT_Error e = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) return glyph_failure(e);
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.rows > 0 && bm.width > 0 && bm.pixel_mode != FT_PIXEL_MODE_GRAY) return fail("damaged glyph outline");

    out.metrics.left = face->glyph->bitmap_left;
    out.metrics.bottom = face->glyph->bitmap_top - std::int32_t(bm.rows);
    out.metrics.width = bm.width;
    out.metrics.height = bm.rows;
    out.coverage.resize(std::size_t(bm.width) * bm.rows);
    for (unsigned i = 0; i < bm.rows; ++i) {
        // `buffer` is the start of the rows in memory; a negative pitch stores them bottom first.
        const std::ptrdiff_t row = bm.pitch >= 0 ? std::ptrdiff_t(i) : std::ptrdiff_t(bm.rows - 1 - i);
        const unsigned char* src = bm.buffer + row * std::abs(bm.pitch);
        std::memcpy(out.coverage.data() + std::size_t(i) * bm.width, src, bm.width);
    }
    return out;
}

}  // namespace skeinframe::font
