/*
 * Draws a switch from a skin by choosing one frame by value.
 */
#include "skeinframe_core/sprite_switch.hpp"

#include "skeinframe_core/sprite_frames.hpp"
#include "sprite_layer.hpp"

namespace skeinframe {

void SpriteSwitch::draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
                        const WidgetState& state) {
    auto frames = raster.borrow_mut();
    const float s = transform.scale();
    const std::size_t n = frames->layer_count();
    // Two frames or fewer: frame 1 from value 0.5 upward, otherwise frame 0. More frames: the
    // nearest filmstrip frame.
    const std::size_t frame = n <= 2 ? (state.value >= 0.5f ? 1 : 0) : filmstrip_frame(n, state.value);
    sprite_layer::draw(pixmap, frames->frame(frame, s), sprite_layer::placed(transform, rect.x, rect.y, s));
}

}  // namespace skeinframe
