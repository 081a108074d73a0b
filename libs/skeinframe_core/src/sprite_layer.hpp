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
/// picture's inked part: resampling under a rotation costs per pixel covered, so only that part
/// is painted, with two pixels of its transparent surround for the filter. Transparent paint
/// changes nothing under source-over, so the result is `draw`'s, pixel for pixel; for the same
/// reason the painted part's edges need no smoothing (they lie where the picture is transparent).
/// A picture inked closer than that to its border is drawn whole.
inline void draw_inked(raster::Pixmap& pixmap, const raster::Pixmap& picture, InkBox ink,
                       const raster::Transform& placed) {
    if (ink.empty()) return;
    constexpr std::uint32_t MARGIN = 2;
    if (ink.x0 < MARGIN || ink.y0 < MARGIN || ink.x1 + MARGIN > picture.width() || ink.y1 + MARGIN > picture.height()) {
        draw(pixmap, picture, placed);
        return;
    }
    const raster::Pattern pattern{&picture, raster::Transform::identity(), raster::FilterQuality::Bilinear, 1};
    pixmap.fill_rect(float(ink.x0 - MARGIN), float(ink.y0 - MARGIN), float(ink.x1 - ink.x0 + 2 * MARGIN),
                     float(ink.y1 - ink.y0 + 2 * MARGIN), raster::Paint::pattern(pattern, false, raster::BlendMode::SourceOver),
                     placed);
}

}  // namespace skeinframe::sprite_layer
