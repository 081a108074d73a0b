// The drop-down: the field's label for each value, and its menu, which opens below or above the
// control and stays on the panel near every edge (on a small test panel and on a 1290 × 150
// one), and sends the chosen row to the control's binding as one gesture. Pictures of the small
// panel with each menu open go to dropdown_menus_x1.png and dropdown_menus_x2.png.

#include "skeinframe/dropdown.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "skeinframe/theme.hpp"
#include "skeinframe_core/gesture_recognizer.hpp"
#include "skeinframe_core_testing/widget_test_support.hpp"
#include "skeinframe_testing/dropdown_fixture.hpp"
#include "skeinframe_testing/editor_fixture.hpp"
#include "skeinframe_testing/panel_events.hpp"

namespace {

using namespace skeinframe;
using dropdown_fixture::DIVISIONS;
using dropdown_fixture::dropdown;
using panel_events::down;
using panel_events::shown;
using panel_events::up;
using widget_test::canvas;
using widget_test::Transform;

// The second label is wider than the 240-wide small panel, which forces its menu to the panel's
// full inner width.
inline constexpr std::string_view WIDE[2] = {"Short", "A choice whose text runs far past this little panel"};

// The number after each label list matches the row the placement tests expect selected: 3, 1 and
// 0. Tone has no labels.
inline constexpr std::array<ParamSpec, 4> PARAMS = {
    ParamSpec::stepped("Division", DIVISIONS, 3).with_id(1),
    ParamSpec::stepped("Shape", fixture::SHAPES, 1).with_id(2),
    ParamSpec::stepped("Character", WIDE, 0).with_id(3),
    ParamSpec{.name = "Tone", .id = ParamId{4}},
};
// Indexes into PARAMS, in the same order.
inline constexpr ParamIndex DIVISION{0}, SHAPE{1}, CHARACTER{2}, TONE{3};

// A small test panel, 240 × 120, with a drop-down near each edge and one in the middle.
inline constexpr Control SMALL_CONTROLS[5] = {
    dropdown({0, 2, 60, 20}, "top_left", ControlId{0}),     dropdown({190, 2, 50, 20}, "top_right", ControlId{1}),
    dropdown({4, 98, 70, 20}, "bottom_left", ControlId{2}), dropdown({170, 96, 70, 20}, "bottom_right", ControlId{3}),
    dropdown({90, 50, 60, 20}, "middle", ControlId{4}),
};
// Entry i is the parameter bound to control i.
inline constexpr ParamIndex SMALL_PARAMS[5] = {DIVISION, SHAPE, DIVISION, CHARACTER, DIVISION};
inline constexpr Layout SMALL{SMALL_CONTROLS, {}, Size{240, 120}};

// The product's panel size, with drop-downs where its edges are.
inline constexpr Control WIDE_CONTROLS[5] = {
    dropdown({0, 10, 90, 20}, "top_left", ControlId{0}),
    dropdown({1250, 10, 40, 20}, "top_right", ControlId{1}),
    dropdown({20, 128, 90, 20}, "bottom_left", ControlId{2}),
    dropdown({1200, 128, 90, 20}, "bottom_right", ControlId{3}),
    dropdown({600, 65, 90, 20}, "middle", ControlId{4}),
};
inline constexpr ParamIndex WIDE_PARAMS[5] = {DIVISION, DIVISION, DIVISION, SHAPE, DIVISION};
inline constexpr Layout PRODUCT_SIZED{WIDE_CONTROLS, {}, Size{1290, 150}};

// Control i bound to bound[i] of the test's parameters.
struct Panel : dropdown_fixture::Panel {
    Panel(const Layout& layout, std::span<const ParamIndex> bound) : dropdown_fixture::Panel(layout, PARAMS, bound) {}
};

// Measures text as the field and menu draw it: the shared lettering at size 11 and the given
// scale.
float label_width(std::string_view text, float scale) {
    const Lettering l = Lettering::shared();
    return l.text.borrow_mut()->width(*l.face, text, 11, scale);
}

// Zero for no labels, so an unlabelled menu's width falls back to 26 or to the field's width.
float widest(std::span<const std::string_view> labels, float scale) {
    float w = 0;
    for (const std::string_view l : labels) w = std::fmax(w, label_width(l, scale));
    return w;
}

// Compares each pixel of a with the pixel at the same place in b. b must be at least as large as
// a; callers pass canvases of equal size.
bool same(const raster::Pixmap& a, const raster::Pixmap& b) {
    for (std::uint32_t y = 0; y < a.height(); ++y) {
        for (std::uint32_t x = 0; x < a.width(); ++x) {
            if (a.rgba_at(x, y) != b.rgba_at(x, y)) return false;
        }
    }
    return true;
}

// Each expected picture is a field drawn without labels, with the chosen label drawn over it. The
// field's own label drawing must match exactly: text from x + 6, clipped 16 short of the right
// edge so the chevron stays clear.
TEST(DropDownField, ShowsTheLabelTheValueAndStepsPointAtCutBeforeTheChevron) {
    const Rect r{2, 3, 64, 20};
    struct Case {
        const char* what;
        std::span<const std::string_view> labels;
        WidgetState state;
        std::optional<std::string_view> label;
    };
    // The label index is the value clamped to 0..1, times steps − 1, rounded. So 0.5 of 3 gives 1
    // (Saw), 0.2 gives 0.4 and so 0, and 5 steps at 1.0 give 4, past the three labels, so no text.
    // With no steps the first label shows.
    const Case cases[] = {
        {"0.5 of three: the second", fixture::SHAPES, {.value = 0.5f, .steps = 3}, "Saw"},
        {"1.0 of three: the third", fixture::SHAPES, {.value = 1.0f, .steps = 3}, "Square"},
        {"0.2 rounds to the first", fixture::SHAPES, {.value = 0.2f, .steps = 3}, "Sine"},
        {"below 0 counts as 0", fixture::SHAPES, {.value = -3.0f, .steps = 3}, "Sine"},
        {"past 1 counts as 1", fixture::SHAPES, {.value = 7.0f, .steps = 3}, "Square"},
        {"no steps: the first", fixture::SHAPES, {.value = 1.0f, .steps = 0}, "Sine"},
        {"more steps than labels", fixture::SHAPES, {.value = 1.0f, .steps = 5}, std::nullopt},
        {"hovered", fixture::SHAPES, {.value = 0.5f, .steps = 3, .hovered = true}, "Saw"},
        {"a long label is cut", WIDE, {.value = 1.0f, .steps = 2}, WIDE[1]},
        {"no labels: box and chevron only", {}, {.value = 0.5f, .steps = 3}, std::nullopt},
    };
    const Lettering l = Lettering::shared();
    const LineMetrics m = l.face->line_metrics(11);
    for (const Case& c : cases) {
        // Both scales must match, since the label is drawn through the same transform.
        for (const float scale : {1.0f, 2.0f}) {
            raster::Pixmap got = canvas(70, 26, scale);
            DropDownField(c.labels).draw(got, r, Transform::from_scale(scale, scale), c.state);
            raster::Pixmap expected = canvas(70, 26, scale);
            DropDownField(std::span<const std::string_view>{})
                .draw(expected, r, Transform::from_scale(scale, scale), c.state);
            if (c.label) {
                const TextStyle style{*l.face, theme::active().text.colour(), 11};
                // The baseline is the box's vertical middle plus half of the face's ascent and
                // descent.
                l.text.borrow_mut()->draw_clipped(expected, *c.label, style, Transform::from_scale(scale, scale),
                                                  r.x + 6, r.y + r.h / 2 + (m.ascent + m.descent) / 2,
                                                  ClipRect{r.x, r.y, r.x + r.w - 16, r.y + r.h});
            }
            EXPECT_TRUE(same(got, expected)) << c.what << " x" << scale;
        }
    }
}

TEST(DropDownField, TheHoveredBoxIsTheHoverColourOverTheBackgroundKeepingItsAlpha) {
    // The default theme's hover box is an opaque dark grey.
    EXPECT_EQ(DropDownField::hover_box(Theme{}), (ThemeColour{40, 40, 43, 255}));
    Theme glass;
    glass.background = {100, 0, 200, 128};
    // Hover alpha 51 weights hover against background as 51 to 255 − 51 = 204, adding 127 before
    // dividing by 255 to round. Alpha stays the background's 128.
    glass.hover = {255, 255, 0, 51};
    // (100 × 204 + 255 × 51 + 127) / 255 = 131, (0 + 13005 + 127) / 255 = 51, (200 × 204 + 127) / 255 = 160.
    EXPECT_EQ(DropDownField::hover_box(glass), (ThemeColour{131, 51, 160, 128}));
}

TEST(DropDownField, ForAControlItTakesTheLabelsOfTheFirstParameterItsBindingLists) {
    static constexpr Control CONTROLS[2] = {dropdown({0, 0, 60, 20}, "shape", ControlId{0}),
                                            dropdown({0, 30, 60, 20}, "none", ControlId{1})};
    static constexpr Layout LAYOUT{CONTROLS, {}, Size{100, 60}};
    std::vector<std::unique_ptr<Binding>> bindings;
    bindings.push_back(std::make_unique<ParamDropDown>(SHAPE));
    bindings.push_back(std::make_unique<fixture::TestBinding>(std::vector<ParamIndex>{}));
    auto link = std::make_shared<fixture::LinkLog>();
    const EditorState state(LAYOUT, PARAMS, std::move(bindings), std::make_unique<fixture::FakeLink>(link));
    // Equal data pointers show the field uses the parameter's own label array.
    EXPECT_EQ(DropDownField::for_control(state, ControlId{0}).labels.data(), fixture::SHAPES);
    EXPECT_EQ(DropDownField::for_control(state, ControlId{0}).labels.size(), 3u);
    // A binding that lists no parameters yields no labels.
    EXPECT_TRUE(DropDownField::for_control(state, ControlId{1}).labels.empty());
}

// One expected menu: y, height and the selected row are given, while x and width come from the
// rule in expect_placements.
struct Placement {
    ControlId control;
    const char* what;
    Rect menu;  // x and w of 0 are worked out from the labels below
    std::optional<std::size_t> selected;
};

void expect_placements(const Layout& layout, std::span<const ParamIndex> params, std::span<const Placement> cases) {
    Panel panel(layout, params);
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        for (const Placement& c : cases) {
            const Rect field = layout.controls[control_number(c.control)].rect;
            const ParamSpec& spec = PARAMS[index_of(params[control_number(c.control)])];
            const List list = dropdown::menu(panel.state, c.control, params[control_number(c.control)], scale);
            const Rect r = list.rect();
            // Width is the widest label plus 26, at least the field's width and at most the panel
            // less 2 on each side. The small panel's long label gives 236.
            const float w = std::fmin(layout.size.w - 4, std::fmax(26 + widest(spec.value_labels(), scale), field.w));
            EXPECT_FLOAT_EQ(r.w, w) << c.what << " x" << scale;
            // x starts at the field's x and is pulled left to end 2 inside the right edge, but
            // never below 2. For the bottom-right control, min(170, 240 − 2 − 236) gives 2.
            EXPECT_FLOAT_EQ(r.x, std::fmax(2.0f, std::fmin(field.x, layout.size.w - 2 - w))) << c.what << " x" << scale;
            // y and height do not change with scale, so one case serves all three scales.
            EXPECT_FLOAT_EQ(r.y, c.menu.y) << c.what << " x" << scale;
            EXPECT_FLOAT_EQ(r.h, c.menu.h) << c.what << " x" << scale;
            EXPECT_EQ(list.selected, c.selected) << c.what;
            EXPECT_EQ(list.items.size(), spec.value_labels().size()) << c.what;
            // On the panel, 2 units inside every edge, and clear of its field.
            EXPECT_GE(r.x, 2) << c.what;
            EXPECT_GE(r.y, 2) << c.what;
            EXPECT_LE(r.x + r.w, layout.size.w - 2) << c.what;
            EXPECT_LE(r.y + r.h, layout.size.h - 2) << c.what;
            // The menu never covers its own field.
            EXPECT_TRUE(r.y >= field.y + field.h || r.y + r.h <= field.y) << c.what;
        }
    }
}

