#pragma once
// The tooltip: an overlay that names the control under the pointer and its value.

#include <string>

#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe/lettering.hpp"
#include "skeinframe_core/overlay.hpp"
#include "skeinframe_core/rect.hpp"

namespace skeinframe {

/// One line of text in a rounded box beside a control, kept inside the panel. Made by the editor
/// view each time its text, control or scale changes; drawn in the current theme's background,
/// outline and text colours. Editor thread only.
class Tip final : public Overlay {
public:
    /// Editor text size, logical pixels.
    static constexpr float TEXT_SIZE = 11.0f;

    /// Lays the text out for a display scale: the box is the text's width plus 12 and its line
    /// height plus 6, centred under the control 4 units below it, or 4 units above it when it
    /// would come closer than 2 units to the panel's bottom; then moved to stay 2 units inside
    /// the right edge, then the left and top ones. `bounds` is the panel's logical size.
    Tip(std::string text, const Rect& anchor, Size bounds, float scale, Lettering lettering);

    Rect rect() const override { return rect_; }
    /// The box filled in the background colour and outlined one physical pixel wide, the text
    /// in the text colour.
    void draw(raster::Pixmap& pixmap, const raster::Transform& transform) override;

    const std::string& text() const { return text_; }
    /// Where the text's pen starts: its x and baseline, logical.
    Point pen() const { return pen_; }

private:
    std::string text_;
    Lettering lettering_;
    Rect rect_;
    Point pen_;
};

}  // namespace skeinframe
