/*
 * Draws a two-column segmented level meter bottom-up from one snapshot of the shared reading,
 * lighting segments below the level and the one holding the peak.
 */
#include "skeinframe_core/meter.hpp"

#include <cstdint>

#include "platform_raster/paint.hpp"

namespace skeinframe {

void Meter::draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform, const WidgetState&) {
    // One snapshot for the whole frame, so both columns show the same reading.
    const MeterReading r = *reading.borrow();
    // Zero segments draw as one, avoiding a division by zero.
    const std::uint16_t n = style.segments == 0 ? 1 : style.segments;
    const float count = static_cast<float>(n);
    // With height 100, 10 segments and gap 2, each segment is (100 − 18) / 10 = 8.2 tall.
    const float sh = (rect.h - (count - 1.0f) * style.gap) / count;
    const float st = (style.max_db - style.min_db) / count;
    const float cw = (rect.w - style.gap) / 2.0f;

    for (std::uint32_t column = 0; column < 2; ++column) {
        // A mono reading draws channel 0 in both columns.
        const std::uint32_t channel = column == 1 && r.channels == 1 ? 0 : column;
        const bool present = channel < r.channels;
        const float level = r.level[channel], peak = r.peak[channel];
        const float x = column == 0 ? rect.x : rect.x + style.gap + cw;
        for (std::uint16_t i = 0; i < n; ++i) {
            const float fi = static_cast<float>(i);
            const float lo = style.min_db + fi * st;
            const float mid = (lo + st + lo) / 2.0f;
            // Lit when the level is above the segment's bottom, or when the peak falls inside this
            // segment.
            const bool lit = present && (lo < level || (lo < peak && peak <= lo + st));
            // Segment 0 sits at the bottom edge; each next one is a height plus a gap higher.
            const float y = rect.y + rect.h - (fi + 1.0f) * sh - fi * style.gap;
            pixmap.fill_rect(x, y, cw, sh, raster::Paint::colour(lit ? style.colour_at(mid) : style.unlit_at(mid)),
                             transform);
        }
    }
}

}  // namespace skeinframe
