#pragma once
// Our font rasteriser: a TrueType font parsed from bytes, its character map, line metrics and
// pair kerning, and glyph outlines turned into 8-bit coverage, unhinted.
//
// Pixel sizes are taken to 1/64 pixel (FreeType's 26.6 fixed point). A Font belongs to one
// thread: rasterising changes the size its face is set to.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "skeinframe_base/result.hpp"

namespace skeinframe::font {

/// The largest pixel size a glyph is rasterised at; a glyph's coverage then takes about a megabyte.
inline constexpr float MAX_PIXEL_SIZE = 1024;

/// The font's horizontal line metrics in font units, y up (the descender is negative).
struct LineMetrics {
    std::int16_t ascender = 0;
    std::int16_t descender = 0;
    std::int16_t line_gap = 0;
    friend constexpr bool operator==(const LineMetrics&, const LineMetrics&) = default;
};

/// Where a glyph's coverage lies, in pixels, relative to the pen on the baseline.
struct GlyphMetrics {
    std::int32_t left = 0;    // the bitmap's left edge right of the pen
    std::int32_t bottom = 0;  // the bitmap's bottom edge above the baseline (y up)
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float advance = 0;  // how far the pen moves, unrounded
    friend constexpr bool operator==(const GlyphMetrics&, const GlyphMetrics&) = default;
};

/// A rasterised glyph: its metrics and width × height coverage bytes, rows from the top,
/// 0 meaning no ink and 255 full ink.
struct Glyph {
    GlyphMetrics metrics;
    std::vector<std::uint8_t> coverage;
};

/// One parsed font. Move-only; keeps its own copy of the font bytes.
class Font {
public:
    /// Parses the first font of the bytes (collection index 0); the error says why it won't.
    static Result<Font> parse(std::span<const std::uint8_t> bytes);

    Font(Font&& other) noexcept;
    Font& operator=(Font&& other) noexcept;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    std::uint16_t units_per_em() const;
    std::uint32_t glyph_count() const;
    /// The line metrics; none when the font gives neither an ascender nor a descender.
    std::optional<LineMetrics> line_metrics() const;
    /// The glyph of a character in the font's Unicode map; 0 (the missing-glyph outline) when absent.
    std::uint32_t glyph_index(char32_t c) const;
    /// True when the font has a pair-kerning table.
    bool has_kerning() const;
    /// The kerning of a glyph pair in font units; 0 without a table or an entry for the pair.
    std::int32_t kerning(std::uint32_t left, std::uint32_t right) const;
    /// The glyph's advance at the pixel size (advance width × size / units per em), unrounded;
    /// 0 for a size that is negative, not finite or below 1/128 pixel, or a glyph beyond the font.
    float advance(std::uint32_t glyph, float pixel_size) const;
    /// The glyph's coverage and metrics at the pixel size, from its unhinted outline. A size
    /// that rounds to 0 gives an empty bitmap; one above MAX_PIXEL_SIZE, negative or NaN fails.
    Result<Glyph> rasterize(std::uint32_t glyph, float pixel_size) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace skeinframe::font
