/*
 * Draws the preset field: a rounded box with step arrows at both ends and the preset's label
 * between them. update copies the session's name, notice and modified flag and returns true only
 * when one changed, which tells the caller to redraw. The label is the notice if there is one,
 * else the name, else "Init". The "*" mark shows only for a modified preset with no notice.
 */
#include "skeinframe/preset_field.hpp"

#include "platform_raster/paint.hpp"
#include "platform_raster/path.hpp"
#include "rounded_box.hpp"
#include "skeinframe/editor_state.hpp"
#include "skeinframe/theme.hpp"
#include "skeinframe_base/numeric.hpp"

namespace skeinframe {

namespace {

constexpr float TEXT_SIZE = 11.0f;
constexpr std::string_view NO_NAME = "Init";
constexpr std::string_view MODIFIED = "*";

// The width of each end that holds an arrow (and steps through presets when pressed).
float arrow_zone(float w) { return num::min_nan(0.25f * w, 16.0f); }

}  // namespace

PresetField::PresetField() : lettering(Lettering::shared()) {}

bool PresetField::update(EditorState& state) {
    const PresetSession& s = state.session();
    if (s.modified == modified && s.name == name && s.notice == notice) return false;
    modified = s.modified;
    name = s.name;
    notice = s.notice;
    return true;
}

void PresetField::draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
                       const WidgetState& state) const {
    const Theme& theme = theme::active();
    const float s = transform.sx;
    const auto [x, y, w, h] = rect;

    rounded_box::fill(pixmap, rect, theme.background, transform);
    if (state.hovered) rounded_box::fill(pixmap, rect, theme.hover, transform);
    // A width of 1/s keeps the outline one device pixel wide at any scale.
    rounded_box::stroke(pixmap, rect, theme.outline, 1.0f / s, transform);

    // For example, a 40-wide field gets 10-wide arrow zones, and any field 64 or wider gets 16.
    const float a = arrow_zone(w);
    const float cy = y + h / 2.0f;
    presets::arrow(pixmap, theme.text.colour(), transform, x + a / 2.0f, cy, -1);
    presets::arrow(pixmap, theme.text.colour(), transform, x + w - a / 2.0f, cy, 1);

    const std::string_view label = notice ? std::string_view(*notice) : name ? std::string_view(*name) : NO_NAME;
    const LineMetrics line = lettering.face->line_metrics(TEXT_SIZE);
    const auto baseline = static_cast<float>(double(cy) + (double(line.ascent) + double(line.descent)) / 2.0);
    const TextStyle style{*lettering.face, theme.text.colour(), TEXT_SIZE};

    auto text = lettering.text.borrow_mut();
    float right = x + w - a;
    // The mark takes the 8 units left of the right arrow zone, and the label's clip ends where the
    // mark begins.
    if (!notice && modified) {
        text->draw_clipped(pixmap, MODIFIED, style, transform, x + w - a - 7.0f, baseline,
                           ClipRect{x + w - a - 8.0f, y, x + w - a, y + h});
        right = x + w - a - 8.0f;
    }
    text->draw_clipped(pixmap, label, style, transform, x + a + 2.0f, baseline, ClipRect{x + a, y, right, y + h});
}

namespace presets {

void arrow(raster::Pixmap& pixmap, raster::Colour colour, const raster::Transform& transform, float cx, float cy,
           int direction) {
    // The sign of k picks the tip's side: direction 1 puts it at cx + 1.5, pointing right, and -1
    // at cx - 1.5, pointing left.
    const float k = 1.5f * static_cast<float>(direction);
    raster::PathBuilder pb;
    pb.move_to(cx - k, cy - 3.0f);
    pb.line_to(cx + k, cy);
    pb.line_to(cx - k, cy + 3.0f);
    const auto path = std::move(pb).finish();
    if (!path) return;
    const raster::Stroke stroke{
        .width = 1.2f, .miter_limit = 4, .cap = raster::LineCap::Round, .join = raster::LineJoin::Miter};
    pixmap.stroke_path(*path, raster::Paint::colour(colour), stroke, transform);
}

// A name fits when its width leaves 10 units spare between the arrow zones; a 100-wide field gives
// it 100 - 32 - 10 = 58.
bool name_fits(const Rect& rect, std::string_view text, float scale) {
    const float a = arrow_zone(rect.w);
    const Lettering l = Lettering::shared();
    return l.text.borrow_mut()->width(*l.face, text, TEXT_SIZE, scale) <= rect.w - 2.0f * a - 10.0f;
}

}  // namespace presets

}  // namespace skeinframe
