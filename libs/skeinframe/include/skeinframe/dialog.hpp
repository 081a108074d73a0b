#pragma once
// The look of the editor's dialogs, shared with the preset browser: rounded boxes of radius 3,
// one-pixel outlines, text at 11 logical pixels centred on its line, 72 × 22 buttons. Colours
// come from the thread's current theme; positions are logical, s is the transform's x scale.

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe/reply.hpp"
#include "skeinframe/theme.hpp"
#include "skeinframe_base/cell.hpp"
#include "skeinframe_core/rect.hpp"
#include "skeinframe_text/face.hpp"
#include "skeinframe_text/text.hpp"

namespace skeinframe::dialog {

inline constexpr float TEXT_SIZE = 11.0f;
inline constexpr float BUTTON_W = 72.0f;
inline constexpr float BUTTON_H = 22.0f;

/// Fills the rectangle rounded by 3, anti-aliased; nothing when it has no path.
void fill_rounded(raster::Pixmap& pixmap, const Rect& rect, ThemeColour colour, const raster::Transform& transform);
/// Strokes the rectangle rounded by 3, `width` wide and lying just inside it.
void outline_in(raster::Pixmap& pixmap, const Rect& rect, ThemeColour colour, const raster::Transform& transform,
                float width);
/// `outline_in` in the theme's outline colour, one physical pixel wide.
void outline(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform);
/// Draws one line of text with its pen at x, centred on the box's middle by its line metrics and
/// clipped to the box; the x where the pen ends. Borrows the glyph cache for the call.
float label(const Face& face, const Shared<Text>& text, raster::Pixmap& pixmap, std::string_view line, float x,
            const Rect& box, ThemeColour colour, const raster::Transform& transform);
/// A button: filled in the selection colour when primary, in the hover colour over that when
/// hot, outlined, its text centred in the text colour.
void button(const Face& face, const Shared<Text>& text, raster::Pixmap& pixmap, std::string_view caption,
            const Rect& box, bool hot, bool primary, const raster::Transform& transform);
/// A box of the given size centred over the anchor and moved to stay 2 units inside the bounds
/// (0, 0, bound_w, bound_h), its corner rounded to whole units.
Rect centred_over(const Rect& anchor, float width, float height, float bound_w, float bound_h);
/// A chevron pointing down, `half_width` to each side of cx and half as high above and below cy,
/// stroked 1.2 wide with round caps: the mark of a selector that opens a menu.
void chevron(raster::Pixmap& pixmap, ThemeColour colour, const raster::Transform& transform, float cx, float cy,
             float half_width);
/// Three discs of radius 1.2, 4 apart, centred on (cx, cy): the "more" mark.
void dots(raster::Pixmap& pixmap, ThemeColour colour, const raster::Transform& transform, float cx, float cy);

/// The button boxes of a dialog: 0 is Cancel, 1 the action on the right, 6 apart and 10 from the
/// dialog's right and bottom edges.
Rect button_box(const Rect& dialog, std::size_t index);
/// The button whose box holds the point, if any.
std::optional<std::size_t> button_at(const Rect& dialog, float px, float py);

/// Hot-button tracking for a pointer move: the button under the point becomes hot; when that
/// changes, Repaint of the old and the new hot button's box, else Ignored.
Reply track_hot(std::optional<std::size_t>& hot, const Rect& dialog, Point pointer);

}  // namespace skeinframe::dialog
