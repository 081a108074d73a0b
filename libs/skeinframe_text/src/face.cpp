/*
 * Builds a Face from built-in font bytes, stopping the program with the parser's message when they
 * don't parse, and scales the font's ascender and descender from font units to a size.
 */
#include "skeinframe_text/face.hpp"

#include "skeinframe_base/fatal.hpp"
#include "skeinframe_base/number_text.hpp"

namespace skeinframe {

Face Face::make(std::span<const std::uint8_t> bytes, std::uint32_t id) {
    auto parsed = font::Font::parse(bytes);
    if (!parsed) fatal("embedded font " + text::fixed(id, 0) + " won't parse: " + parsed.error().message);
    return Face(std::move(parsed).value(), id);
}

LineMetrics Face::line_metrics(float size) const {
    const auto m = font_.line_metrics();
    if (!m) return {0.8f * size, -0.2f * size};
    const float em = font_.units_per_em();
    // Font units to the size: an ascender of 800 in a 1000-unit em at size 11 gives an ascent of
    // 8.8.
    return {float(m->ascender) * size / em, float(m->descender) * size / em};
}

std::string debug_text(const Face& face) { return "Face { id: " + text::fixed(face.id(), 0) + ", .. }"; }

}  // namespace skeinframe
