/*
 * Builds the raster source for the editor's faceplate picture, stopping with a fatal error when
 * there is none, and formats a PluginUi's vendor, product, version and frame as debug text.
 */
#include "skeinframe/plugin_ui.hpp"

#include "skeinframe_base/fatal.hpp"
#include "skeinframe_core/embedded_raster.hpp"

namespace skeinframe {

std::unique_ptr<RasterSource> PluginUi::raster() const {
    if (!faceplate) fatal("the product's editor has no faceplate picture");
    return std::make_unique<EmbeddedRaster>(*faceplate, FACEPLATE_PLACEHOLDER);
}

std::string debug_text(const PluginUi& ui) {
    return "PluginUi { vendor: \"" + std::string(ui.vendor) + "\", product: \"" + std::string(ui.product) +
           "\", version: \"" + std::string(ui.version) + "\", frame: " + std::to_string(ui.frame) + ", .. }";
}

}  // namespace skeinframe