// Top left: the menu starts below at 22 + 2, with floor(88 / 18) = 4 rows, 78 high. Bottom left at
// y 98 has no row below, so the menu opens above and ends at 96 = 98 − 2. Middle: 40 units below
// and 40 above give two rows either way, and the tie opens below.
TEST(DropDownMenu, NearEachEdgeOfASmallPanelItOpensWhereItFitsAndStaysOnThePanel) {
    // 240 × 120. Rows below: floor((120 − 2 − (y + h + 2) − 6) / 18), at least 1.
    const Placement cases[] = {
        {ControlId{0}, "top left: below, the 4 rows that fit of 12", {0, 24, 0, 78}, 3},
        {ControlId{1}, "top right: below, all three, moved left to end 2 inside", {0, 24, 0, 60}, 1},
        {ControlId{2}, "bottom left: no room below, 4 rows above", {0, 18, 0, 78}, 3},
        {ControlId{3}, "bottom right: a label wider than the panel: 236 wide from 2, above", {0, 52, 0, 42}, 0},
        {ControlId{4}, "middle: as much room above as below, so below, 2 rows", {0, 72, 0, 42}, 3},
    };
    expect_placements(SMALL, SMALL_PARAMS, cases);
}

// Bottom left at 128 gets floor(118 / 18) = 6 rows, 114 high, from 12 to 126. The middle control,
// spanning 65 to 85, gets floor(55 / 18) = 3 rows below, from 87 to 147.
TEST(DropDownMenu, NearEachEdgeOfTheProductSizedPanelItOpensWhereItFitsAndStaysOnThePanel) {
    // 1290 × 150: a control 20 high at y 10 has 116 below, six rows; one ending 2 above the
    // bottom opens above with floor((y − 10) / 18) rows.
    const Placement cases[] = {
        {ControlId{0}, "top left: below, 6 of 12 rows", {0, 32, 0, 114}, 3},
        {ControlId{1}, "top right: below, moved left to end 2 inside", {0, 32, 0, 114}, 3},
        {ControlId{2}, "bottom left: above, 6 rows", {0, 12, 0, 114}, 3},
        {ControlId{3}, "bottom right: above, all three", {0, 66, 0, 60}, 1},
        {ControlId{4}, "middle: 61 below, 61 above: below, 3 rows", {0, 87, 0, 60}, 3},
    };
    expect_placements(PRODUCT_SIZED, WIDE_PARAMS, cases);
}

