/*
 * Chooses the widget object that draws a control. A control with a skin gets a sprite widget built
 * from the skin fetched through the SkinCache. A control without one, or a skinned control of a
 * kind with no sprite case, gets the vector widget that default_widget picks from its kind alone.
 */
#include "skeinframe_core/widget_choice.hpp"

#include "skeinframe_core/bat.hpp"
#include "skeinframe_core/blank.hpp"
#include "skeinframe_core/fader.hpp"
#include "skeinframe_core/field.hpp"
#include "skeinframe_core/knob.hpp"
#include "skeinframe_core/lamp.hpp"
#include "skeinframe_core/meter.hpp"
#include "skeinframe_core/push.hpp"
#include "skeinframe_core/scope.hpp"
#include "skeinframe_core/selector.hpp"
#include "skeinframe_core/sprite_fader.hpp"
#include "skeinframe_core/sprite_knob.hpp"
#include "skeinframe_core/sprite_switch.hpp"
#include "skeinframe_core/sprite_tab.hpp"
#include "skeinframe_core/tab.hpp"

namespace skeinframe {

std::unique_ptr<Widget> widget_for(const Control& control, SkinCache& skins) {
    if (control.skin) {
        switch (control.kind.tag) {
            case ControlKind::Knob: return std::make_unique<SpriteKnob>(skins.get(*control.skin));
            case ControlKind::Fader: return std::make_unique<SpriteFader>(skins.get(*control.skin), false);
            // Selector reuses SpriteFader, passing true where Fader passes false.
            case ControlKind::Selector: return std::make_unique<SpriteFader>(skins.get(*control.skin), true);
            case ControlKind::Toggle:
            case ControlKind::Button:
            case ControlKind::Radio: return std::make_unique<SpriteSwitch>(skins.get(*control.skin));
            case ControlKind::Tab: return std::make_unique<SpriteTab>(skins.get(*control.skin));
            // A skinned Dropdown, Preset, Action, Scope, Meter or Canvas breaks out here, so its
            // skin is ignored and it falls through to its default widget.
            default: break;
        }
    }
    // The fallback sees only the kind, so a control's skin never reaches a vector widget.
    return default_widget(control.kind);
}

std::unique_ptr<Widget> default_widget(const ControlKind& kind) {
    switch (kind.tag) {
        case ControlKind::Knob: return std::make_unique<Knob>();
        case ControlKind::Fader: return std::make_unique<Fader>();
        case ControlKind::Selector: return std::make_unique<Selector>();
        case ControlKind::Toggle: return std::make_unique<Bat>();
        case ControlKind::Button:
        case ControlKind::Radio: return std::make_unique<Lamp>();
        case ControlKind::Dropdown:
        case ControlKind::Preset: return std::make_unique<Field>();
        case ControlKind::Action: return std::make_unique<Push>();
        case ControlKind::Tab: return std::make_unique<Tab>();
        case ControlKind::Scope: return std::make_unique<Scope>();
        case ControlKind::Meter: return std::make_unique<Meter>();
        case ControlKind::Canvas: return std::make_unique<Blank>();
    }
    // Every listed case returns inside the switch, so only a tag value that no case names reaches
    // here and gets an empty Blank.
    return std::make_unique<Blank>();
}

}  // namespace skeinframe
