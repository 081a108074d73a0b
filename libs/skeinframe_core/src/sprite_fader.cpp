/*
 * Draws a fader or selector from a skin, choosing layers by the frame count. One frame means a
 * drawn slot plus the skin's cap. Two or more frames put frame 0 behind everything. Three or more
 * show frame 1 as a fill below the cap's centre. Four frames on a fader add a dimmed cap that
 * replaces the fill.
 */
#include "skeinframe_core/sprite_fader.hpp"

#include "skeinframe_core/fader.hpp"
#include "skeinframe_core/fader_geometry.hpp"
#include "sprite_layer.hpp"

namespace skeinframe {

SpriteFader::SpriteFader(Shared<SkinRaster> skin, bool is_selector) : raster(std::move(skin)), selector(is_selector) {}

// Only a non-selector fader with four frames has a separate dimmed cap picture.
bool SpriteFader::draws_dimmed() const { return !selector && raster.borrow()->layer_count() == 4; }

void SpriteFader::draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
                       const WidgetState& state) {
    auto frames = raster.borrow_mut();
    // Frames are rendered at display scale s and drawn with a 1/s scale, so they land at logical
    // size.
    const float s = transform.scale();
    const std::size_t n = frames->layer_count();
    const FaderGeometry g = FaderGeometry::of(rect);
    const float cap_y = g.cap_rect(state.value).y;

    // With a single frame, the slot is drawn as vectors and the one frame serves as the cap.
    if (n == 1) {
        if (selector) {
            Selector::draw_slot(colours, pixmap, rect, transform, state.steps);
        } else {
            Fader::draw_slot(colours, pixmap, rect, transform, state.value);
        }
    } else if (n >= 2) {
        const raster::Transform at_origin = sprite_layer::placed(transform, rect.x, rect.y, s);
        sprite_layer::draw(pixmap, frames->frame(0, s), at_origin);
        // A dimmed four-frame fader hides the fill, so its track shows no level.
        if (n > 2 && !(n == 4 && state.dimmed)) {
            // The fill picture shows from the cap's centre downwards.
            const raster::Pattern fill{
                .pixmap = &frames->frame(1, s),
                .transform = raster::Transform::from_translate(rect.x, rect.y).pre_scale(1.0f / s, 1.0f / s),
                .quality = raster::FilterQuality::Bilinear,
                .opacity = 1};
            const float top = cap_y + g.cap / 2.0f;
            pixmap.fill_rect(rect.x, top, rect.w, rect.y + rect.h - top, raster::Paint::pattern(fill), transform);
        }
    }

    // With four frames, the cap is frame 2, or frame 3 when dimmed. Otherwise the cap is the last
    // frame, so a two-frame skin uses frame 1.
    const std::size_t cap = n == 4 ? (state.dimmed ? 3 : 2) : n - 1;
    sprite_layer::draw(pixmap, frames->frame(cap, s), sprite_layer::placed(transform, rect.x, cap_y, s));
}

}  // namespace skeinframe
