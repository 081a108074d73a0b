#pragma once
// Where the compositor gets the faceplate picture from.

#include "platform_raster/pixmap.hpp"
#include "skeinframe_core/rect.hpp"

namespace skeinframe {

/// The source of the faceplate picture.
class RasterSource {
public:
    virtual ~RasterSource() = default;
    /// The picture's logical size.
    virtual Size size() const = 0;
    /// The picture at a display scale; valid until the next call on this source.
    virtual const raster::Pixmap& faceplate(float scale) = 0;
};

}  // namespace skeinframe
