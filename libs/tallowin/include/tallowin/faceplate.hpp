#pragma once
// Tallowin's 1290 × 150 front panel: its eleven controls (beside the pictures they are drawn with).

#include <array>
#include <cstddef>

#include "skeinframe_core/control_kind.hpp"
#include "skeinframe_core/layout.hpp"
#include "skeinframe_core/rect.hpp"
#include "skeinframe_model/control_id.hpp"
#include "tallowin/faceplate_pictures.hpp"

namespace tallowin::faceplate {

/// The controls' ids: their positions in CONTROLS.
namespace control {
inline constexpr skeinframe::ControlId GAIN{0};
inline constexpr skeinframe::ControlId DECAY{1};
inline constexpr skeinframe::ControlId GAMMA{2};
inline constexpr skeinframe::ControlId BIT_DEPTH{3};
inline constexpr skeinframe::ControlId SMOOTHING{4};
inline constexpr skeinframe::ControlId MIX{5};
inline constexpr skeinframe::ControlId AUTO_GAIN{6};
inline constexpr skeinframe::ControlId DETECT{7};
inline constexpr skeinframe::ControlId CRUSH_MODE{8};
inline constexpr skeinframe::ControlId STEREO{9};
inline constexpr skeinframe::ControlId DISPLAY{10};
/// How many controls the panel has.
inline constexpr std::size_t COUNT = 11;
}  // namespace control

namespace detail {
constexpr skeinframe::Control row(skeinframe::ControlId id, std::string_view key, skeinframe::ControlKind::Tag kind,
                                  skeinframe::Rect rect, const skeinframe::Skin* skin) {
    return skeinframe::Control{rect, key, skin, skeinframe::ControlKind(kind), id, std::nullopt};
}
}  // namespace detail

/// The front panel's controls in id order: six knobs, the Auto Gain button, three levers and
/// the waveform screen. No control has a page.
inline constexpr std::array<skeinframe::Control, control::COUNT> CONTROLS = {
    detail::row(control::GAIN, "gain", skeinframe::ControlKind::Knob, {218, 60, 64, 64}, &KNOB),
    detail::row(control::DECAY, "decay", skeinframe::ControlKind::Knob, {410, 60, 64, 64}, &KNOB),
    detail::row(control::GAMMA, "gamma", skeinframe::ControlKind::Knob, {520, 60, 64, 64}, &KNOB),
    detail::row(control::BIT_DEPTH, "bit_depth", skeinframe::ControlKind::Knob, {618, 60, 64, 64}, &KNOB),
    detail::row(control::SMOOTHING, "smoothing", skeinframe::ControlKind::Knob, {716, 60, 64, 64}, &KNOB),
    detail::row(control::MIX, "mix", skeinframe::ControlKind::Knob, {1160, 60, 64, 64}, &KNOB),
    detail::row(control::AUTO_GAIN, "auto_gain", skeinframe::ControlKind::Button, {297, 77, 30, 30}, &BUTTON),
    detail::row(control::DETECT, "detect", skeinframe::ControlKind::Toggle, {349, 69, 46, 46}, &TOGGLE2),
    detail::row(control::CRUSH_MODE, "crush_mode", skeinframe::ControlKind::Toggle, {1023, 69, 46, 46}, &TOGGLE2),
    detail::row(control::STEREO, "stereo", skeinframe::ControlKind::Toggle, {1085, 69, 46, 46}, &TOGGLE3),
    detail::row(control::DISPLAY, "display", skeinframe::ControlKind::Canvas, {833, 45, 150, 74}, nullptr),
};

/// The front panel: 1290 × 150 logical units, the controls above, no page groups.
inline constexpr skeinframe::Layout LAYOUT{CONTROLS, {}, skeinframe::Size{1290, 150}};

}  // namespace tallowin::faceplate
