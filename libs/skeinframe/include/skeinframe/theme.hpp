#pragma once
// The palette every editor panel, list, field and tooltip draws with, installed per thread while
// the editor renders, and the close glyph of dialogs.

#include <cstdint>
#include <utility>

#include "platform_raster/colour.hpp"
#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe_core/rect.hpp"

namespace skeinframe {

/// One theme colour as R, G, B, A bytes (0..255, not premultiplied).
struct ThemeColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    /// The colour as drawing code takes it.
    constexpr raster::Colour colour() const { return raster::Colour::rgba8(r, g, b, a); }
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

namespace theme {

/// A copy of this thread's current theme; the default palette until one is installed.
Theme current();
/// This thread's current theme, for draw code. The reference stays valid for the thread's life;
/// what it shows changes when another theme is installed.
const Theme& active();

/// Installs a theme as this thread's current one and puts the one before it back when it goes,
/// however its scope is left.
class Restore {
public:
    explicit Restore(const Theme& theme);
    ~Restore();
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    Theme previous_;
};

/// Runs f() with `theme` as this thread's current theme; the previous one is back afterwards,
/// also when f throws.
template <class F>
decltype(auto) with(const Theme& theme, F&& f) {
    const Restore restore(theme);
    return std::forward<F>(f)();
}

/// The close glyph of dialogs and the browser in `rect` (logical): a cross of two strokes 1.4
/// units wide, its arms max(min(w, h) × 0.2, 2.5) from the centre, in `muted`; when hot, in
/// `text` over a rounded backdrop of `hover`. Colours from the current theme.
void draw_close(raster::Pixmap& pixmap, const Rect& rect, bool hot, const raster::Transform& transform);

}  // namespace theme

}  // namespace skeinframe
