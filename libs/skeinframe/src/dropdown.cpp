/*
 * A drop-down field and its menu. DropDownField draws a box with the label that the widget's
 * normalised value picks across its step count. dropdown::menu sizes a List to the widest label
 * and places it below or above the field inside the panel. The list starts on the parameter's
 * current value, rounded to a row. Choosing a row writes its index as the parameter value in one
 * begin/set/end edit and closes the menu.
 */
#include "skeinframe/dropdown.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "skeinframe/editor_state.hpp"
#include "skeinframe_base/fatal.hpp"
#include "skeinframe_base/numeric.hpp"
#include "skeinframe_core/field.hpp"
#include "skeinframe_text/text.hpp"

namespace skeinframe {

namespace {

constexpr float TEXT_SIZE = 11.0f;
constexpr float TEXT_INSET = 6.0f;  // label pen from the field's left edge
constexpr float MARGIN = 2.0f;      // menu to the panel's edges
constexpr float GAP = 2.0f;         // menu to the field
constexpr float MENU_ROW = List::ROW;
constexpr float MENU_PAD = 6.0f;       // a list's top and bottom padding together
constexpr std::size_t MENU_ROWS = 12;  // visible rows at most
constexpr std::size_t FEW_ROWS = 4;    // rows below that keep the menu below even with more room above
// Room a menu row needs besides its label: the text inset before it and some air after.
constexpr float ROW_EXTRA = 16.0f + 10.0f;

std::uint8_t over_byte(std::uint8_t bottom, std::uint8_t top, std::uint8_t alpha) {
    // Blends one 8-bit channel, top over bottom at alpha, and the +127 rounds to nearest: bottom
    // 0, top 255, alpha 128 gives 32767 / 255 = 128.
    return static_cast<std::uint8_t>((bottom * (255 - alpha) + top * alpha + 127) / 255);
}

}  // namespace

DropDownField::DropDownField(std::span<const std::string_view> choices)
    : labels(choices), lettering(Lettering::shared()) {}

DropDownField DropDownField::for_control(const EditorState& state, ControlId control) {
    const std::span<const ParamIndex> params = state.controller().binding(control).params();
    // A control bound to no parameter gets an empty label list, and draw then shows no text.
    if (params.empty()) return DropDownField({});
    return DropDownField(state.params()[index_of(params.front())].value_labels());
}

ThemeColour DropDownField::hover_box(const Theme& theme) {
    const ThemeColour b = theme.background, h = theme.hover;
    // Hover is blended onto the background ahead of time, giving one solid colour that keeps the
    // background's alpha.
    return {over_byte(b.r, h.r, h.a), over_byte(b.g, h.g, h.a), over_byte(b.b, h.b, h.a), b.a};
}

void DropDownField::draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
                         const WidgetState& state) {
    const Theme& theme = theme::active();
    Field field(FieldColours{.box = theme.background.colour(),
                             .box_hover = hover_box(theme).colour(),
                             .border = theme.outline.colour(),
                             .chevron = theme.text.colour()});
    field.draw(pixmap, rect, transform, state);

    // With 5 steps last is 4, so value 0.6 maps to 2.4 and label 2; with 0 or 1 steps last is 0
    // and only label 0 can show.
    const float last = static_cast<float>(std::max(int(state.steps) - 1, 0));
    const auto index = num::round_saturate<std::size_t>(num::clamp_keep_nan(state.value, 0.0f, 1.0f) * last);
    // An index past the label list draws no text.
    if (index >= labels.size()) return;
    const LineMetrics m = lettering.face->line_metrics(TEXT_SIZE);
    const float baseline = rect.y + rect.h / 2.0f + (m.ascent + m.descent) / 2.0f;
    const TextStyle style{*lettering.face, theme.text.colour(), TEXT_SIZE};
    // The clip stops short of the right edge by the field's height, at most 16, leaving that end
    // of the field free of text.
    const ClipRect clip{rect.x, rect.y, rect.x + rect.w - std::min(rect.h, 16.0f), rect.y + rect.h};
    lettering.text.borrow_mut()->draw_clipped(pixmap, labels[index], style, transform, rect.x + TEXT_INSET, baseline,
                                              clip);
}

namespace dropdown {

List menu(EditorState& state, ControlId control, ParamIndex param, float scale) {
    const Layout& layout = state.layout();
    // A control or parameter outside the layout or the table is fatal.
    if (control_number(control) >= layout.controls.size()) {
        fatal("a drop-down menu for control " + std::to_string(control_number(control)) + ", beyond the layout");
    }
    if (index_of(param) >= state.params().size()) {
        fatal("a drop-down menu for parameter " + std::to_string(index_of(param)) + ", beyond the table");
    }
    const Rect field = layout.controls[control_number(control)].rect;
    const Size panel = layout.size;
    const std::span<const std::string_view> labels = state.params()[index_of(param)].value_labels();
    const std::size_t n = labels.size();

    float widest = 0.0f;
    {
        // The text borrow is held only inside this block, so it ends before the list is built.
        const Lettering lettering = Lettering::shared();
        auto text = lettering.text.borrow_mut();
        for (const std::string_view label : labels)
            widest = std::max(widest, text->width(*lettering.face, label, TEXT_SIZE, scale));
    }
    Rect r;
    // The width is at least the field's width or the widest label plus ROW_EXTRA, capped at the
    // panel width minus margins. For panel 400, field x 300 w 80 and widest 120, w = 146 and x =
    // min(300, 252) = 252, so the menu moves left to stay inside.
    r.w = num::min_nan(panel.w - 2.0f * MARGIN, num::max_nan(ROW_EXTRA + widest, field.w));
    r.x = num::max_nan(MARGIN, num::min_nan(field.x, panel.w - MARGIN - r.w));

    // Capped at MENU_ROWS; an empty list still reserves one row's height.
    const float wanted = n == 0 ? 1.0f : static_cast<float>(std::min(n, MENU_ROWS));
    const float below = panel.h - MARGIN - (field.y + field.h + GAP);
    const float above = field.y - 2.0f * GAP;
    const float fit_below = num::min_nan(wanted, static_cast<float>(List::rows_in(below)));
    // Below wins when it has as much room as above, or fits at least min(wanted, FEW_ROWS) rows.
    // With 12 wanted and 5 fitting below, 5 ≥ 4 keeps the menu below; otherwise it opens above
    // with as many rows as fit there.
    if (above <= below || fit_below >= std::min(wanted, float(FEW_ROWS))) {
        r.y = field.y + field.h + GAP;
        // Whole rows plus padding, fewer than wanted when space is short.
        r.h = MENU_ROW * fit_below + MENU_PAD;
    } else {
        const float fit_above = num::min_nan(wanted, static_cast<float>(List::rows_in(above)));
        r.h = MENU_ROW * fit_above + MENU_PAD;
        r.y = field.y - GAP - r.h;
    }

    const float current = state.model().value(param);
    // param is captured by value because the closure runs after menu has returned.
    auto choose = [param](std::size_t row, EditorState& s) {
        s.edit([&](Edit& e) {
            e.begin(param);
            e.set(param, static_cast<float>(row));
            e.end(param);
        });
        return Reply::close();
    };
    return List::make(r, std::vector<std::string>(labels.begin(), labels.end()), std::move(choose))
        .with_selected(num::round_saturate<std::size_t>(current));
}

}  // namespace dropdown

}  // namespace skeinframe
