#pragma once
// How messages and debug texts name a control.

#include <string>

#include "skeinframe_core/layout.hpp"

namespace skeinframe {

/// "radio.{group}.{position}" for a radio button, "{kind}.{key}" for every other control
/// (the Bit Depth knob is "knob.bit_depth", a page tab "tab.{key}").
std::string svg_id(const Control& control);

}  // namespace skeinframe
