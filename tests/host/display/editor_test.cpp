// Tallowin's editor in a host's window, through `clap_entry` only: it opens as a child of the host's
// window at the negotiated size, shows what the product's own editor view draws, follows the
// host's size and values, and turns a knob drag sent through XTest into gestures the host hears.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "editor_host.hpp"
#include "skeinframe_host_native/zoom.hpp"
#include "tallowin/faceplate.hpp"
#include "tallowin/params.hpp"

namespace host {
namespace {

using skeinframe::zoom::ZOOM_STEPS;
namespace param = tallowin::param;

// The id the host sends and hears Gain under in events and value lookups. The reference sets the
// same knob through param::GAIN, its editor-side index, instead.
constexpr clap_id GAIN = 1;

// The Gain knob's centre on the panel at zoom 1.
constexpr std::int16_t KNOB_X = 218 + 32, KNOB_Y = 60 + 32;

// Rounds a logical length to pixels at a zoom, with halves rounded away from zero by lround:
// at(1290, 1.25) = lround(1612.5) = 1613 and at(150, 1.25) = lround(187.5) = 188.
std::uint32_t at(float logical, float zoom) { return static_cast<std::uint32_t>(std::lround(logical * zoom)); }

// The loop reopens the editor after each destroy, so create must work again on the same instance.
// While a window is open there is exactly one 16 ms timer, and destroy must remove both the child
// window and that timer.
TEST_F(EditorHost, OpensAsAChildOfTheHostsWindowAtEachZoomStep) {
    // Before any set_size or set_scale, the reported size is the base panel size.
    EXPECT_EQ(size(), (GuiSize{1290, 150})) << "zoom 1, host scale 1";
    for (const float zoom : ZOOM_STEPS) {
        ASSERT_TRUE(gui().set_size(instance().raw, at(1290, zoom), at(150, zoom)));
        const GuiSize s = size();
        EXPECT_EQ(s, (GuiSize{at(1290, zoom), at(150, zoom)})) << zoom;
        ASSERT_TRUE(open_editor()) << zoom;
        ASSERT_NE(editor_window(), 0u);
        EXPECT_EQ(extent(editor_window()), (Extent{s.width, s.height})) << zoom;
        ASSERT_EQ(host.timers.size(), 1u);
        EXPECT_EQ(host.timers.front().period_ms, 16u);
        gui().destroy(instance().raw);
        // The sync lets the server act on the destroy before the parent's children are counted.
        display->sync();
        EXPECT_EQ(display->children(parent).size(), 0u) << zoom;
        EXPECT_TRUE(host.timers.empty());
    }
}

// A failing set_parent while an editor is already open must still leave no window and no timer. So
// the first window is taken down before the new parent is tried, not only when that parent works.
TEST_F(EditorHost, ASecondParentThatCannotBeUsedLeavesNeitherWindowNorTimer) {
    ASSERT_TRUE(open_editor());
    ASSERT_EQ(host.timers.size(), 1u);
    clap_window unusable{};
    unusable.api = CLAP_WINDOW_API_X11;
    unusable.x11 = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(gui().set_parent(instance().raw, &unusable));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "labs.ostrel.tallowin: could not open the editor: Invalid parent window handle: Xlib(0)\n");
    EXPECT_TRUE(host.logged("could not open the editor window"));
    display->sync();
    EXPECT_TRUE(display->children(parent).empty()) << "the first window went before the second open";
    EXPECT_TRUE(host.timers.empty());
}

// adjust_size snaps a proposal to a zoom step of the base 1290x150. 2000x230 is nearest 1.5,
// giving 1935x225. 1500/1290 ≈ 1.16 is nearer 1.25, giving 1613x188. 10x10 is raised to 0.75,
// giving at(1290, 0.75) = 968 and at(150, 0.75) = 113.
TEST_F(EditorHost, NegotiatesSizesInZoomSteps) {
    const clap_plugin* p = instance().raw;
    struct Case {
        GuiSize proposed, adjusted;
    };
    const Case cases[] = {
        {{1290, 150}, {1290, 150}},
        {{2000, 230}, {1935, 225}},
        {{1500, 175}, {1613, 188}},  // nearer to 1.25 than to 1.0
        {{10, 10}, {968, 113}},
    };
    for (const Case& c : cases) {
        GuiSize s = c.proposed;
        ASSERT_TRUE(gui().adjust_size(p, &s.width, &s.height));
        EXPECT_EQ(s, c.adjusted) << c.proposed.width;
        EXPECT_EQ(size(), (GuiSize{1290, 150})) << "adjust_size only reports";
    }
    clap_gui_resize_hints hints{};
    ASSERT_TRUE(gui().get_resize_hints(p, &hints));
    // Packs both hint terms into one number: 1290 * 1000 + 150 = 1290150. This shows the ratio is
    // the base size unreduced.
    EXPECT_EQ(hints.aspect_ratio_width * 1000 + hints.aspect_ratio_height, 1290150u);
    EXPECT_TRUE(hints.preserve_aspect_ratio && gui().can_resize(p));

    // Host scale 2 at zoom 1 doubles the size. 3000/2580 ≈ 1.16 then snaps to zoom 1.25, and 1290
    // * 2 * 1.25 = 3225, 150 * 2 * 1.25 = 375.
    ASSERT_TRUE(gui().set_scale(p, 2.0));
    EXPECT_EQ(size(), (GuiSize{2580, 300}));
    ASSERT_TRUE(gui().set_size(p, 3000, 360));
    EXPECT_EQ(size(), (GuiSize{3225, 375}));
    // show and hide succeed even when no window was ever opened.
    EXPECT_TRUE(gui().show(p) && gui().hide(p)) << "without a window too";
}

// The editor draws on ticks, so the test ticks until the window equals the reference render. The
// size check first makes sure the comparison is over the whole window, and the PNG is kept for a
// person to look at.
TEST_F(EditorHost, TheWindowShowsThePanelAsTheEditorViewDrawsIt) {
    Reference reference;
    for (const float zoom : {1.0f, 1.25f}) {
        ASSERT_TRUE(gui().set_size(instance().raw, at(1290, zoom), at(150, zoom)));
        ASSERT_TRUE(open_editor());
        const GuiSize s = size();
        const std::vector<std::uint32_t> expected = reference.render(zoom);
        ASSERT_EQ(expected.size(), std::size_t{s.width} * s.height);
        EXPECT_TRUE(tick_until([&] { return shown(s.width, s.height) == expected; })) << zoom;
        write_shown(tallowin::panel_test::named("host_editor_window", zoom), s.width, s.height);
        gui().destroy(instance().raw);
    }
}

// The open window's extent follows set_size only as ticks run. After shrinking to 0.75 zoom, the
// contents must equal the reference rendered at 0.75.
TEST_F(EditorHost, TheWindowFollowsSetSize) {
    ASSERT_TRUE(open_editor());
    ASSERT_TRUE(gui().set_size(instance().raw, 1935, 225));
    EXPECT_TRUE(tick_until([&] { return extent(editor_window()) == Extent{1935, 225}; }));
    ASSERT_TRUE(gui().set_size(instance().raw, 968, 113));
    EXPECT_TRUE(tick_until([&] { return extent(editor_window()) == Extent{968, 113}; }));
    Reference reference;
    const std::vector<std::uint32_t> expected = reference.render(0.75f);
    EXPECT_TRUE(tick_until([&] { return shown(968, 113) == expected; }));
}

TEST_F(EditorHost, AHostValueChangeRedrawsTheKnob) {
    ASSERT_TRUE(open_editor());
    Reference reference;
    // The test waits for the first full frame, so that the later match shows the change and not
    // the first draw.
    ASSERT_TRUE(tick_until([&] { return shown(1290, 150) == reference.render(1.0f); }));
    InputList in;
    in.value(0, GAIN, 12.0);
    OutputList out;
    // The host's value reaches the instance through a flush with one input event. The reference
    // gets the same value through handle_host.
    instance().flush(in, out);
    reference.set(param::GAIN, 12.0f);
    const std::vector<std::uint32_t> expected = reference.render(1.0f);
    EXPECT_TRUE(tick_until([&] { return shown(1290, 150) == expected; }));
    write_shown("host_editor_gain_12dB.png", 1290, 150);
}

// A gesture on Gain as the host heard it: begin, at least one value, end, nothing else of Gain;
// the last value.
double checked_gesture(const std::vector<OutputList::Event>& heard) {
    // Returns -1 when fewer than three Gain events were heard. That value also fails the callers'
    // EXPECT_GT(last, 0). Otherwise it returns the value just before the end event, the gesture's
    // last value.
    std::vector<OutputList::Event> gain;
    std::copy_if(heard.begin(), heard.end(), std::back_inserter(gain),
                 [](const OutputList::Event& e) { return e.id == GAIN; });
    EXPECT_GE(gain.size(), 3u);
    if (gain.size() < 3) return -1;
    EXPECT_EQ(gain.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(gain.back().type, CLAP_EVENT_PARAM_GESTURE_END);
    for (std::size_t i = 1; i + 1 < gain.size(); ++i) EXPECT_EQ(gain[i].type, CLAP_EVENT_PARAM_VALUE) << i;
    return gain[gain.size() - 2].value;
}

class KnobDrag : public EditorHost {
protected:
    // Presses on the Gain knob, drags it up `dy` window pixels and lets go, ticking between the
    // steps (and running `also` with every tick).
    void drag(int dy, const std::function<void()>& also = {}) {
        // The pointer rises in six equal steps of dy * step / 6 in integer pixels: with dy = 30 it
        // goes 92, 87, 82 and so on to 62. Ticks between steps let the editor take each event
        // before the next.
        display->move_pointer(KNOB_X, KNOB_Y);
        tick_for(40, also);
        display->button(1, true);
        tick_for(40, also);
        for (int step = 1; step <= 6; ++step) {
            display->move_pointer(KNOB_X, static_cast<std::int16_t>(KNOB_Y - dy * step / 6));
            tick_for(20, also);
        }
        display->button(1, false);
        tick_for(40, also);
        // Moving away afterwards leaves nothing hovered for later comparisons.
        display->move_pointer(1900, 1000);
        tick_for(40, also);
    }
};

// The instance is never activated here, so the editor's gesture waits for the host's flush. The
// host's value afterwards must equal the gesture's last value.
TEST_F(KnobDrag, ReachesTheHostThroughTheFlushWhileNotProcessing) {
    ASSERT_TRUE(open_editor());
    ASSERT_TRUE(tick_until([&] { return !shown(1290, 150).empty(); }));
    // The counter is reset so that only requests made during the drag count.
    host.flush_requests = 0;
    drag(30);
    EXPECT_GT(host.flush_requests, 0) << "the timer asked for the flush";
    OutputList out;
    InputList none;
    instance().flush(none, out);
    const double last = checked_gesture(out.events);
    EXPECT_GT(last, 0.0);
    ASSERT_TRUE(instance().value(GAIN));
    EXPECT_EQ(*instance().value(GAIN), last);
}

// The instance is activated and a block is processed with every tick. Each block's out list is
// fresh, so its events are appended to heard to keep the whole gesture.
TEST_F(KnobDrag, ReachesTheHostThroughProcessWhileProcessing) {
    ASSERT_TRUE(instance().activate(48000, 256));
    ASSERT_TRUE(open_editor());
    OutputList heard;
    StereoBlock block(256, true);
    const auto process = [&] {
        InputList none;
        OutputList out;
        instance().process(block, none, out);
        for (const auto& e : out.events) heard.events.push_back(e);
    };
    ASSERT_TRUE(tick_until([&] { return !shown(1290, 150).empty(); }, process));
    host.flush_requests = 0;
    drag(30, process);
    EXPECT_EQ(host.flush_requests, 0) << "process drains the link while processing";
    const double last = checked_gesture(heard.events);
    EXPECT_GT(last, 0.0);
    ASSERT_TRUE(instance().value(GAIN));
    EXPECT_EQ(*instance().value(GAIN), last);
}

// Without timers the editor asks for main-thread callbacks. The loop answers each outstanding
// request once, as a host would. The 60 ms wait after destroy shows that requests stop once the
// window is gone.
TEST_F(EditorHost, AHostWithoutTimersGetsMainThreadCallbacksThatTickTheEditor) {
    host.offer_timer = false;
    ASSERT_TRUE(open_editor());
    EXPECT_TRUE(host.timers.empty());
    Reference reference;
    const std::vector<std::uint32_t> expected = reference.render(1.0f);
    int answered = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The host answers each request with a call on its main thread.
    while (shown(1290, 150) != expected && std::chrono::steady_clock::now() < end) {
        if (host.callback_requests > answered) {
            ++answered;
            instance().raw->on_main_thread(instance().raw);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(shown(1290, 150), expected);
    EXPECT_GT(answered, 0);
    gui().destroy(instance().raw);
    const int requests = host.callback_requests;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(host.callback_requests, requests) << "the thread stopped with the window";
}

// The states are saved at zooms 1.5 and 2. Loading one asks the host to resize, and the size
// changes only when the host accepts. When it does, the open window follows on ticks.
TEST_F(EditorHost, AStateLoadedWithAnotherZoomResizesTheWindowOnlyWhenTheHostAgrees) {
    const clap_plugin* p = instance().raw;
    ASSERT_TRUE(gui().set_size(p, 1935, 225));
    const auto at_one_and_a_half = instance().save();
    ASSERT_TRUE(gui().set_size(p, 2580, 300));
    const auto at_two = instance().save();
    ASSERT_TRUE(at_one_and_a_half && at_two);
    ASSERT_TRUE(gui().set_size(p, 1290, 150));
    ASSERT_TRUE(open_editor());

    host.accept_resize = false;
    ASSERT_TRUE(instance().load(*at_two));
    EXPECT_EQ(host.resize_requests, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{2580, 300}}));
    EXPECT_EQ(size(), (GuiSize{1290, 150})) << "refused: the zoom stays";

    host.accept_resize = true;
    ASSERT_TRUE(instance().load(*at_one_and_a_half));
    EXPECT_EQ(host.resize_requests.back(), (std::pair<std::uint32_t, std::uint32_t>{1935, 225}));
    EXPECT_EQ(size(), (GuiSize{1935, 225}));
    EXPECT_TRUE(tick_until([&] { return extent(editor_window()) == Extent{1935, 225}; }));
}

}  // namespace
}  // namespace host
