#pragma once
// The static record through which the framework finds a product's editor.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform_raster/colour.hpp"
#include "skeinframe/editor_state.hpp"
#include "skeinframe_bridge/engine_link.hpp"
#include "skeinframe_core/raster_source.hpp"
#include "skeinframe_core/raster_spec.hpp"
#include "skeinframe_model/param_spec.hpp"
#include "skeinframe_model/preset.hpp"

namespace skeinframe {

/// What fills the faceplate until its picture for the current scale is decoded.
inline constexpr raster::Colour FACEPLATE_PLACEHOLDER = raster::Colour::rgba8(32, 32, 36, 255);

/// A product's editor: its names, parameter table, factory presets, faceplate picture, the
/// builder of its editor state and the number of telemetry frame words its engine publishes.
/// One static instance per product.
struct PluginUi {
    std::string_view vendor;
    std::string_view product;
    std::string_view version;
    std::string_view key;  ///< the product name in lower case
    std::span<const ParamSpec> params;
    std::span<const FactoryPreset> factory;
    const RasterSpec* faceplate = nullptr;
    EditorState (*state)(std::unique_ptr<EngineLink> link) = nullptr;
    std::size_t frame = 0;

    /// A new source of the faceplate picture (nothing decoded yet; the placeholder colour until then).
    std::unique_ptr<RasterSource> raster() const;
};

/// "PluginUi { vendor: \"…\", product: \"…\", version: \"…\", frame: 0, .. }".
std::string debug_text(const PluginUi& ui);

}  // namespace skeinframe
