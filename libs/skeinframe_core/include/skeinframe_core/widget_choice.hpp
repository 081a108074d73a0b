#pragma once
// Which widget draws a control.

#include <memory>

#include "skeinframe_core/control_kind.hpp"
#include "skeinframe_core/layout.hpp"
#include "skeinframe_core/skin_raster.hpp"
#include "skeinframe_core/widget.hpp"

namespace skeinframe {

/// The widget of a control: a skinned widget over the skin's shared frames for a skinned knob,
/// fader, selector, toggle, button, radio button or tab; the built-in widget of its kind otherwise
/// (a skin on any other kind is not used).
std::unique_ptr<Widget> widget_for(const Control& control, SkinCache& skins);

/// The built-in vector widget of a kind of control.
std::unique_ptr<Widget> default_widget(const ControlKind& kind);

}  // namespace skeinframe
