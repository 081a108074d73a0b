/*
 * Draws a tab from a skin, with one frame chosen by selection and lamp state.
 */
#include "skeinframe_core/sprite_tab.hpp"

#include "sprite_layer.hpp"

namespace skeinframe {

void SpriteTab::draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
                     const WidgetState& state) {
    auto frames = raster.borrow_mut();
    const float s = transform.scale();
    const std::size_t selected = state.selected ? 1 : 0;
    // With four or more frames, the frame is 2 × selected + lamp. A selected tab with its lamp on
    // uses frame 3. With fewer frames, only the selection counts.
    const std::size_t frame = frames->layer_count() < 4 ? selected : 2 * selected + (state.value >= 0.5f ? 1 : 0);
    sprite_layer::draw(pixmap, frames->frame(frame, s), sprite_layer::placed(transform, rect.x, rect.y, s));
}

}  // namespace skeinframe
