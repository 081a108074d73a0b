#pragma once
// Tallowin's built-in pictures: the faceplate and the skins of its pictured controls, each at
// display scales 1, 1.5 and 2.

#include "skeinframe_core/raster_spec.hpp"
#include "skeinframe_core/skin.hpp"

namespace tallowin::faceplate {

/// The whole 1290 × 150 panel without its moving parts.
extern const skeinframe::RasterSpec FACEPLATE;
/// The knob: layer 0 the pointer (drawn rotated), layers 1 to 6 the body, one per 2.5 degrees of
/// its 15-degree grip period; 64 × 64.
extern const skeinframe::Skin KNOB;
/// The push button: off, on; 30 × 30.
extern const skeinframe::Skin BUTTON;
/// The two-position lever: first position, second position; 46 × 46.
extern const skeinframe::Skin TOGGLE2;
/// The three-position lever: first, middle, last (first and last as TOGGLE2's); 46 × 46.
extern const skeinframe::Skin TOGGLE3;

}  // namespace tallowin::faceplate
