#pragma once
// The widget of a preset control: the current preset's name between an arrow to the previous
// and one to the next preset, an asterisk for unsaved edits, and the session's notice in place
// of the name while there is one. Clicks on it are its binding's business; it only draws.

#include <optional>
#include <string>
#include <string_view>

#include "platform_raster/colour.hpp"
#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe/editor_widget.hpp"
#include "skeinframe/lettering.hpp"
#include "skeinframe_core/rect.hpp"

namespace skeinframe {

/// Copies of what the preset session shows, taken each frame. Editor thread only.
class PresetField final : public EditorWidget {
public:
    /// No name, no notice, not modified, over the thread's lettering.
    PresetField();

    /// Takes the session's modified flag, name and notice; true when any of them differs from
    /// the copies (the view then repaints the field).
    bool update(EditorState& state) override;
    /// The box (with its hover fill), the two arrows, then the notice, or else the name ("Init"
    /// without one) followed by "*" when modified, left-aligned and cut at the arrow zone.
    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) const override;

    std::optional<std::string> name;
    std::optional<std::string> notice;
    bool modified = false;
    Lettering lettering;
};

namespace presets {

/// One chevron 3 units wide and 6 high centred on (cx, cy), pointing left for a direction of −1
/// and right for +1, stroked 1.2 wide with round caps.
void arrow(raster::Pixmap& pixmap, raster::Colour colour, const raster::Transform& transform, float cx, float cy,
           int direction);
/// True when the name at the editor's text size and this display scale fits between the arrow
/// zones of a field of `rect` with 5 units to spare on each side.
bool name_fits(const Rect& rect, std::string_view text, float scale);

}  // namespace presets

}  // namespace skeinframe
