#pragma once
// What the text tests share: the built-in face, filled pixmaps, pixel comparisons (and, from the
// widget tests, pictures written for a person).

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform_raster/pixmap.hpp"
#include "skeinframe_core_testing/widget_test_support.hpp"
#include "skeinframe_text/face.hpp"
#include "skeinframe_text/jost.hpp"
#include "skeinframe_text/text.hpp"

namespace skeinframe::text_test {

using namespace widget_test;

/// The built-in face with the editor's id.
inline const Face& jost() {
    static const Face face = Face::make(JOST_MEDIUM, 0);
    return face;
}

/// A w × h pixmap of one colour.
inline Pixmap filled(std::uint32_t w, std::uint32_t h, Colour c) {
    auto p = Pixmap::make(w, h);
    EXPECT_TRUE(p.has_value());
    p->fill(c);
    return std::move(*p);
}

/// The first pixel where the two pixmaps differ, as a message; none when they are the same.
inline std::optional<std::string> first_difference(const Pixmap& a, const Pixmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return "different sizes";
    for (std::uint32_t y = 0; y < a.height(); ++y)
        for (std::uint32_t x = 0; x < a.width(); ++x)
            if (a.rgba_at(x, y) != b.rgba_at(x, y))
                return str("(", x, ", ", y, "): ", text(a.rgba_at(x, y)), " against ", text(b.rgba_at(x, y)));
    return std::nullopt;
}

/// The number of pixels that are not `background`.
inline std::size_t inked(const Pixmap& p, Rgba8 background) {
    std::size_t n = 0;
    for (std::uint32_t y = 0; y < p.height(); ++y)
        for (std::uint32_t x = 0; x < p.width(); ++x) n += p.rgba_at(x, y) != background;
    return n;
}

}  // namespace skeinframe::text_test
