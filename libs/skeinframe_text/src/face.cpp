#include "skeinframe_text/face.hpp"

#include <charconv>

#include "skeinframe_base/fatal.hpp"

namespace skeinframe {

namespace {

std::string decimal(std::uint32_t v) {
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

}  // namespace

Face Face::make(std::span<const std::uint8_t> font, std::uint32_t id) {
    auto parsed = font::Font::parse(font);
    if (!parsed) fatal("embedded font " + decimal(id) + " won't parse: " + parsed.error().message);
    return Face(std::move(parsed).value(), id);
}

LineMetrics Face::line_metrics(float size) const {
    const auto m = font_.line_metrics();
    if (!m) return {0.8f * size, -0.2f * size};
    const float em = font_.units_per_em();
    return {float(m->ascender) * size / em, float(m->descender) * size / em};
}

std::string debug_text(const Face& face) { return "Face { id: " + decimal(face.id()) + ", .. }"; }

}  // namespace skeinframe
