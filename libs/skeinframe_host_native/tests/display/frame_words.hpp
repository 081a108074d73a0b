#pragma once
// What a window showing a frame reads back as, for the display tests.

#include <cstdint>
#include <vector>

#include "platform_raster/pixmap.hpp"

namespace skeinframe {

/// The frame's colours as frame-buffer words 0x00RRGGBB, rows top to bottom.
inline std::vector<std::uint32_t> frame_words(const raster::Pixmap& frame) {
    std::vector<std::uint32_t> words;
    words.reserve(std::size_t{frame.width()} * frame.height());
    for (std::uint32_t y = 0; y < frame.height(); ++y) {
        for (const std::uint32_t w : frame.row(y)) words.push_back(w & 0x00FFFFFF);
    }
    return words;
}

}  // namespace skeinframe
