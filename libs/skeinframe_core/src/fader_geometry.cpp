/*
 * Maps a fader's rect to its cap size and travel, converting between normalized values, with 1 at
 * the top, and cap positions.
 */
#include "skeinframe_core/fader_geometry.hpp"

#include "skeinframe_base/numeric.hpp"
#include "widget_paint.hpp"

namespace skeinframe {

FaderGeometry FaderGeometry::of(const Rect& rect) {
    // The cap is the smaller of 60% of the width and 25% of the height; 20×100 gives 12.
    return {rect.x, rect.y, rect.w, rect.h, num::min_nan(0.6f * rect.w, 0.25f * rect.h)};
}

float FaderGeometry::travel() const { return num::max_nan(length - cap, 1.0f); }

Rect FaderGeometry::cap_rect(float v) const { return {x, y + (1.0f - widget_paint::unit(v)) * travel(), width, cap}; }

float FaderGeometry::value_at(float py) const { return widget_paint::unit(1.0f - (py - (y + cap / 2.0f)) / travel()); }

}  // namespace skeinframe
