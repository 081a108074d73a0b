#pragma once
// One picture made usable at any display scale: the best candidate is chosen, decoded when first
// needed, resampled to the exact size and cached.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform_raster/colour.hpp"
#include "platform_raster/pixmap.hpp"
#include "skeinframe_core/raster_source.hpp"
#include "skeinframe_core/raster_spec.hpp"

namespace skeinframe {

/// The candidate for a display scale: the smallest scale at or above it, else the largest;
/// the first listed among equal scales. None for an empty list.
std::optional<Source> choose_source(std::span<const Source> candidates, float scale);

/// The pixel size of a picture at a scale: max(round(w × scale), 1) by max(round(h × scale), 1),
/// saturated to 32 bits.
struct PixelSize {
    std::uint32_t w = 1;
    std::uint32_t h = 1;
    friend constexpr bool operator==(const PixelSize&, const PixelSize&) = default;
};
PixelSize pixel_size(Size logical, float scale);

/// A picture over a RasterSpec, cached at the two scales used last. A candidate that does not
/// decode, or a picture too large for a pixmap, stops the program: both are faults of the
/// product's data.
class EmbeddedRaster final : public RasterSource {
public:
    /// Decodes nothing yet. `placeholder` fills the picture while none of its candidates is there.
    EmbeddedRaster(const RasterSpec& spec, raster::Colour placeholder);

    Size size() const override;
    /// The picture at the scale, from the cache or made now; a reference valid while that
    /// picture stays cached.
    const raster::Pixmap& faceplate(float scale) override;
    /// Asks the asset store for the candidate `faceplate` would prefer at this scale, when that
    /// is an asset that has not arrived.
    void want(float scale) const;
    /// True when the cached picture for exactly this scale is a placeholder.
    bool is_stand_in(float scale) const;
    /// Drops every cached picture.
    void clear_cache();
    /// The scales cached, least recently used first.
    std::vector<float> cached_scales() const;

private:
    struct Cached {
        std::unique_ptr<raster::Pixmap> pixmap;  // stable address while cached
        float scale;
        std::optional<std::uint64_t> generation;  // a placeholder: the asset generation it was made at
    };
    // Decodes or fills the picture for a scale; `placeholder` tells whether it is a stand-in.
    raster::Pixmap make(float scale, bool& placeholder) const;

    std::vector<Cached> cache_;
    const RasterSpec* spec_;
    raster::Colour placeholder_;
};

}  // namespace skeinframe