TEST(DropDownMenu, FourRowsBelowKeepItBelowEvenWithMoreRoomAbove) {
    static constexpr ParamIndex ONE[1] = {DIVISION};
    struct Case {
        float y;
        Rect menu;
    };
    // On a 300 × 200 panel a control 20 high at y 98 has 78 below (four rows) and 94 above; at
    // y 100 only three rows fit below and 96 is above: above, five rows, reaching y 2.
    const Case cases[] = {{98, {10, 120, 80, 78}}, {100, {10, 2, 80, 96}}};
    for (const Case& c : cases) {
        const Control controls[1] = {dropdown({10, c.y, 80, 20}, "d", ControlId{0})};
        const Layout layout{controls, {}, Size{300, 200}};
        Panel panel(layout, ONE);
        // In both cases the width stays the field's 80, because Division's widest label plus 26
        // does not exceed it.
        EXPECT_EQ(dropdown::menu(panel.state, ControlId{0}, DIVISION, 1).rect(), c.menu) << "y " << c.y;
    }
}

// The menu is asked for Tone, which has no labels, although the control is bound to Shape; the
// parameter passed to menu decides the rows.
TEST(DropDownMenu, AParameterWithoutLabelsGivesOneEmptyRowAsWideAsTheControl) {
    static constexpr Control CONTROLS[1] = {dropdown({10, 10, 20, 20}, "d", ControlId{0})};
    static constexpr Layout LAYOUT{CONTROLS, {}, Size{200, 100}};
    static constexpr ParamIndex ONE[1] = {SHAPE};
    Panel panel(LAYOUT, ONE);
    const List list = dropdown::menu(panel.state, ControlId{0}, TONE, 1);
    // 24 high: one empty row of 18 plus 6.
    EXPECT_EQ(list.rect(), (Rect{10, 32, 26, 24})) << "26 wide: the room of a row without text";
    EXPECT_TRUE(list.items.empty());
    EXPECT_EQ(list.selected, std::nullopt);
}

