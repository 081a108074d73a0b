#include "skeinframe_core/skin_raster.hpp"

#include <string>

#include "skeinframe_base/fatal.hpp"

namespace skeinframe {

SkinRaster::SkinRaster(const Skin& skin) : skin_(&skin) {
    layers_.reserve(skin.layers.size());
    for (const RasterSpec& layer : skin.layers) layers_.emplace_back(layer, raster::Colour{0, 0, 0, 0});
}

const raster::Pixmap& SkinRaster::frame(std::size_t index, float scale) {
    if (last_scale_ != scale) {
        last_scale_ = scale;
        for (const EmbeddedRaster& layer : layers_) layer.want(scale);
    }
    if (index >= layers_.size()) {
        fatal("index out of bounds: the len is " + std::to_string(layers_.size()) + " but the index is " +
              std::to_string(index));
    }
    return layers_[index].faceplate(scale);
}

Shared<SkinRaster> SkinCache::get(const Skin& skin) {
    for (const auto& [of, raster] : rasters_)
        if (of == &skin) return raster;
    rasters_.emplace_back(&skin, Shared<SkinRaster>::make(skin));
    return rasters_.back().second;
}

}  // namespace skeinframe
