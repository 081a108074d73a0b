#pragma once
// Text in a typeface measured and drawn into pixmaps, with a cache of rasterised glyphs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform_font/font.hpp"
#include "platform_raster/colour.hpp"
#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe_text/face.hpp"

namespace skeinframe {

/// How a string is drawn: the face, a colour (not premultiplied) and a size in logical pixels.
struct TextStyle {
    const Face& face;
    raster::Colour colour;
    float size = 11;
};

/// A clip in logical units by its edges; right and bottom are exclusive.
struct ClipRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

/// The glyph cache and the pen that measures and draws with it. It only grows: one glyph per
/// character, face id and quarter-pixel size ever measured or drawn. Belongs to one thread;
/// every call may fill the cache.
///
/// Texts are UTF-8; an ill-formed sequence counts as one U+FFFD. They are measured and drawn
/// in canonical composition (NFC), so a letter that arrives decomposed (e + U+0301) shows the
/// font's precomposed glyph; a letter the font lacks is built from its canonical parts when the
/// font has its base letter. A nonspacing mark that the font gives no advance sits centred over
/// the glyph before it, above any taller base or mark. Drawing assumes a uniform scale: the
/// transform's `sx` is the display scale for both axes, (tx, ty) added after it.
class Text {
public:
    /// The logical advance of the text at a logical size for a display scale: the glyphs'
    /// advances and pair kerning at size × scale, divided by the scale, without rounding.
    float width(const Face& face, std::string_view text, float size, float scale);
    /// Draws the text with its pen starting at logical x on the logical baseline, touching no
    /// pixel outside the pixmap or the clip; answers the logical x where the pen ends.
    float draw_clipped(raster::Pixmap& pixmap, std::string_view text, const TextStyle& style,
                       const raster::Transform& transform, float x, float baseline,
                       const std::optional<ClipRect>& clip);
    /// `draw_clipped` without a clip.
    float draw(raster::Pixmap& pixmap, std::string_view text, const TextStyle& style,
               const raster::Transform& transform, float x, float baseline) {
        return draw_clipped(pixmap, text, style, transform, x, baseline, std::nullopt);
    }
    /// The glyph of a character at a pixel size rounded to a quarter pixel, rasterised on a miss.
    /// A character the font lacks has its missing glyph (0). Stays valid while the Text lives.
    const font::Glyph& glyph(const Face& face, char32_t c, float pixel_size);

    std::size_t cached() const { return glyphs_.size(); }

private:
    struct Key {
        std::uint32_t character;
        std::uint32_t face;
        std::uint32_t quarters;  // the pixel size in quarter pixels
        friend constexpr bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };

    // The pair's kerning in pixels at the pixel size.
    static float kerning(const Face& face, char32_t left, char32_t right, float pixel_size);
    // Lays out the text from the pen (pixels), calling place(glyph, left column, lift in pixels)
    // for each glyph; answers where the pen ends. Measuring and drawing share it.
    template <class Place>
    float walk(const Face& face, std::string_view text, float pixel_size, float pen, Place&& place);

    std::unordered_map<Key, font::Glyph, KeyHash> glyphs_;
    std::string composed_;  // the last text that needed composing, its buffer kept for the next
};

/// "Text { cached: 12 }".
std::string debug_text(const Text& text);

}  // namespace skeinframe
