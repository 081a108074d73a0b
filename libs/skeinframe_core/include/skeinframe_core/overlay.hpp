#pragma once
// A layer the compositor draws above every control: an open panel, a tooltip.

#include <optional>

#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe_core/rect.hpp"

namespace skeinframe {

/// One layer above the controls. Editor thread only.
class Overlay {
public:
    virtual ~Overlay() = default;

    /// Its logical area; all its drawing stays inside.
    virtual Rect rect() const = 0;
    /// Draws it; `transform` maps logical units to the pixmap.
    virtual void draw(raster::Pixmap& pixmap, const raster::Transform& transform) = 0;
    /// A logical area it covers completely with opaque paint: controls inside it need no redraw.
    virtual std::optional<Rect> opaque() const { return std::nullopt; }
};

}  // namespace skeinframe
