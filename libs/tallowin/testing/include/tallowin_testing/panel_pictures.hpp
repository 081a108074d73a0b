#pragma once
// Where the pictures of Tallowin's panel tests go, for a person to look at: $SKEINFRAME_TEST_OUT,
// else /tmp.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform_raster/pixmap.hpp"
#include "skeinframe_core_testing/widget_test_support.hpp"

namespace tallowin::panel_test {

/// "{stem}_x{scale}.png".
inline std::string named(const char* stem, float scale) {
    std::ostringstream out;
    out << stem << "_x" << scale << ".png";
    return out.str();
}

/// True when both pictures have the same size and pixels.
inline bool same_pixels(const skeinframe::raster::Pixmap& a, const skeinframe::raster::Pixmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (std::uint32_t y = 0; y < a.height(); ++y)
        if (!std::ranges::equal(a.row(y), b.row(y))) return false;
    return true;
}

/// Writes the picture; one of `least` bytes or fewer is suspect (a blank frame).
inline void write_png(const skeinframe::raster::Pixmap& p, const std::string& name, std::uintmax_t least = 10000) {
    const std::filesystem::path dir = skeinframe::widget_test::out_dir();
    const auto png = p.encode_png();
    ASSERT_TRUE(png.has_value());
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    EXPECT_GT(std::filesystem::file_size(dir / name), least) << name;
}

}  // namespace tallowin::panel_test
