#pragma once
// Drawing one skin picture onto a control (private to the library).

#include <cmath>
#include <cstdint>

#include "platform_raster/paint.hpp"
#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe_core/skin_raster.hpp"

namespace skeinframe::sprite_layer {

/// The map from a picture made for display scale s, placed at logical (x, y), to the pixmap:
/// the widget's transform after a translation to (x, y) and a scaling by 1 / s.
inline raster::Transform placed(const raster::Transform& transform, float x, float y, float s) {
    return transform.pre_translate(x, y).pre_scale(1.0f / s, 1.0f / s);
}

/// Draws a picture at full opacity, source-over, bilinear.
inline void draw(raster::Pixmap& pixmap, const raster::Pixmap& picture, const raster::Transform& placed) {
    pixmap.draw_pixmap(
        0, 0, picture,
        {.opacity = 1, .blend = raster::BlendMode::SourceOver, .quality = raster::FilterQuality::Bilinear}, placed);
}

/// True when the map moves pictures by whole pixels only, so drawing is copying pixels over.
inline bool whole_pixels(const raster::Transform& t) {
    return t.sx == 1 && t.sy == 1 && t.kx == 0 && t.ky == 0 && t.tx == std::floor(t.tx) && t.ty == std::floor(t.ty);
}

/// `draw` for a picture that is mostly transparent (a knob's body or pointer), given its inked
/// part; transparent paint changes nothing under source-over. A picture moved by whole pixels
/// is composited over its inked part only, pixel for pixel as `draw`. Otherwise (turned, or
/// moved by part of a pixel) the pixels its inked part reaches are resampled by the rasteriser's
/// own bilinear resampler (cairo pays per row of a turned outline and per pixel of its bounding
/// box): `draw`'s result up to the resamplers' rounding of positions; the outline needs no
/// smoothing, as the picture is transparent there.
/// A picture inked closer than two pixels to its border (where the smoothing shows) is drawn
/// whole.
inline void draw_inked(raster::Pixmap& pixmap, const raster::Pixmap& picture, InkBox ink,
                       const raster::Transform& placed) {
    if (ink.empty()) return;
    if (whole_pixels(placed)) {
        const raster::Pattern pattern{&picture, raster::Transform::identity(), raster::FilterQuality::Bilinear, 1};
        pixmap.fill_rect(float(ink.x0), float(ink.y0), float(ink.x1 - ink.x0), float(ink.y1 - ink.y0),
                         raster::Paint::pattern(pattern, false, raster::BlendMode::SourceOver), placed);
        return;
    }
    constexpr std::uint32_t MARGIN = 2;
    if (ink.x0 < MARGIN || ink.y0 < MARGIN || ink.x1 + MARGIN > picture.width() || ink.y1 + MARGIN > picture.height()) {
        draw(pixmap, picture, placed);
        return;
    }
    pixmap.draw_inked(picture, ink, placed);
}

}  // namespace skeinframe::sprite_layer
