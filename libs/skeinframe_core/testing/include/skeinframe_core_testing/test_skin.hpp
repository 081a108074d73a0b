#pragma once
// Stand-in skins for the skinned-widget tests: every layer drawn by a function at scales 1 and 2,
// encoded as built-in PNGs held by the skin itself.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform_raster/pixmap.hpp"
#include "skeinframe_core/raster_spec.hpp"
#include "skeinframe_core/skin.hpp"

namespace skeinframe::widget_test {

/// Draws one layer into a pixmap made for display scale `scale`.
using LayerPainter = std::function<void(raster::Pixmap& picture, float scale)>;

/// One layer: its logical size and how it looks.
struct LayerDef {
    Size size;
    LayerPainter paint;
};

/// A skin whose records and PNG bytes live as long as this object (keep it alive while drawing).
class TestSkin {
public:
    TestSkin(const char* name, std::vector<LayerDef> layers, float sweep, float step) {
        const std::size_t n = layers.size();
        bytes_.resize(n * 2);
        pngs_.resize(n * 2);
        specs_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t k = 0; k < 2; ++k) {
                const float scale = float(k + 1);
                auto picture = raster::Pixmap::make(std::uint32_t(std::lround(layers[i].size.w * scale)),
                                                    std::uint32_t(std::lround(layers[i].size.h * scale)));
                layers[i].paint(*picture, scale);
                bytes_[2 * i + k] = std::move(*picture->encode_png());
                pngs_[2 * i + k] = {scale, bytes_[2 * i + k]};
            }
            specs_[i] = {EmbeddedPngs::built_in(std::span<const BuiltInPng>(&pngs_[2 * i], 2)), layers[i].size};
        }
        skin_ = std::make_unique<Skin>(Skin{name, specs_, sweep, step});
    }
    TestSkin(const TestSkin&) = delete;
    TestSkin& operator=(const TestSkin&) = delete;

    const Skin& skin() const { return *skin_; }

private:
    std::vector<std::vector<std::uint8_t>> bytes_;
    std::vector<BuiltInPng> pngs_;
    std::vector<RasterSpec> specs_;
    std::unique_ptr<Skin> skin_;
};

/// A layer of one opaque colour.
inline LayerDef solid(Size size, raster::Colour c) {
    return {size, [c](raster::Pixmap& p, float) { p.fill(c); }};
}

}  // namespace skeinframe::widget_test
