#pragma once
// The sliding cap shared by the vector fader and selector (private to the library).

#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe_core/fader.hpp"
#include "skeinframe_core/rect.hpp"
#include "skeinframe_core/widget_state.hpp"

namespace skeinframe {

/// The cap at the state's value with its centre line: lighter while hovered or pressed, the line
/// in the fill colour while pressed.
void draw_fader_cap(const FaderColours& colours, raster::Pixmap& pixmap, const Rect& rect,
                    const raster::Transform& transform, const WidgetState& state);

}  // namespace skeinframe
