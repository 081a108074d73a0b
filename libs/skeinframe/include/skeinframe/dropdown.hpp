#pragma once
// The two halves of a drop-down control: the field that shows the parameter's current choice,
// and the pop-up menu of its choices that the editor view opens when the control's binding
// asks for it.

#include <span>
#include <string_view>

#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe/lettering.hpp"
#include "skeinframe/list.hpp"
#include "skeinframe/theme.hpp"
#include "skeinframe_core/rect.hpp"
#include "skeinframe_core/widget.hpp"
#include "skeinframe_core/widget_state.hpp"
#include "skeinframe_model/control_id.hpp"
#include "skeinframe_model/param_index.hpp"

namespace skeinframe {

class EditorState;

/// The closed drop-down: a field box with a chevron, in the theme's colours, and the label of
/// the choice the widget state's value and steps point at, cut before the chevron. Editor
/// thread only.
class DropDownField final : public Widget {
public:
    /// Over a parameter's choice texts (static storage); `ParamSpec::value_labels` gives them.
    explicit DropDownField(std::span<const std::string_view> choices);
    /// The field of a drop-down control: over the labels of the first parameter its binding
    /// lists, none when it lists none. A control beyond the layout stops the program.
    static DropDownField for_control(const EditorState& state, ControlId control);

    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) override;

    /// The box colour while hovered or pressed: the theme's hover composited over its
    /// background in integers, keeping the background's alpha.
    static ThemeColour hover_box(const Theme& theme);

    std::span<const std::string_view> labels;
    Lettering lettering;
};

namespace dropdown {

/// The menu of a drop-down control over a parameter, ready to open as a panel: as wide as the
/// widest choice needs (at least the control, at most the panel less 2 units a side), under the
/// control when at least four rows or all of them fit there or when it has more room than above
/// it, else above it; up to 12 rows visible, the current choice selected and centred. Choosing
/// a row sets the parameter to its index as one gesture, flushes and closes the menu. `scale` is
/// the display scale the labels are measured at.
List menu(EditorState& state, ControlId control, ParamIndex param, float scale);

}  // namespace dropdown

}  // namespace skeinframe
