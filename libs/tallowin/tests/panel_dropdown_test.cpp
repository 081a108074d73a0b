// Drop-down fields and their menus opened near each edge of Tallowin's 1290 × 150 panel, drawn
// over it through the compositor for a person to look at (tallowin_dropdowns_x*.png). The
// product has no drop-down of its own, so the fields belong to a test panel of the same size
// over choices the product could offer.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "skeinframe/dropdown.hpp"
#include "skeinframe/panel.hpp"
#include "skeinframe/theme.hpp"
#include "skeinframe_testing/dropdown_fixture.hpp"
#include "tallowin_testing/panel_compositor.hpp"
#include "tallowin_testing/panel_pictures.hpp"

namespace {

using namespace skeinframe;
using dropdown_fixture::DIVISIONS;
using dropdown_fixture::dropdown;
using tallowin::panel_test::named;
using tallowin::panel_test::write_png;

inline constexpr std::array<ParamSpec, 2> CHOICES = {
    ParamSpec::stepped("Division", DIVISIONS, 3).with_id(1),
    ParamSpec::stepped("Stereo", tallowin::STEREO_LABELS, 2).with_id(2),
};
inline constexpr ParamIndex DIVISION{0}, STEREO{1};

// Near the top and bottom edges, the left and right sides, and the middle; far enough apart
// that their menus do not cover one another.
inline constexpr Control CONTROLS[5] = {
    dropdown({0, 6, 96, 20}, "top_left", ControlId{0}),     dropdown({180, 128, 96, 20}, "bottom_left", ControlId{1}),
    dropdown({560, 65, 96, 20}, "middle", ControlId{2}),    dropdown({960, 124, 110, 20}, "bottom_right", ControlId{3}),
    dropdown({1232, 8, 58, 20}, "top_right", ControlId{4}),
};
inline constexpr ParamIndex BOUND[5] = {DIVISION, DIVISION, DIVISION, STEREO, DIVISION};
inline constexpr Layout LAYOUT{CONTROLS, {}, tallowin::faceplate::LAYOUT.size};

// A drop-down field drawn as an overlay, since the product's compositor has no such control.
class FieldOverlay final : public Overlay {
public:
    FieldOverlay(Rect rect, std::span<const std::string_view> labels, WidgetState state)
        : rect_(rect), field_(labels), state_(state) {}
    Rect rect() const override { return rect_; }
    void draw(raster::Pixmap& pixmap, const raster::Transform& transform) override {
        field_.draw(pixmap, rect_, transform, state_);
    }

private:
    Rect rect_;
    DropDownField field_;
    WidgetState state_;
};

TEST(TallowinDropDowns, MenusNearEachEdgeOfThePanelStayOnItAndAreDrawnOverIt) {
    dropdown_fixture::Panel panel_of_choices(LAYOUT, CHOICES, BOUND);
    EditorState& state = panel_of_choices.state;
    state.edit([](Edit& e) { e.set(DIVISION, 9); });

    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        tallowin::panel_test::Panel panel(scale);
        raster::Pixmap frame = panel.frame();
        for (const Control& c : CONTROLS) {
            WidgetState s = state.controller().binding(c.id).display(state.model());
            s.pressed = true;
            panel.compositor.push_overlay(std::make_unique<FieldOverlay>(
                c.rect, CHOICES[index_of(BOUND[control_number(c.id)])].value_labels(), s));
            auto menu = std::make_unique<List>(dropdown::menu(state, c.id, BOUND[control_number(c.id)], scale));
            const Rect r = menu->rect();
            EXPECT_GE(r.x, 2.0f) << c.key;
            EXPECT_GE(r.y, 2.0f) << c.key;
            EXPECT_LE(r.x + r.w, LAYOUT.size.w - 2.0f) << c.key;
            EXPECT_LE(r.y + r.h, LAYOUT.size.h - 2.0f) << c.key;
            panel.compositor.push_overlay(
                std::make_unique<panel::Drawn>(Shared<Panel>::adopt(std::move(menu)), state.theme()));
        }
        theme::with(state.theme(), [&] { (void)panel.render(frame); });
        write_png(frame, named("tallowin_dropdowns", scale));
    }
}

}  // namespace
