#pragma once
// A typeface parsed once, told apart from others in a glyph cache by its id.

#include <cstdint>
#include <span>
#include <string>

#include "platform_font/font.hpp"

namespace skeinframe {

/// How far a line's type reaches at a pixel size: ascent above the baseline, descent (negative)
/// below it, in the units of the size.
struct LineMetrics {
    float ascent = 0;
    float descent = 0;
    friend constexpr bool operator==(const LineMetrics&, const LineMetrics&) = default;
};

/// One parsed font. Immutable once made; belongs to one thread. Move-only.
class Face {
public:
    /// Parses the font file's bytes (collection index 0). Fonts are built into the program, so one that
    /// does not parse stops it with "embedded font {id} won't parse: {reason}".
    static Face make(std::span<const std::uint8_t> bytes, std::uint32_t id);

    /// Chosen by the caller; the editor's face is 0.
    std::uint32_t id() const { return id_; }
    /// The font's ascender and descender scaled to the size; 0.8 × size and −0.2 × size for a
    /// font without them.
    LineMetrics line_metrics(float size) const;
    const font::Font& font() const { return font_; }

private:
    Face(font::Font font, std::uint32_t id) : font_(std::move(font)), id_(id) {}
    font::Font font_;
    std::uint32_t id_;
};

/// "Face { id: 0, .. }".
std::string debug_text(const Face& face);

}  // namespace skeinframe
