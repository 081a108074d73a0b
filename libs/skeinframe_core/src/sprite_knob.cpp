/*
 * Draws a knob from a skin in one of three ways. It can draw body frames that turn in steps of
 * `step` degrees under a rotated pointer frame 0. It can draw a still frame 0 under a rotated
 * frame 1. Or it can show one filmstrip frame chosen by value. The first two use ink boxes, so
 * that only the inked pixels are resampled.
 */
#include "skeinframe_core/sprite_knob.hpp"

#include <cmath>
#include <cstdint>

#include "skeinframe_base/numeric.hpp"
#include "skeinframe_core/sprite_frames.hpp"
#include "sprite_layer.hpp"
#include "widget_paint.hpp"

namespace skeinframe {

// The sweep and step are read from the skin once, when the knob is built.
SpriteKnob::SpriteKnob(Shared<SkinRaster> skin) : raster(std::move(skin)) {
    const auto frames = raster.borrow();
    sweep = frames->skin().sweep;
    step = frames->skin().step;
}

void SpriteKnob::draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
                      const WidgetState& state) {
    auto frames = raster.borrow_mut();
    const float s = transform.scale();
    const std::size_t n = frames->layer_count();
    const float v = widget_paint::unit(state.value);
    const float angle = (v - 0.5f) * sweep;
    // `still` places a frame unturned. `turned` rotates it about the control's centre by the
    // value's angle.
    const raster::Transform still = sprite_layer::placed(transform, rect.x, rect.y, s);
    const raster::Transform turned = sprite_layer::placed(
        transform.pre_concat(raster::Transform::from_rotate_at(angle, rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f)),
        rect.x, rect.y, s);

    if (step > 0) {
        // Body frames 1..n−1 cover one period of `step` degrees; a skin without them has no frame 1.
        std::size_t body = 1;
        if (n >= 2) {
            float m = std::fmod(angle, step);
            // fmod keeps the sign of the angle, so adding one step maps a negative angle into [0,
            // step).
            if (m < 0) m += step;
            const auto bodies = std::uint64_t(n - 1);
            // For example, 4 body frames (n = 5), step 90 and angle 50 give 50/90 × 4 = 2.2, which
            // rounds to 2, so frame 3 is used. The modulo sends a remainder that rounds up to 4
            // back to frame 1.
            body = std::size_t(num::round_saturate<std::uint64_t>(m / step * float(bodies)) % bodies) + 1;
        }
        sprite_layer::draw_inked(pixmap, frames->frame(body, s), frames->ink(body, s), still);
        sprite_layer::draw_inked(pixmap, frames->frame(0, s), frames->ink(0, s), turned);
    } else if (n < 3) {
        sprite_layer::draw_inked(pixmap, frames->frame(0, s), frames->ink(0, s), still);
        sprite_layer::draw_inked(pixmap, frames->frame(1, s), frames->ink(1, s), turned);
    } else {
        sprite_layer::draw(pixmap, frames->frame(filmstrip_frame(n, v), s), still);
    }
}

}  // namespace skeinframe
