#pragma once
// The pictures of one skinned control.

#include <span>
#include <string_view>

#include "skeinframe_core/raster_spec.hpp"

namespace skeinframe {

/// A skin: static data of the product, compared and looked up by identity (the same record),
/// never by contents.
struct Skin {
    std::string_view name;
    std::span<const RasterSpec> layers;  ///< frames or layers, in the order the widget expects
    float sweep = 0;                     ///< degrees a rotating layer turns over the whole range
    float step = 0;                      ///< degrees of a knob's body-frame period; 0: none
};

}  // namespace skeinframe
