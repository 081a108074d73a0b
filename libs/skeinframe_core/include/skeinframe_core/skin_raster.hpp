#pragma once
// The decoded frames of skins, shared by every control that uses the same skin.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform_raster/pixmap.hpp"
#include "skeinframe_base/cell.hpp"
#include "skeinframe_core/embedded_raster.hpp"
#include "skeinframe_core/skin.hpp"

namespace skeinframe {

/// The pixels of a picture that are not transparent: columns [x0, x1) and rows [y0, y1); empty
/// (x0 == x1) for a picture transparent throughout.
using InkBox = raster::PixelBox;

/// The frames of one skin: one picture per layer, transparent until decoded.
class SkinRaster {
public:
    explicit SkinRaster(const Skin& skin);
    /// Layer `index` at a scale. The first request at a new scale first asks the asset store for
    /// every layer's preferred candidate. An index beyond the layers stops the program.
    const raster::Pixmap& frame(std::size_t index, float scale);
    /// The inked part of `frame(index, scale)`, found once per layer, scale and asset generation
    /// (a picture is made from nothing else).
    InkBox ink(std::size_t index, float scale);
    std::size_t layer_count() const { return layers_.size(); }
    const Skin& skin() const { return *skin_; }

private:
    struct Inked {
        std::size_t index;
        float scale;
        std::uint64_t generation;
        InkBox box;
    };
    std::vector<EmbeddedRaster> layers_;
    std::vector<Inked> inks_;
    std::optional<float> last_scale_;
    const Skin* skin_;
};

/// At most one shared SkinRaster per skin record.
class SkinCache {
public:
    /// The SkinRaster of this very skin record, made on first request.
    Shared<SkinRaster> get(const Skin& skin);

private:
    std::vector<std::pair<const Skin*, Shared<SkinRaster>>> rasters_;  // looked up without a borrow
};

}  // namespace skeinframe
