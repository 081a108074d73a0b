/*
 * Lists the sources of all embedded PNGs with their scales, built-in byte images first and then
 * named ones.
 */
#include "skeinframe_core/raster_spec.hpp"

namespace skeinframe {

std::vector<Source> EmbeddedPngs::scales() const {
    std::vector<Source> out;
    // `size()` is the capacity needed for both lists.
    out.reserve(size());
    for (const BuiltInPng& p : built_in_) out.push_back({p.scale, p.bytes});
    for (const NamedPng& p : named_) out.push_back({p.scale, p.name});
    return out;
}

}  // namespace skeinframe
