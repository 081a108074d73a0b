#pragma once
// The rounded-rectangle shape shared by widgets, panels, fields and tooltips.

#include <optional>

#include "platform_raster/colour.hpp"
#include "platform_raster/path.hpp"
#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe_core/rect.hpp"

namespace skeinframe {

/// A closed path around `rect` with corners of `radius` (at most half of each side); none when the
/// rasteriser refuses it (an empty or non-finite rectangle).
std::optional<raster::Path> rounded_rect(const Rect& rect, float radius);

/// Fills `rect` rounded by min(min(w, h) × 0.3, 4) with the colour, anti-aliased; nothing when
/// there is no path.
void fill_rounded(raster::Pixmap& pixmap, raster::Colour colour, const Rect& rect, const raster::Transform& transform);

}  // namespace skeinframe
