// Tallowin's tooltips: the text of every control at its default and after an edit, and tooltips
// near each edge of the panel drawn over it through the compositor, for a person to look at
// (tallowin_tooltips_x*.png with all of them at scales 1, 1.5 and 2, and tallowin_tooltip_*_x2.png
// cut around each one).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "skeinframe/lettering.hpp"
#include "skeinframe/theme.hpp"
#include "skeinframe/tip.hpp"
#include "tallowin_testing/panel_compositor.hpp"
#include "tallowin_testing/panel_pictures.hpp"

namespace {

using namespace skeinframe;
using tallowin::panel_test::named;
using tallowin::panel_test::Panel;
using tallowin::panel_test::write_png;
namespace param = tallowin::param;
namespace ctl = tallowin::faceplate::control;
using tallowin::faceplate::CONTROLS;
using tallowin::faceplate::LAYOUT;

TEST(TallowinTooltips, EveryControlNamesItsParameterAndValueAtTheDefaultsAndAfterAnEdit) {
    struct Case {
        ControlId control;
        std::optional<std::string> at_default;
        ParamIndex param;
        float edited;  // in the parameter's unit
        std::optional<std::string> after_edit;
    };
    const Case cases[] = {
        {ctl::GAIN, "Gain  0.0 dB", param::GAIN, 12.5f, "Gain  12.5 dB"},
        {ctl::DECAY, "Decay  115 ms", param::DECAY, 2500.0f, "Decay  2500 ms"},
        {ctl::GAMMA, "Gamma  1.00", param::GAMMA, tallowin::gamma_to_knob(2.0f), "Gamma  2.00"},
        {ctl::BIT_DEPTH, "Bit Depth  4.0 bits", param::BIT_DEPTH, 6.5f, "Bit Depth  6.5 bits"},
        {ctl::SMOOTHING, "Smoothing  0 %", param::SMOOTHING, 37.0f, "Smoothing  37 %"},
        {ctl::MIX, "Mix  100 %", param::MIX, 40.0f, "Mix  40 %"},
        {ctl::AUTO_GAIN, "Auto Gain  Off", param::AUTO_GAIN, 1.0f, "Auto Gain  On"},
        {ctl::DETECT, "Detect  Range", param::DETECT, 0.0f, "Detect  Peak"},
        {ctl::CRUSH_MODE, "Crush Mode  Asymmetric", param::CRUSH_MODE, 1.0f, "Crush Mode  Symmetric"},
        {ctl::STEREO, "Stereo  Linked", param::STEREO, 0.0f, "Stereo  Mono"},
        {ctl::DISPLAY, std::nullopt, param::MIX, 40.0f, std::nullopt},
    };
    static_assert(std::size(cases) == ctl::COUNT);
    for (const Case& c : cases) {
        Panel panel(1);
        EXPECT_EQ(panel.state.describe(c.control), c.at_default) << CONTROLS[control_number(c.control)].key;
        panel.state.edit([&](Edit& e) { e.set(c.param, c.edited); });
        EXPECT_EQ(panel.state.describe(c.control), c.after_edit) << CONTROLS[control_number(c.control)].key;
    }
}

// A tooltip near each edge of the panel. The product's controls sit well inside its sides, so
// the left and right cases anchor real tooltip texts at the panel's sides.
struct EdgeCase {
    const char* name;
    Rect anchor;
    ControlId texts_of;
};
const EdgeCase EDGES[] = {
    {"bottom", CONTROLS[control_number(ctl::BIT_DEPTH)].rect, ctl::BIT_DEPTH},  // no room below: above the knob
    {"below", CONTROLS[control_number(ctl::STEREO)].rect, ctl::STEREO},         // room below the lever
    {"left", {0, 60, 24, 64}, ctl::SMOOTHING},
    {"right", {1270, 60, 20, 64}, ctl::CRUSH_MODE},
    {"top", {560, 6, 24, 138}, ctl::DECAY},  // no room below, hardly any above
};

TEST(TallowinTooltips, NearEachEdgeTheyStayTwoUnitsInsideThePanel) {
    const float h =
        Lettering::shared().face->line_metrics(11).ascent - Lettering::shared().face->line_metrics(11).descent + 6;
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        Panel panel(scale);
        raster::Pixmap frame = panel.frame();
        for (const EdgeCase& c : EDGES) {
            auto tip = std::make_unique<Tip>(*panel.state.describe(c.texts_of), c.anchor, LAYOUT.size, scale,
                                             Lettering::shared());
            const Rect r = tip->rect();
            EXPECT_GE(r.x, 2.0f) << c.name;
            EXPECT_GE(r.y, 2.0f) << c.name;
            EXPECT_LE(r.x + r.w, LAYOUT.size.w - 2.0f) << c.name;
            EXPECT_LE(r.y + r.h, LAYOUT.size.h - 2.0f) << c.name;
            panel.compositor.push_overlay(std::move(tip));
        }
        theme::with(panel.state.theme(), [&] { (void)panel.render(frame); });
        write_png(frame, named("tallowin_tooltips", scale));

        if (scale != 2.0f) continue;
        for (std::size_t i = 0; i < std::size(EDGES); ++i) {
            const Tip tip(*panel.state.describe(EDGES[i].texts_of), EDGES[i].anchor, LAYOUT.size, scale,
                          Lettering::shared());
            // The tooltip and its control with some panel around them, cut to the frame.
            const Rect a = EDGES[i].anchor, t = tip.rect();
            const float x0 = std::fmax(std::fmin(a.x, t.x) - 20, 0.0f),
                        x1 = std::fmin(std::fmax(a.x + a.w, t.x + t.w) + 20, 1290.0f);
            const IRect cut = Rect{x0, 0, x1 - x0, 150}.to_physical(scale);
            raster::Pixmap crop = std::move(*raster::Pixmap::make(cut.w, cut.h));
            crop.copy_from(frame, cut.x, cut.y, cut.w, cut.h, 0, 0);
            write_png(crop, std::string("tallowin_tooltip_") + EDGES[i].name + "_x2.png", 2000);
        }
    }
    // The bottom case: above the knob, ending 4 units before it.
    const Tip above("Bit Depth  4.0 bits", CONTROLS[control_number(ctl::BIT_DEPTH)].rect, LAYOUT.size, 1,
                    Lettering::shared());
    EXPECT_FLOAT_EQ(above.rect().y + above.rect().h, 56.0f);
    EXPECT_FLOAT_EQ(above.rect().h, h);
}

}  // namespace
