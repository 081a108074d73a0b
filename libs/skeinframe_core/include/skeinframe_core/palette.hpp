#pragma once
// The colours the built-in widgets share, written once; a colour only one widget uses stays in
// that widget's colour record.

#include "platform_raster/colour.hpp"

namespace skeinframe::palette {

/// Knob track, fader and selector slot, lever base.
inline constexpr raster::Colour TRACK = raster::Colour::rgba8(70, 70, 74);
/// What shows a value or an active state: knob arc, fader fill, lit lamps, a pressed lever.
inline constexpr raster::Colour ACCENT = raster::Colour::rgba8(255, 154, 46);
/// Knob pointer, fader cap line, lever.
inline constexpr raster::Colour MARKER = raster::Colour::rgba8(236, 236, 236);
/// A lamp that is not lit: button and radio lamps, tab lamps.
inline constexpr raster::Colour LAMP_OFF = raster::Colour::rgba8(70, 70, 76);
/// The dark face of boxes: fields and unselected tabs.
inline constexpr raster::Colour FACE = raster::Colour::rgba8(24, 24, 27);
/// A raised part: fader cap, the selected tab's face.
inline constexpr raster::Colour RAISED = raster::Colour::rgba8(58, 58, 64);
/// The outline of fields and tabs.
inline constexpr raster::Colour BORDER = raster::Colour::rgba8(220, 220, 220, 90);

}  // namespace skeinframe::palette
