#include "skeinframe_core/pixel_font.hpp"

#include <cstddef>
#include <optional>

#include "platform_raster/paint.hpp"
#include "platform_raster/path.hpp"
#include "skeinframe_base/utf8.hpp"

namespace skeinframe::text {

void draw(raster::Pixmap& pixmap, std::string_view text, raster::Colour colour, const raster::Transform& transform,
          float x, float y, float px) {
    // Every lit square goes into one path, filled once: the squares never overlap, so this paints
    // exactly what filling them one by one would.
    raster::PathBuilder squares;
    std::size_t k = 0;
    utf8::for_each(text, utf8::Broken::MaximalSubpart, [&](char32_t c) {
        const PixelGlyph glyph = pixel_glyph(c);
        const float cell = x + static_cast<float>(k) * 4.0f * px;
        for (std::size_t r = 0; r < glyph.size(); ++r) {
            for (int col = 0; col < 3; ++col) {
                if (glyph[r] & (4 >> col)) {
                    squares.push_rect(cell + static_cast<float>(col) * px, y + static_cast<float>(r) * px, px, px);
                }
            }
        }
        ++k;
    });
    // An empty text, one without lit squares, or a size that is not a positive number draws nothing.
    const std::optional<raster::Path> path = std::move(squares).finish();
    if (!path) return;
    pixmap.fill_path(*path, raster::Paint::colour(colour, false, raster::BlendMode::SourceOver),
                     raster::FillRule::Winding, transform);
}

float width(std::string_view text, float px) {
    std::size_t n = 0;
    utf8::for_each(text, utf8::Broken::MaximalSubpart, [&](char32_t) { ++n; });
    if (n == 0) return 0.0f;
    return static_cast<float>(4 * n - 1) * px;
}

}  // namespace skeinframe::text
