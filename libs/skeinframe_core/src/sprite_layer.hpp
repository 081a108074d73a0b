#pragma once
// Drawing one skin picture onto a control (private to the library).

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
    pixmap.draw_pixmap(0, 0, picture,
                       {.opacity = 1, .blend = raster::BlendMode::SourceOver, .quality = raster::FilterQuality::Bilinear},
                       placed);
}

/// `draw` for a turned picture that is mostly transparent (a knob's pointer), given the
/// picture's inked part: cairo resamples a turned picture per row of its outline and per pixel
/// of its bounding box, so only the pixels that the inked part's samples reach are painted, by
/// the rasteriser's own bilinear resampler. Transparent paint changes nothing under
/// source-over, so the result is `draw`'s up to the resamplers' rounding of positions; the
/// outline needs no smoothing, as the picture is transparent where it lies. A picture inked
/// closer than two pixels to its border (where the smoothing shows) is drawn whole.
inline void draw_inked(raster::Pixmap& pixmap, const raster::Pixmap& picture, InkBox ink,
                       const raster::Transform& placed) {
    if (ink.empty()) return;
    constexpr std::uint32_t MARGIN = 2;
    if (ink.x0 < MARGIN || ink.y0 < MARGIN || ink.x1 + MARGIN > picture.width() || ink.y1 + MARGIN > picture.height()) {
        draw(pixmap, picture, placed);
        return;
    }
    pixmap.draw_inked(picture, ink, placed);
}

}  // namespace skeinframe::sprite_layer
