#pragma once
// Helpers for the widget tests: a pixmap per drawing, pixels at logical points, colour checks.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include "platform_raster/colour.hpp"
#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe_core/rect.hpp"
#include "skeinframe_core/widget.hpp"

namespace skeinframe::widget_test {

using raster::Colour;
using raster::Pixmap;
using raster::Rgba8;
using raster::Transform;

/// A transparent pixmap of w × h logical units at `scale`.
inline Pixmap canvas(float w, float h, float scale) {
    auto p = Pixmap::make(std::uint32_t(std::ceil(w * scale)), std::uint32_t(std::ceil(h * scale)));
    EXPECT_TRUE(p.has_value());
    return std::move(*p);
}

/// The widget drawn alone on a transparent pixmap that holds `rect` (from the origin) at `scale`.
inline Pixmap drawn(Widget& widget, const Rect& rect, const WidgetState& state, float scale) {
    Pixmap p = canvas(rect.x + rect.w + 1, rect.y + rect.h + 1, scale);
    widget.draw(p, rect, Transform::from_scale(scale, scale), state);
    return p;
}

/// The pixel that holds the logical point (u, v) at `scale`.
inline Rgba8 at(const Pixmap& p, float u, float v, float scale) {
    const auto x = std::uint32_t(std::floor(u * scale));
    const auto y = std::uint32_t(std::floor(v * scale));
    EXPECT_LT(x, p.width());
    EXPECT_LT(y, p.height());
    if (x >= p.width() || y >= p.height()) return {};
    return p.rgba_at(x, y);
}

/// `top` painted over `bottom` (either may be translucent), as premultiplied bytes.
inline Rgba8 over(Colour top, Colour bottom = {}) {
    const float a = top.a + bottom.a * (1 - top.a);
    auto ch = [&](float t, float b) {
        return std::uint8_t(std::lround((t * top.a + b * bottom.a * (1 - top.a)) * 255));
    };
    return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), std::uint8_t(std::lround(a * 255))};
}

/// The largest difference of one channel.
inline int distance(Rgba8 a, Rgba8 b) {
    const int d[] = {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)};
    int m = 0;
    for (int v : d) m = std::max(m, v);
    return m;
}

/// True when the pixel is the colour (over transparent) within a small tolerance.
inline bool is(Rgba8 pixel, Rgba8 expected, int tolerance = 3) { return distance(pixel, expected) <= tolerance; }
inline bool is(Rgba8 pixel, Colour expected, int tolerance = 3) { return is(pixel, over(expected), tolerance); }

/// The index of the candidate nearest to the pixel (candidates over transparent).
inline std::size_t nearest(Rgba8 pixel, std::initializer_list<Colour> candidates) {
    std::size_t best = 0, i = 0;
    int best_d = 1 << 30;
    for (const Colour& c : candidates) {
        const int d = distance(pixel, over(c));
        if (d < best_d) best_d = d, best = i;
        ++i;
    }
    return best;
}

/// The parts written one after another, for naming a case.
template <class... A>
std::string str(const A&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

inline std::string text(Rgba8 p) { return str("(", int(p.r), ", ", int(p.g), ", ", int(p.b), ", ", int(p.a), ")"); }

/// Where pictures for a person go: $SKEINFRAME_TEST_OUT, else /tmp.
inline std::filesystem::path out_dir() {
    const char* d = std::getenv("SKEINFRAME_TEST_OUT");
    std::filesystem::path dir = d && *d ? d : "/tmp";
    std::filesystem::create_directories(dir);
    return dir;
}

/// Writes a picture for a person as the PNG `name` under `out_dir()`; answers its path. A picture
/// that does not encode, or a file that is not written, fails the test.
inline std::filesystem::path write_png(const Pixmap& p, const std::string& name) {
    const std::filesystem::path path = out_dir() / name;
    const auto png = p.encode_png();
    EXPECT_TRUE(png.has_value()) << name;
    if (png)
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    return path;
}

}  // namespace skeinframe::widget_test
