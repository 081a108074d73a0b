#pragma once
// Drawing one skin picture onto a control (private to the library).

#include "platform_raster/paint.hpp"
#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"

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

}  // namespace skeinframe::sprite_layer
