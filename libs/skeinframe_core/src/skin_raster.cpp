/*
 * Turns a skin's layers into pixmaps at the current display scale. It also caches, per frame and
 * scale, the box that holds the frame's inked pixels. The cache is dropped when the asset
 * generation changes. SkinCache hands out one shared SkinRaster per Skin object, so controls that
 * use the same skin share its pictures and ink boxes.
 */
#include "skeinframe_core/skin_raster.hpp"

#include <algorithm>
#include <bit>

#include "index_fault.hpp"
#include "skeinframe_core/assets.hpp"

namespace skeinframe {

// Each layer starts with a fully zero colour.
SkinRaster::SkinRaster(const Skin& skin) : skin_(&skin) {
    layers_.reserve(skin.layers.size());
    for (const RasterSpec& layer : skin.layers) layers_.emplace_back(layer, raster::Colour{0, 0, 0, 0});
}

const raster::Pixmap& SkinRaster::frame(std::size_t index, float scale) {
    // When the scale changes, every layer is asked for the new scale before any one frame is
    // drawn.
    if (last_scale_ != scale) {
        last_scale_ = scale;
        for (const EmbeddedRaster& layer : layers_) layer.want(scale);
    }
    if (index >= layers_.size()) index_fault(layers_.size(), index);
    return layers_[index].faceplate(scale);
}

InkBox SkinRaster::ink(std::size_t index, float scale) {
    const std::uint64_t generation = assets::generation();
    const auto same_scale = [&](const Inked& k) {
        // Scales are compared by their bits, so a NaN scale matches itself and −0 does not match
        // +0.
        return k.index == index && std::bit_cast<std::uint32_t>(k.scale) == std::bit_cast<std::uint32_t>(scale);
    };
    const auto hit = std::ranges::find_if(inks_, same_scale);
    // A cached box is reused only while the asset generation is unchanged.
    if (hit != inks_.end() && hit->generation == generation) return hit->box;

    const raster::Pixmap& picture = frame(index, scale);
    // The box starts inverted (x0 = width, y0 = height, x1 = y1 = 0), so the first inked pixel
    // sets all four sides.
    InkBox box{picture.width(), picture.height(), 0, 0};
    for (std::uint32_t y = 0; y < picture.height(); ++y) {
        const auto row = picture.row(y);
        for (std::uint32_t x = 0; x < row.size(); ++x) {
            // A pixel whose top byte is zero counts as uninked.
            if ((row[x] >> 24) == 0) continue;
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
        }
    }
    // A frame with no inked pixel is stored as the default box.
    if (box.empty()) box = {};
    // A stale entry is overwritten in place, so the list keeps one entry per frame and scale.
    if (hit != inks_.end()) *hit = {index, scale, generation, box};
    else inks_.push_back({index, scale, generation, box});
    return box;
}

Shared<SkinRaster> SkinCache::get(const Skin& skin) {
    // The lookup is by the skin's address, so the same Skin object always gets the same
    // SkinRaster.
    for (const auto& [of, raster] : rasters_)
        if (of == &skin) return raster;
    rasters_.emplace_back(&skin, Shared<SkinRaster>::make(skin));
    return rasters_.back().second;
}

}  // namespace skeinframe
