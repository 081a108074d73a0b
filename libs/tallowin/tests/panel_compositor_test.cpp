// Tallowin's front panel drawn by the compositor: pictures at scales 1, 1.5 and 2 for a person to
// look at (tallowin_panel_x*.png with every control at its default, tallowin_panel_auto_x*.png
// with the automatic gain on and other settings changed, under $SKEINFRAME_TEST_OUT, else /tmp);
// redraws of changed controls equal full renders; a steady redraw of one knob allocates nothing.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "skeinframe_base/testing/allocations.hpp"
#include "tallowin_testing/panel_compositor.hpp"
#include "tallowin_testing/panel_pictures.hpp"

namespace {

using namespace skeinframe;
using tallowin::panel_test::named;
using tallowin::panel_test::Panel;
using tallowin::panel_test::same_pixels;
using tallowin::panel_test::write_png;
namespace param = tallowin::param;
namespace ctl = tallowin::faceplate::control;

// Includes 1.5 so that sizes and redraw rectangles get checked on a scale that does not divide
// evenly.
constexpr float SCALES[] = {1.0f, 1.5f, 2.0f};

TEST(TallowinPanelCompositor, ThePanelAtEachScale) {
    for (float s : SCALES) {
        Panel panel(s);
        raster::Pixmap frame = panel.frame();
        // The frame is the 1290 × 150 panel times the scale, rounded; at 1.5 that is 1935 × 225.
        EXPECT_EQ(frame.width(), std::uint32_t(std::lround(1290 * s)));
        EXPECT_EQ(frame.height(), std::uint32_t(std::lround(150 * s)));
        // The first render of a fresh panel returns a single rectangle covering the whole frame.
        EXPECT_EQ(panel.render(frame), (std::vector<IRect>{{0, 0, frame.width(), frame.height()}}));
        write_png(frame, named("tallowin_panel", s));

        panel.set(param::AUTO_GAIN, 1);
        panel.set(param::BIT_DEPTH, 0.15f);
        panel.set(param::GAMMA, 0.7f);
        panel.set(param::SMOOTHING, 0.3f);
        panel.set(param::STEREO, 0.5f);
        // The five settings above must show up as new widget states before the render draws them.
        ASSERT_TRUE(panel.take_states());
        EXPECT_TRUE(panel.states[control_number(ctl::GAIN)].dimmed) << "the automatic gain dims Gain";
        EXPECT_FALSE(panel.states[control_number(ctl::DECAY)].dimmed);
        const auto drawn = panel.render(frame);
        EXPECT_FALSE(drawn.empty());
        for (const IRect& r : drawn)
            EXPECT_LT(std::uint64_t{r.w} * r.h, std::uint64_t{frame.width()} * frame.height() / 8) << r;
        write_png(frame, named("tallowin_panel_auto", s));
    }
}

TEST(TallowinPanelCompositor, RedrawnControlsEqualAFullRender) {
    const skeinframe::ParamIndex moved[] = {param::GAIN,      param::AUTO_GAIN,  param::GAMMA, param::BIT_DEPTH,
                                            param::SMOOTHING, param::CRUSH_MODE, param::MIX,   param::STEREO,
                                            param::DECAY,     param::DETECT};
    for (float s : {1.5f, 2.0f}) {
        Panel live(s), reference(s);
        raster::Pixmap frame = live.frame(), full = reference.frame();
        (void)live.render(frame);
        // A fixed seed makes a failing step repeat the same way on every run.
        std::mt19937 rng(7);
        for (int step = 0; step < 60; ++step) {
            const skeinframe::ParamIndex p = moved[rng() % std::size(moved)];
            // rng() % 1001 gives 0 to 1000, so positions run from 0 to 1 in steps of 0.001.
            const float position = float(rng() % 1001) / 1000.0f;
            live.set(p, position);
            reference.set(p, position);
            // About one step in three skips the redraw, so the next redraw handles several changes
            // at once.
            if (rng() % 3 == 0) continue;  // changes pile up now and then
            (void)live.take_states();
            (void)live.render(frame);
            (void)reference.take_states();
            // The reference marks everything damaged for a full render, while the live panel
            // redraws only what changed.
            reference.compositor.damage_all();
            (void)reference.render(full);
            ASSERT_TRUE(same_pixels(frame, full)) << "step " << step << " at scale " << s;
        }
    }
}

TEST(TallowinPanelCompositor, ASteadyRedrawOfOneKnobAllocatesNothing) {
    Panel panel(2);
    raster::Pixmap frame = panel.frame();
    (void)panel.render(frame);
    // Flipping between 0.3 and 0.7 makes every redraw a real change, and only Bit Depth is
    // damaged, so each render returns exactly one rectangle.
    auto redraw = [&](int k) {
        panel.states[control_number(ctl::BIT_DEPTH)].value = k % 2 ? 0.3f : 0.7f;
        panel.compositor.damage_control(ctl::BIT_DEPTH);
        return panel.compositor.render(frame, *panel.face, panel.states).size();
    };
    // These first redraws are not counted, so buffers that grow on first use are done growing
    // before the count starts.
    for (int k = 0; k < 4; ++k) redraw(k);  // the scratch buffers reach their size
    const long before = skeinframe::testing::allocations();
    std::size_t drawn = 0;
    for (int k = 0; k < 50; ++k) drawn += redraw(k);
    EXPECT_EQ(skeinframe::testing::allocations() - before, 0);
    EXPECT_EQ(drawn, 50u);
}

}  // namespace
