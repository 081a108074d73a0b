/*
 * Checks that `default_widget` and `widget_for` choose the expected widget class for each control
 * kind. `ALL_KINDS` holds one `ControlKind` per tag, with the radio and tab kinds built through
 * their factory functions. `built_in` gives the `type_info` of the built-in widget each tag should
 * get. Each test walks `ALL_KINDS` and compares the dynamic type of the returned widget against
 * it. The skinned test also requires each sprite widget to hold the very raster the `SkinCache`
 * already gave for that skin.
 */
#include "skeinframe_core/widget_choice.hpp"

#include <gtest/gtest.h>

#include <typeinfo>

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
#include "skeinframe_core_testing/test_skin.hpp"

namespace skeinframe {
namespace {

using widget_test::solid;
using widget_test::TestSkin;

// clang-format off
const ControlKind ALL_KINDS[] = {
    ControlKind::Knob,   ControlKind::Fader, ControlKind::Selector, ControlKind::Toggle,
    ControlKind::Button, ControlKind::Dropdown, ControlKind::Preset, ControlKind::Action,
    ControlKind::Scope,  ControlKind::Meter, ControlKind::Canvas, ControlKind::radio("r", 1),
    ControlKind::tab("pages", 2),
};
// clang-format on

const std::type_info& built_in(ControlKind::Tag tag) {
    // Several tags share one widget: Button and Radio both expect `Lamp`, and Dropdown and Preset
    // both expect `Field`; any tag not listed here, such as Canvas, expects `Blank`.
    switch (tag) {
        case ControlKind::Knob: return typeid(Knob);
        case ControlKind::Fader: return typeid(Fader);
        case ControlKind::Selector: return typeid(Selector);
        case ControlKind::Toggle: return typeid(Bat);
        case ControlKind::Button:
        case ControlKind::Radio: return typeid(Lamp);
        case ControlKind::Dropdown:
        case ControlKind::Preset: return typeid(Field);
        case ControlKind::Action: return typeid(Push);
        case ControlKind::Tab: return typeid(Tab);
        case ControlKind::Scope: return typeid(Scope);
        case ControlKind::Meter: return typeid(Meter);
        default: return typeid(Blank);
    }
}

// `ASSERT_TRUE` stops this test before a null widget would be dereferenced on the next line.
TEST(DefaultWidget, EachKindGetsItsBuiltInWidget) {
    for (const ControlKind& kind : ALL_KINDS) {
        const auto w = default_widget(kind);
        ASSERT_TRUE(w);
        // `typeid` on the dereferenced widget gives its dynamic type, so a subclass of the
        // expected widget also fails; the tag is printed as an int to show which kind failed.
        EXPECT_EQ(typeid(*w), built_in(kind.tag)) << "kind " << int(kind.tag);
    }
}

// With a skin on the control, the knob, fader, selector, toggle, button, radio and tab kinds get
// sprite widgets, and every other kind falls back to its built-in widget.
TEST(WidgetFor, SkinnedControlsGetSkinnedWidgetsOverSharedFrames) {
    const TestSkin skin("s", {solid({10, 10}, {1, 0, 0, 1}), solid({10, 10}, {0, 1, 0, 1})}, 270, 0);
    SkinCache cache;
    // The raster is fetched once, before the loop, so `widget_for` must hand out this same cached
    // raster on each lookup; a cache that rebuilt it per call would fail the `same()` checks.
    const Shared<SkinRaster> frames = cache.get(skin.skin());
    for (const ControlKind& kind : ALL_KINDS) {
        const Control control{.rect = {0, 0, 10, 10},
                              .key = "k",
                              .skin = &skin.skin(),
                              .kind = kind,
                              .id = ControlId{0},
                              .page = std::nullopt};
        const auto w = widget_for(control, cache);
        ASSERT_TRUE(w);
        const Widget& widget = *w;
        const std::string name = "kind " + std::to_string(int(kind.tag));
        switch (kind.tag) {
            case ControlKind::Knob:
                ASSERT_EQ(typeid(widget), typeid(SpriteKnob)) << name;
                EXPECT_TRUE(static_cast<const SpriteKnob&>(widget).raster.same(frames)) << name;
                break;
            case ControlKind::Fader:
            case ControlKind::Selector: {
                ASSERT_EQ(typeid(widget), typeid(SpriteFader)) << name;
                const auto& fader = static_cast<const SpriteFader&>(widget);
                // Fader and Selector both become a `SpriteFader`, and only its `selector` flag
                // tells them apart: it is true just for the Selector kind.
                EXPECT_EQ(fader.selector, kind.tag == ControlKind::Selector) << name;
                EXPECT_TRUE(fader.raster.same(frames)) << name;
                break;
            }
            case ControlKind::Toggle:
            case ControlKind::Button:
            case ControlKind::Radio:
                ASSERT_EQ(typeid(widget), typeid(SpriteSwitch)) << name;
                EXPECT_TRUE(static_cast<const SpriteSwitch&>(widget).raster.same(frames)) << name;
                break;
            case ControlKind::Tab:
                ASSERT_EQ(typeid(widget), typeid(SpriteTab)) << name;
                EXPECT_TRUE(static_cast<const SpriteTab&>(widget).raster.same(frames)) << name;
                break;
            default:  // the skin is not used
                EXPECT_EQ(typeid(widget), built_in(kind.tag)) << name;
        }
    }
}

// Here `.skin` is left at its default, so every kind must get exactly the widget `default_widget`
// gives it.
TEST(WidgetFor, ControlsWithoutSkinGetTheBuiltInWidget) {
    SkinCache cache;
    for (const ControlKind& kind : ALL_KINDS) {
        const Control control{
            .rect = {0, 0, 10, 10}, .key = "k", .kind = kind, .id = ControlId{0}, .page = std::nullopt};
        const auto w = widget_for(control, cache);
        ASSERT_TRUE(w);
        EXPECT_EQ(typeid(*w), built_in(kind.tag)) << "kind " << int(kind.tag);
    }
}

}  // namespace
}  // namespace skeinframe
