#pragma once
// The track of a vertical fader or selector, shared by its widgets and its bindings.

#include "skeinframe_core/rect.hpp"

namespace skeinframe {

/// A vertical track in logical units: where the cap can go and how values map to positions.
struct FaderGeometry {
    float x = 0;       ///< left edge of the control
    float y = 0;       ///< top of the track
    float width = 0;   ///< the control's width
    float length = 0;  ///< the track's height
    float cap = 0;     ///< the cap's height

    /// The common geometry of a control rectangle: cap = min(0.6 × w, 0.25 × h).
    static FaderGeometry of(const Rect& rect);

    /// How far the cap's top moves over the whole range: max(length − cap, 1).
    float travel() const;
    /// The cap's rectangle at value v (clamped to 0..1): 1 at the top, 0 at the bottom.
    Rect cap_rect(float v) const;
    /// The value whose cap centre lies at py, clamped to 0..1.
    float value_at(float py) const;
};

}  // namespace skeinframe
