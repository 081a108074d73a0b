// Damage rendering is exact: after any sequence of control changes, overlays, page switches and
// badges, the frame drawn rectangle by rectangle equals a full render of the same state byte for
// byte. Also pictures of the test panel for a person to look at (compositor_panel_x1.png,
// _x1.5.png, _x2.png under $SKEINFRAME_TEST_OUT, else /tmp).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "skeinframe_core_testing/compositor_test_panel.hpp"

namespace skeinframe {
namespace {

using namespace compositor_test;
using widget_test::str;

// Recipe for one overlay box, so the live and the reference compositor can each get a Box of their
// own with the same look.
struct BoxSpec {
    Rect rect;
    Colour colour;
    bool opaque;
    std::unique_ptr<Overlay> make() const { return std::make_unique<Box>(rect, colour, opaque); }
};

// What the panel shows, apart from the compositor: the input of a full reference render.
struct World {
    // One WidgetState per panel control, in the order of panel.controls.
    std::vector<WidgetState> states;
    // Overlay stack from the bottom; the random test keeps at most three.
    std::vector<BoxSpec> stack;
    std::optional<BoxSpec> top;
    std::optional<std::string> badge;
    // Page shown per tab group; the random test uses group 0 with 2 pages and group 1 with 3.
    std::vector<std::uint16_t> pages;
};

// Brings a compositor to the world's state and renders the whole frame at once.
Pixmap full_render(Compositor& c, const World& world, PatternFace& face) {
    // Pages, overlays, top and badge are set first, then damage_all makes the render draw the
    // whole frame, so the result does not depend on what was drawn before.
    for (std::uint16_t g = 0; g < world.pages.size(); ++g) c.show_page(g, world.pages[g]);
    std::vector<std::unique_ptr<Overlay>> stack;
    for (const BoxSpec& b : world.stack) stack.push_back(b.make());
    c.set_overlays(std::move(stack));
    c.set_top(world.top ? world.top->make() : nullptr);
    c.set_badge(world.badge);
    c.damage_all();
    Pixmap target = frame_for(c);
    (void)c.render(target, face, world.states);
    return target;
}

// Both compositors of a run are built from the same layout and the same skin cache.
Compositor at_scale(float scale, SkinCache& skins) {
    Compositor c = Compositor::with_widgets(test_panel().layout, test_panel().widgets(skins));
    c.set_scale(scale);
    return c;
}

// Small deterministic choices from one 32-bit generator (the same on every standard library).
struct Dice {
    std::mt19937 rng;
    // Takes raw mt19937 output modulo n instead of a distribution object, so the sequence depends
    // only on the generator; n must be above 0.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); }
    // A value in 0..1 in steps of 0.001, both ends included.
    float unit() { return float(below(1001)) / 1000.0f; }
    bool one_in(std::uint32_t n) { return below(n) == 0; }
    BoxSpec box() {
        // x on half and y on quarter units, so boxes also start between pixels; widths run 8 to 97
        // and heights 6 to 65.
        const Rect r{float(below(260)) + 0.5f * float(below(2)), float(below(130)) + 0.25f * float(below(4)),
                     8.0f + float(below(90)), 6.0f + float(below(60))};
        const bool opaque = one_in(2);
        // Opaque boxes get full alpha, the others 140 of 255, so translucent boxes are mixed in.
        return {r, Colour::rgba8(std::uint8_t(below(256)), std::uint8_t(below(256)), 90, opaque ? 255 : 140), opaque};
    }
};

TEST(CompositorExact, DamageRenderingEqualsAFullRenderAfterEveryStep) {
    const TestPanel& panel = test_panel();
    for (float scale : {1.0f, 1.5f, 2.0f}) {
        PatternFace face(panel.layout.size);
        SkinCache skins;
        // A fixed seed, so a failing step number reproduces.
        Dice dice{std::mt19937(20240516u)};
        // Every control starts at the default state, with no overlays, top or badge, and both tab
        // groups on page 0.
        World world{std::vector<WidgetState>(panel.controls.size()), {}, {}, {}, {0, 0}};
        *panel.reading.borrow_mut() = MeterReading{};
        // The meter reading and scope samples live in the shared panel, so each scale starts them
        // empty.
        panel.samples.borrow_mut()->clear();

        Compositor live = at_scale(scale, skins);
        // reference only ever gets full renders, live only the damage calls.
        Compositor reference = at_scale(scale, skins);
        // The first live render draws the whole frame, the base that later partial renders patch.
        Pixmap frame = frame_for(live);
        (void)live.render(frame, face, world.states);

        std::size_t renders = 0, partial = 0;
        for (int step = 0; step < 400; ++step) {
            std::string what;
            // below(10): 0 to 3 change a control (four in ten), 4 pushes, 5 pops, 6 sets the top,
            // 7 switches a page, 8 sets the badge, and 9 replaces the whole overlay list.
            switch (dice.below(10)) {
                case 0:
                case 1:
                case 2:
                case 3: {  // a control changes
                    const std::size_t i = dice.below(std::uint32_t(panel.controls.size()));
                    const ControlId id = control_id(i);
                    WidgetState& s = world.states[i];
                    s.value = dice.unit();
                    // One in three controls draws its arc from the centre.
                    s.origin = dice.one_in(3) ? 0.5f : 0.0f;
                    // 1 to 4 steps.
                    s.steps = std::uint16_t(dice.below(4) + 1);
                    s.hovered = dice.one_in(3);
                    s.pressed = dice.one_in(4);
                    s.dimmed = dice.one_in(4);
                    // Meter and scope draw from the shared reading and samples, so those change as
                    // well when such a control is picked.
                    if (panel.controls[i].kind.tag == ControlKind::Meter) {
                        *panel.reading.borrow_mut() = {dice.below(3),
                                                       {-48 + 54 * dice.unit(), -48 + 54 * dice.unit()},
                                                       {-48 + 54 * dice.unit(), -48 + 54 * dice.unit()}};
                    } else if (panel.controls[i].kind.tag == ControlKind::Scope) {
                        auto samples = panel.samples.borrow_mut();
                        // Up to 79 samples in -1.2..1.2, so some lie beyond ±1.
                        samples->resize(dice.below(80));
                        for (float& v : *samples) v = 2.4f * dice.unit() - 1.2f;
                    }
                    // Only live hears of the change; reference is rebuilt from world at each full
                    // render.
                    live.damage_control(id);
                    what = str("control ", id);
                    break;
                }
                case 4:
                    // A push onto a stack of three changes nothing, in world and in live alike.
                    if (world.stack.size() < 3) {
                        world.stack.push_back(dice.box());
                        live.push_overlay(world.stack.back().make());
                    }
                    what = "push";
                    break;
                case 5:
                    if (!world.stack.empty()) world.stack.pop_back();
                    // pop_overlay is called on an empty stack too, and the frames must still match
                    // afterwards.
                    live.pop_overlay();
                    what = "pop";
                    break;
                case 6:
                    // One time in three the top overlay is removed.
                    world.top = dice.one_in(3) ? std::nullopt : std::optional(dice.box());
                    live.set_top(world.top ? world.top->make() : nullptr);
                    what = "top";
                    break;
                case 7: {  // a page switch, with the tabs of group 0 marked as the editor view does
                    const std::uint16_t g = std::uint16_t(dice.below(2));
                    // Group 0 has pages 0 and 1, group 1 pages 0 to 2.
                    const std::uint16_t page = std::uint16_t(dice.below(g == 0 ? 2 : 3));
                    world.pages[g] = page;
                    live.show_page(g, page);
                    if (g == 0) {
                        // Controls 7 and 8 are group 0's tabs; the one whose number equals the
                        // page is selected, and both are damaged since either may change.
                        for (std::size_t tab : {7u, 8u}) {
                            world.states[tab].selected = panel.controls[tab].kind.number == page;
                            live.damage_control(control_id(tab));
                        }
                    }
                    what = str("page ", g, " ", page);
                    break;
                }
                case 8: {
                    const char* badges[] = {"0.3.1", "beta 2", "x"};
                    // One time in four there is no badge, otherwise one of three texts.
                    world.badge = dice.one_in(4) ? std::nullopt : std::optional<std::string>(badges[dice.below(3)]);
                    live.set_badge(world.badge);
                    what = "badge";
                    break;
                }
                default: {
                    std::vector<std::unique_ptr<Overlay>> list;
                    world.stack.clear();
                    // The new list holds 0 to 2 boxes.
                    for (std::uint32_t n = dice.below(3); n > 0; --n) {
                        world.stack.push_back(dice.box());
                        list.push_back(world.stack.back().make());
                    }
                    live.set_overlays(std::move(list));
                    what = "overlays";
                }
            }
            if (dice.one_in(2)) continue;  // let damage pile up now and then

            // drawn lists the rectangles this render painted.
            const auto drawn = live.render(frame, face, world.states);
            ++renders;
            // A render counts as partial unless it drew exactly one rectangle covering the whole
            // frame.
            if (drawn.size() != 1 || drawn[0] != IRect{0, 0, live.frame_size().w, live.frame_size().h}) ++partial;
            // The reference is brought to world's state and drawn whole each time, then compared
            // byte for byte with the live frame.
            const std::string diff = first_difference(frame, full_render(reference, world, face));
            ASSERT_EQ(diff, "") << "step " << step << " (" << what << ") at scale " << scale;
        }
        // About half of the 400 steps render; above 150 shows enough of them were compared.
        EXPECT_GT(renders, 150u);
        EXPECT_GT(partial, renders * 3 / 4) << "most renders drew only part of the frame";
    }
}

TEST(CompositorExact, PicturesOfTheTestPanel) {
    const TestPanel& panel = test_panel();
    // A badge and pages 1 and 2, so non-default pages show in the pictures.
    World world{std::vector<WidgetState>(panel.controls.size()), {}, {}, std::string("0.3.1"), {1, 2}};
    world.states[0] = {.value = 0.7f};
    world.states[1] = {.value = 0.4f, .hovered = true};
    world.states[2] = {.value = 0.5f, .steps = 3};
    world.states[3] = {.value = 1, .steps = 2, .dimmed = true};
    world.states[4] = {.value = 1};
    world.states[8] = {.value = 1, .selected = true};
    world.states[10] = {.value = 0.8f, .dimmed = true};
    world.states[11] = {.value = 1};
    world.states[12] = {.value = 0.3f};
    world.stack.push_back({{116, 42, 80, 32}, Colour::rgba8(30, 30, 34, 235), false});  // clear of the meter
    // An opaque top overlay.
    world.top = BoxSpec{{236, 88, 50, 40}, Colour::rgba8(20, 20, 24), true};
    *panel.reading.borrow_mut() = {2, {-14, -30}, {-5, -22}};
    {
        auto samples = panel.samples.borrow_mut();
        samples->resize(120);
        // A sine under a slower cosine, 120 samples, inside ±0.8.
        for (std::size_t i = 0; i < samples->size(); ++i)
            (*samples)[i] = 0.8f * std::sin(float(i) * 0.16f) * std::cos(float(i) * 0.03f);
    }
    for (float scale : {1.0f, 1.5f, 2.0f}) {
        SkinCache skins;
        PatternFace face(panel.layout.size);
        Compositor c = at_scale(scale, skins);
        // One file per scale, named from the scale.
        write_png(full_render(c, world, face), str("compositor_panel_x", scale, ".png"));
    }
    *panel.reading.borrow_mut() = MeterReading{};
    // Clears the shared reading and samples so other tests find the panel empty.
    panel.samples.borrow_mut()->clear();
}

}  // namespace
}  // namespace skeinframe