// The menu shows 6 of Division's 14 rows, 108 high, and scroll centres the selected row. Row 3's
// centre, 3 × 18 + 9 = 63, less 54 gives 9; the scroll is clamped to 0 at the top and 144 at the
// bottom.
TEST(DropDownMenu, TheCurrentChoiceIsSelectedAndCentred) {
    Panel panel(PRODUCT_SIZED, WIDE_PARAMS);
    struct Case {
        float value;
        std::optional<std::size_t> selected;
        float scroll;  // six rows shown of 14: at most 18 × 14 − 108 = 144
    };
    const Case cases[] = {{0, 0, 0}, {3, 3, 9}, {7, 7, 81}, {13, 13, 144}};
    for (const Case& c : cases) {
        // Division's value here is a step index, and it becomes the selected row.
        panel.state.edit([&](Edit& e) { e.set(DIVISION, c.value); });
        const List list = dropdown::menu(panel.state, ControlId{0}, DIVISION, 1);
        EXPECT_EQ(list.selected, c.selected) << c.value;
        EXPECT_FLOAT_EQ(list.scroll, c.scroll) << c.value;
    }
}

// The whole road: a click on the control asks its binding for the menu, the menu opens, a row
// is chosen, the value reaches the model, the engine and the binding's display.
TEST(DropDownMenu, AChosenRowReachesTheBindingAsOneGestureAndClosesTheMenu) {
    Panel panel(SMALL, SMALL_PARAMS);
    EditorState& state = panel.state;
    const ControlId middle{4};
    const Rect field = SMALL.controls[control_number(middle)].rect;

    GestureRecognizer gestures(400, 500, 3);
    ControlEvents events;
    const Point at{field.x + 10, field.y + 10};
    // A press and a release 50 apart on the middle control form a click. The controller turns it
    // into a menu request for that control and its parameter.
    gestures.handle(SMALL, {raw::Down{{}, at, Button::Left}, 10}, events);
    gestures.handle(SMALL, {raw::Up{{}, at, Button::Left}, 60}, events);
    for (const auto& [control, event] : events) state.controller().handle_control(state.model(), control, event);
    const std::vector<Request> asked = state.model().take_requests();
    ASSERT_EQ(asked.size(), 1u);
    const auto* menu_request = std::get_if<Request::Menu>(&asked[0].what);
    ASSERT_NE(menu_request, nullptr);
    EXPECT_EQ(menu_request->control, middle);
    EXPECT_EQ(menu_request->param, DIVISION);

    // Points in the opened list, from its top: its middle holds the current row, which is
    // selected and centred; near its top the row above.
    const float picks[] = {21, 6, 6, 21};
    std::size_t steps = 0;
    for (const float pick : picks) {
        // The menu is rebuilt on each pass, so it centres on the value the previous pick wrote.
        List list = dropdown::menu(state, menu_request->control, menu_request->param, 1);
        const Rect r = list.rect();
        const float x = r.x + 20, y = r.y + pick;
        const auto row = list.row_at(x, y);
        ASSERT_TRUE(row.has_value()) << pick;
        const float before = state.model().value(DIVISION);
        // Picking the current row still runs a gesture but changes nothing.
        const bool changed = float(*row) != before;
        panel.link->events.clear();
        EXPECT_EQ(shown(list.input(down(x, y), state)), "Handled");
        EXPECT_EQ(shown(list.input(up(x, y), state)), "Close");
        EXPECT_EQ(state.model().value(DIVISION), float(*row));
        steps += changed ? 1 : 0;
        // The undo history grows only when the value changed.
        EXPECT_EQ(state.model().history().done().size(), steps) << "row " << *row << " from " << before;
        // The engine sees begin and end around every pick, with a value between them only when it
        // changed.
        std::vector<EngineEvent> expected = {EngineEvent::gesture_begin(DIVISION)};
        if (changed) expected.push_back(EngineEvent::make_value(DIVISION, float(*row)));
        expected.push_back(EngineEvent::gesture_end(DIVISION));
        EXPECT_EQ(panel.link->events, expected) << "row " << *row << " from " << before;
        const WidgetState shows = state.controller().binding(middle).display(state.model());
        // Division has 14 steps, so the display value is row / 13.
        EXPECT_EQ(shows.steps, 14);
        EXPECT_EQ(std::lround(shows.value * 13), long(*row)) << "the field shows the chosen label";
    }
    EXPECT_EQ(steps, 2u) << "the current row twice, a new one twice";
}

