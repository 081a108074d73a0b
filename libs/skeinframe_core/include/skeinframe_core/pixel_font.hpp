#pragma once
// The built-in 3 × 5 pixel font for short status texts (the version badge), drawn as filled squares.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform_raster/colour.hpp"
#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"

namespace skeinframe::text {

/// Five rows, top first; bit 4 lights the left column, bit 2 the middle one, bit 1 the right one.
using PixelGlyph = std::array<std::uint8_t, 5>;

/// The glyphs of the characters from '+' (43) to 'z' (122); all zero for those without one.
// clang-format off
inline constexpr std::array<PixelGlyph, 80> PIXEL_GLYPHS{{
    {0, 2, 7, 2, 0},  // +
    {},               // ,
    {0, 0, 7, 0, 0},  // -
    {0, 0, 0, 0, 2},  // .
    {1, 1, 2, 4, 4},  // /
    {7, 5, 5, 5, 7},  // 0
    {2, 6, 2, 2, 7},  // 1
    {7, 1, 7, 4, 7},  // 2
    {7, 1, 3, 1, 7},  // 3
    {5, 5, 7, 1, 1},  // 4
    {7, 4, 7, 1, 7},  // 5
    {7, 4, 7, 5, 7},  // 6
    {7, 1, 2, 2, 2},  // 7
    {7, 5, 7, 5, 7},  // 8
    {7, 5, 7, 1, 7},  // 9
    {0, 2, 0, 2, 0},  // :
    {}, {}, {}, {}, {}, {},                      // ; < = > ? @
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // A..M (drawn as a..m)
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // N..Z (drawn as n..z)
    {}, {}, {}, {}, {}, {},                      // [ \ ] ^ _ `
    {2, 5, 7, 5, 5},  // a
    {6, 5, 6, 5, 6},  // b
    {3, 4, 4, 4, 3},  // c
    {6, 5, 5, 5, 6},  // d
    {7, 4, 6, 4, 7},  // e
    {7, 4, 6, 4, 4},  // f
    {3, 4, 5, 5, 3},  // g
    {5, 5, 7, 5, 5},  // h
    {7, 2, 2, 2, 7},  // i
    {1, 1, 1, 5, 2},  // j
    {5, 5, 6, 5, 5},  // k
    {4, 4, 4, 4, 7},  // l
    {5, 7, 7, 5, 5},  // m
    {6, 5, 5, 5, 5},  // n
    {2, 5, 5, 5, 2},  // o
    {6, 5, 6, 4, 4},  // p
    {2, 5, 5, 6, 3},  // q
    {6, 5, 6, 5, 5},  // r
    {3, 4, 2, 1, 6},  // s
    {7, 2, 2, 2, 2},  // t
    {5, 5, 5, 5, 7},  // u
    {5, 5, 5, 5, 2},  // v
    {5, 5, 7, 7, 5},  // w
    {5, 5, 2, 5, 5},  // x
    {5, 5, 2, 2, 2},  // y
    {7, 1, 2, 4, 7},  // z
}};
// clang-format on

/// The glyph of a character: uppercase A–Z as their lowercase letters; all zero (nothing drawn)
/// for every character outside the table or without a glyph.
constexpr PixelGlyph pixel_glyph(char32_t c) {
    if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
    if (c < 43 || c > 122) return {};
    return PIXEL_GLYPHS[c - 43];
}

/// Draws a UTF-8 text in the pixel font: the first cell's top left corner at logical (x, y), each
/// lit square px wide, cells 4 × px apart, in one unsmoothed source-over paint of the colour under
/// the transform. Characters without a glyph draw nothing but take their cell.
void draw(raster::Pixmap& pixmap, std::string_view text, raster::Colour colour, const raster::Transform& transform,
          float x, float y, float px);

/// The logical width of a text: (4 × n − 1) × px for n characters (Unicode scalar values; an
/// ill-formed sequence counts as one, as a decoder replaces it); 0 for the empty text.
float width(std::string_view text, float px);

}  // namespace skeinframe::text
