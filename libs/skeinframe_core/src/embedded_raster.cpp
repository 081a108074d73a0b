/*
 * EmbeddedRaster draws a faceplate pixmap for a display scale from PNG sources, each either
 * built-in bytes or a named asset. choose_source prefers the smallest scale at or above the
 * display scale, else the largest. faceplate caches at most two pixmaps, the most recently used
 * last. An entry built while the preferred asset was not yet loaded records the asset generation,
 * and it is rebuilt once that generation changes.
 */
#include "skeinframe_core/embedded_raster.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "skeinframe_base/fatal.hpp"
#include "skeinframe_base/number_text.hpp"
#include "skeinframe_base/numeric.hpp"
#include "skeinframe_core/assets.hpp"

namespace skeinframe {

namespace {

// Compares bit patterns, so 0.0 and -0.0 are different scales and a NaN scale matches itself.
bool same_scale(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// At least one pixel per side; for example, 100 logical units at scale 1.5 give 150.
std::uint32_t side(float logical, float scale) {
    return std::max(num::round_saturate<std::uint32_t>(logical * scale), std::uint32_t{1});
}

// Built-in bytes are always present; a named asset is present only once assets::get returns it.
bool available(const Source& s) { return s.is_built_in() || assets::get(std::get<1>(s.from)) != nullptr; }

}  // namespace

// For example, with candidates 1, 2 and 3 at scale 1.5 this picks 2, and at scale 4 it picks 3. No
// candidates give nullopt, and on equal scales the first one found wins.
std::optional<Source> choose_source(std::span<const Source> candidates, float scale) {
    const Source* above = nullptr;  // smallest scale at or above the display scale
    const Source* largest = nullptr;
    for (const Source& c : candidates) {
        if (c.scale >= scale && (!above || c.scale < above->scale)) above = &c;
        if (!largest || c.scale > largest->scale) largest = &c;
    }
    if (above) return *above;
    if (largest) return *largest;
    return std::nullopt;
}

PixelSize pixel_size(Size logical, float scale) { return {side(logical.w, scale), side(logical.h, scale)}; }

EmbeddedRaster::EmbeddedRaster(const RasterSpec& spec, raster::Colour placeholder)
    : spec_(&spec), placeholder_(placeholder) {}

Size EmbeddedRaster::size() const { return spec_->size; }

// Only requests the preferred asset ahead of time; nothing is decoded or cached.
void EmbeddedRaster::want(float scale) const {
    const std::vector<Source> all = spec_->pngs.scales();
    const auto preferred = choose_source(all, scale);
    if (preferred && !preferred->is_built_in()) {
        const std::string_view name = std::get<1>(preferred->from);
        if (!assets::get(name)) assets::want(name);
    }
}

// True when the cached entry at this scale recorded a generation, which faceplate does only when
// make reported `placeholder`.
bool EmbeddedRaster::is_stand_in(float scale) const {
    for (const Cached& c : cache_)
        if (same_scale(c.scale, scale)) return c.generation.has_value();
    return false;
}

void EmbeddedRaster::clear_cache() { cache_.clear(); }

std::vector<float> EmbeddedRaster::cached_scales() const {
    std::vector<float> out;
    for (const Cached& c : cache_) out.push_back(c.scale);
    return out;
}

const raster::Pixmap& EmbeddedRaster::faceplate(float scale) {
    const std::uint64_t g = assets::generation();
    // A hit needs the same scale and either a final entry or one made at the current asset
    // generation.
    const auto hit = std::ranges::find_if(
        cache_, [&](const Cached& c) { return same_scale(c.scale, scale) && (!c.generation || *c.generation == g); });
    if (hit != cache_.end()) {
        std::rotate(hit, hit + 1, cache_.end());  // the most recently used goes last
        return *cache_.back().pixmap;
    }
    // Drops an outdated entry at this scale before building its replacement.
    std::erase_if(cache_, [&](const Cached& c) { return same_scale(c.scale, scale); });

    bool placeholder = false;
    auto pixmap = std::make_unique<raster::Pixmap>(make(scale, placeholder));
    cache_.push_back({std::move(pixmap), scale, placeholder ? std::optional(g) : std::nullopt});
    // Keeps two entries; the first is the least recently used.
    if (cache_.size() > 2) cache_.erase(cache_.begin());
    return *cache_.back().pixmap;
}

raster::Pixmap EmbeddedRaster::make(float scale, bool& placeholder) const {
    const PixelSize target = pixel_size(spec_->size, scale);
    auto blank = [&] {
        auto p = raster::Pixmap::make(target.w, target.h);
        if (!p) fatal("faceplate has non-zero size");
        return std::move(*p);
    };

    const std::vector<Source> all = spec_->pngs.scales();
    const auto preferred = choose_source(all, scale);
    // When the preferred asset is missing, it is requested and the result is marked as temporary,
    // even if a lower-scale source is drawn meanwhile.
    if (preferred && !preferred->is_built_in()) {
        const std::string_view name = std::get<1>(preferred->from);
        if (!assets::get(name)) {
            assets::want(name);
            placeholder = true;
        }
    }

    std::vector<Source> present;
    std::ranges::copy_if(all, std::back_inserter(present), available);
    const auto chosen = choose_source(present, scale);
    // With no source present at all, the pixmap is a plain fill of the placeholder colour.
    if (!chosen) {
        raster::Pixmap p = blank();
        p.fill(placeholder_);
        placeholder = true;
        return p;
    }

    // The span below points into `keep`, which must outlive the decode.
    assets::Bytes keep;  // holds an asset's bytes while they are decoded
    std::span<const std::uint8_t> bytes;
    if (chosen->is_built_in()) {
        bytes = std::get<0>(chosen->from);
    } else {
        keep = assets::get(std::get<1>(chosen->from));
        bytes = *keep;
    }
    auto decoded = raster::Pixmap::decode_png(bytes);
    if (!decoded) {
        fatal("faceplate PNG for scale " + text::shortest(chosen->scale) + " (" + std::string(chosen->label()) +
              ") is corrupt: " + decoded.error().message);
    }
    // A decoded PNG of the exact target size is returned without resampling.
    if (decoded->width() == target.w && decoded->height() == target.h) return std::move(*decoded);

    raster::Pixmap out = blank();
    // For example, a 200-pixel-wide PNG for a 150-pixel target gives kx = 0.75.
    const float kx = float(target.w) / float(decoded->width()), ky = float(target.h) / float(decoded->height());
    out.draw_pixmap(0, 0, *decoded, {1, raster::BlendMode::Source, raster::FilterQuality::Bicubic},
                    raster::Transform::from_scale(kx, ky));
    return out;
}

}  // namespace skeinframe