// Each menu of the small panel open over it, one copy of the panel per menu.
TEST(DropDownMenu, PicturesOfTheSmallPanelWithEachMenuOpen) {
    Panel panel(SMALL, SMALL_PARAMS);
    const float gap = 10;
    const std::size_t n = std::size(SMALL_CONTROLS);
    for (const float scale : {1.0f, 2.0f}) {
        // The sheet holds one 240 × 120 copy per control, side by side, with 10 between and around
        // them.
        raster::Pixmap sheet = canvas(n * (SMALL.size.w + gap) + gap, SMALL.size.h + 2 * gap, scale);
        sheet.fill(raster::Colour::rgba8(16, 16, 18));
        for (std::size_t i = 0; i < n; ++i) {
            const float ox = gap + static_cast<float>(i) * (SMALL.size.w + gap), oy = gap;
            const Transform t = Transform::from_scale(scale, scale).pre_translate(ox, oy);
            List::fill(sheet, {0, 0, SMALL.size.w, SMALL.size.h}, {58, 60, 66, 255}, t);
            for (const Control& c : SMALL_CONTROLS) {
                const ParamSpec& spec = PARAMS[index_of(SMALL_PARAMS[control_number(c.id)])];
                WidgetState s = panel.state.controller().binding(c.id).display(panel.state.model());
                // Only the control whose menu is open in this copy is drawn pressed.
                s.pressed = c.id == control_id(i);
                DropDownField(spec.value_labels()).draw(sheet, c.rect, t, s);
            }
            // The menu is drawn last, over the fields.
            dropdown::menu(panel.state, control_id(i), SMALL_PARAMS[i], scale).draw(sheet, t);
        }
        // One file is written per scale, x1 and x2.
        panel_events::write_png(sheet, widget_test::str("dropdown_menus_x", scale, ".png"));
    }
}

}  // namespace
