#pragma once
// The look and timing of a segmented level meter.

#include <array>
#include <cstdint>

#include "platform_raster/colour.hpp"

namespace skeinframe {

/// A colour that a meter takes at a level, in dB.
struct MeterStop {
    float db = 0;
    raster::Colour colour;
};

/// How a meter looks and how fast its level and held peak fall.
struct MeterStyle {
    raster::Colour background = raster::Colour::rgba8(20, 18, 19);
    double hold = 1500;  ///< ms a peak stays held before it falls
    float min_db = -48;  ///< the bottom of the range
    float max_db = 6;    ///< the top of the range
    float gap = 1;       ///< logical units between segments and between the two columns
    /// Ascending in dB: green up to −18, through orange at −6 to red at 0.
    std::array<MeterStop, 3> stops{{
        {-18, raster::Colour::rgba8(47, 196, 75)},
        {-6, raster::Colour::rgba8(242, 165, 26)},
        {0, raster::Colour::rgba8(226, 38, 46)},
    }};
    float unlit = 0.18f;          ///< 0..1: how far an unlit segment goes from the background to its lit colour
    float release = 24;           ///< dB per second at which the shown level falls
    float peak_release = 24;      ///< dB per second at which a held peak falls after its hold time
    std::uint16_t segments = 27;  ///< per column

    /// The lit colour at a level: the first stop's colour up to it, mixed between neighbouring
    /// stops, the last stop's above it. A mix that is no valid colour gives the lower stop's colour.
    raster::Colour colour_at(float db) const;
    /// The unlit colour at a level: the background mixed towards `colour_at` by `unlit`; the
    /// background when that mix is no valid colour.
    raster::Colour unlit_at(float db) const;
};

}  // namespace skeinframe
