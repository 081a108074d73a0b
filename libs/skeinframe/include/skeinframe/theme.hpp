#pragma once
// The palette every editor panel, list, field and tooltip draws with.

#include <cstdint>

namespace skeinframe {

/// One theme colour as R, G, B, A bytes (0..255, not premultiplied).
struct ThemeColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    friend constexpr bool operator==(const ThemeColour&, const ThemeColour&) = default;
};

/// Ten colours by role; a default-made theme is the default palette.
struct Theme {
    ThemeColour background{24, 24, 27, 255};  ///< panel, list, field and tooltip backgrounds
    ThemeColour outline{220, 220, 220, 90};   ///< outlines of panels, fields, tooltips
    ThemeColour text{237, 237, 237, 255};     ///< text, the hot close glyph
    ThemeColour dim_text{237, 237, 237, 96};  ///< dimmed rows of lists and tables
    ThemeColour muted{180, 180, 186, 255};    ///< the idle close glyph
    ThemeColour hover{255, 255, 255, 18};     ///< hover fills, the hot close glyph's backdrop
    ThemeColour selection{226, 38, 46, 150};  ///< selected rows, text selection, primary button fill
    ThemeColour accent{255, 107, 96, 255};    ///< table rows that carry a note
    ThemeColour track{255, 255, 255, 14};     ///< scroll-bar tracks
    ThemeColour thumb{255, 255, 255, 70};     ///< scroll-bar thumbs

    friend constexpr bool operator==(const Theme&, const Theme&) = default;
};

}  // namespace skeinframe
