// The shell's GUI and timer extensions without a display: size negotiation in the zoom steps,
// what a failed open leaves, and the timer's pump and flush requests.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "fake_gui_product.hpp"
#include "platform_clap/clap.hpp"
#include "platform_clap_testing/event_lists.hpp"
#include "platform_clap_testing/test_host.hpp"
#include "skeinframe_clap/build_stamp.hpp"
#include "skeinframe_clap/clap.hpp"
#include "skeinframe_clap/gui.hpp"

namespace skeinframe {
namespace {

using clap::GuiSize;
using clap::testing::InputList;
using clap::testing::OutputList;
using testing::FakeGuiProduct;
using Entry = ClapEntry<FakeGuiProduct>;
// Checked at compile time: the shell satisfies the Shell concept for this product.
static_assert(clap::Shell<Clap<FakeGuiProduct>>);
using Inst = clap::Instance<Clap<FakeGuiProduct>>;

// The entry table is built at compile time; each test calls init in SetUp and deinit in TearDown.
constexpr clap::clap_plugin_entry ENTRY = clap::entry_of<Entry>();

TEST(Snap, SnapsProposedSizesToTheNearestZoomStep) {
    struct Case {
        std::uint32_t w, h;
        float panel_w, panel_h;
        double scale;
        gui::Snapped expected;
    };
    // Worked cases. 2000 × 230 at scale 1 picks zoom 1.5, giving 1935 × 225. At scale 2, 2580 ×
    // 300 is 1290 × 150 in logical units, so the zoom is 1. A width of 0 picks zoom 0.75, and
    // 967.5 × 112.5 rounds to 968 × 113.
    const Case cases[] = {
        {1290, 150, 1290, 150, 1.0, {1.0f, 1290, 150}},
        {2000, 230, 1290, 150, 1.0, {1.5f, 1935, 225}},
        {2580, 300, 1290, 150, 2.0, {1.0f, 2580, 300}},
        {1500, 175, 1290, 150, 1.0, {1.25f, 1613, 188}},  // halves round away from zero
        {175, 175, 200, 50, 1.0, {1.5f, 300, 75}},        // exactly between 1.5 and 2: the smaller
        {176, 176, 200, 50, 1.0, {2.0f, 400, 100}},
        {0, 150, 1290, 150, 1.0, {0.75f, 968, 113}},
        {1290, 150, 0, 150, 1.0, {1.0f, 0, 150}},  // no width: the mean is not finite
    };
    for (const Case& c : cases) {
        // Snapped is compared as a whole: zoom, width and height.
        EXPECT_EQ(gui::snap(c.w, c.h, c.panel_w, c.panel_h, c.scale), c.expected) << c.w << "x" << c.h;
    }
    // 1290 × 2 × 1e10 exceeds the uint32 range, so both sides saturate.
    EXPECT_EQ(gui::physical_size(1290, 150, 2.0f, 1e10), (GuiSize{4294967295u, 4294967295u})) << "limited";
}

TEST(Badge, IsTheVersionAndTheThirteenCharacterBuildStamp) {
    const std::string stamp(build_stamp());
    // Seven hex digits, a space and HH:MM make the thirteen characters.
    EXPECT_TRUE(std::regex_match(stamp, std::regex("[0-9a-f]{7} [0-2][0-9]:[0-5][0-9]"))) << stamp;
    EXPECT_EQ(gui::badge("0.3.1"), "v0.3.1 " + stamp);
    // The main-thread badge takes its version from the product, here 4.5.6.
    EXPECT_EQ(ClapMainThread<FakeGuiProduct>::badge(), "v4.5.6 " + stamp);
}

class GuiTest : public ::testing::Test {
protected:
    GuiTest() {
        // These flags are set in the constructor, so they already hold when SetUp creates and
        // initialises the plug-in.
        host.main_thread = host.audio_thread = true;
        host.offer_timer = host.offer_gui = true;
    }
    void SetUp() override {
        // The path is not used by these tests; init only has to succeed.
        ASSERT_TRUE(ENTRY.init("/nowhere"));
        const auto* factory =
            static_cast<const clap::clap_plugin_factory*>(ENTRY.get_factory(clap::CLAP_PLUGIN_FACTORY_ID));
        plugin = factory->create_plugin(factory, host.raw(), FakeGuiProduct::ID.data());
        // create_plugin only builds the plug-in; init must also succeed before the extensions are
        // queried.
        ASSERT_TRUE(plugin && plugin->init(plugin));
        gui = static_cast<const clap::clap_plugin_gui*>(plugin->get_extension(plugin, clap::CLAP_EXT_GUI));
        timer = static_cast<const clap::clap_plugin_timer_support*>(
            plugin->get_extension(plugin, clap::CLAP_EXT_TIMER_SUPPORT));
        params = static_cast<const clap::clap_plugin_params*>(plugin->get_extension(plugin, clap::CLAP_EXT_PARAMS));
        // A product with an editor must offer all three extensions, or every test here stops.
        ASSERT_TRUE(gui && timer && params);
    }
    void TearDown() override {
        // The plug-in is destroyed before the entry is deinitialised, the reverse of SetUp.
        if (plugin) plugin->destroy(plugin);
        ENTRY.deinit();
    }
    // from() recovers the shell instance behind the raw plug-in pointer, so tests can read zoom,
    // scale and window state directly.
    ClapMainThread<FakeGuiProduct>& main() { return *Inst::from(plugin)->main_thread(); }
    GuiSize size() {
        GuiSize s;
        EXPECT_TRUE(gui->get_size(plugin, &s.width, &s.height));
        return s;
    }
    // A gesture on Gain in the editor, as the knob makes it.
    void edit_gain(float value) {
        // borrow_mut takes the editor state exclusively for one Edit; begin, set and end form one
        // gesture on Gain.
        main().editor().borrow_mut()->edit([&](Edit& e) {
            e.begin(ParamIndex{0});
            e.set(ParamIndex{0}, value);
            e.end(ParamIndex{0});
        });
    }

    clap::testing::TestHost host;
    const clap::clap_plugin* plugin = nullptr;
    const clap::clap_plugin_gui* gui = nullptr;
    const clap::clap_plugin_timer_support* timer = nullptr;
    const clap::clap_plugin_params* params = nullptr;
};

TEST_F(GuiTest, NegotiatesTheSizeInZoomSteps) {
    // Only embedded X11 is accepted: a floating window or another API is refused, and create
    // refuses them too.
    EXPECT_TRUE(gui->is_api_supported(plugin, "x11", false));
    EXPECT_FALSE(gui->is_api_supported(plugin, "x11", true));
    EXPECT_FALSE(gui->is_api_supported(plugin, "wayland", false));
    EXPECT_FALSE(gui->create(plugin, "win32", false));
    EXPECT_TRUE(gui->create(plugin, "x11", false));
    // Before any resize, the size is the panel at zoom 1 and scale 1.
    EXPECT_EQ(size(), (GuiSize{200, 50}));

    clap::clap_gui_resize_hints hints{};
    ASSERT_TRUE(gui->get_resize_hints(plugin, &hints));
    EXPECT_TRUE(hints.can_resize_horizontally && hints.can_resize_vertically && hints.preserve_aspect_ratio);
    EXPECT_EQ(hints.aspect_ratio_width, 200u);
    EXPECT_EQ(hints.aspect_ratio_height, 50u);
    EXPECT_TRUE(gui->can_resize(plugin));

    // adjust_size only reports; set_size adopts; get_size tells the host.
    std::uint32_t w = 310, h = 70;
    // 310 × 70 snaps to zoom 1.5, that is 200 × 1.5 by 50 × 1.5 = 300 × 75, but the current size
    // does not move until set_size.
    ASSERT_TRUE(gui->adjust_size(plugin, &w, &h));
    EXPECT_EQ(GuiSize(w, h), (GuiSize{300, 75}));
    EXPECT_EQ(size(), (GuiSize{200, 50}));
    EXPECT_TRUE(gui->set_size(plugin, 310, 70));
    EXPECT_EQ(main().zoom(), 1.5f);
    EXPECT_EQ(size(), (GuiSize{300, 75}));

    // The host scale multiplies every physical size; a scale that is no positive number is refused.
    EXPECT_TRUE(gui->set_scale(plugin, 2.0));
    // 300 × 75 at zoom 1.5 times scale 2 gives 600 × 150.
    EXPECT_EQ(size(), (GuiSize{600, 150}));
    // Each bad scale is refused, and 2.0 stays in force, as checked after the loop.
    for (const double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(gui->set_scale(plugin, bad)) << bad;
    }
    EXPECT_EQ(main().host_scale(), 2.0);
    // At scale 2, 400 × 100 is 200 × 100 / 2 = 200 × 50 in logical units, so the zoom returns to
    // 1.
    EXPECT_TRUE(gui->set_size(plugin, 400, 100));
    EXPECT_EQ(main().zoom(), 1.0f);

    // Without a window, show, hide and set_size change nothing else.
    EXPECT_TRUE(gui->show(plugin));
    EXPECT_TRUE(gui->hide(plugin));
    // set_parent was never called, so no window exists and no host timer was registered.
    EXPECT_FALSE(main().window());
    EXPECT_TRUE(host.timers.empty());
}

TEST_F(GuiTest, AParentWithoutAnX11HandleOrAnUnusableIdOpensNothing) {
    clap::clap_window window{};
    window.api = "wayland";
    window.ptr = &window;
    // A Wayland window and a null window are each refused, and each adds one host log line.
    EXPECT_FALSE(gui->set_parent(plugin, &window));
    EXPECT_FALSE(gui->set_parent(plugin, nullptr));
    EXPECT_EQ(host.log(),
              (std::vector<std::string>{"host window has no usable handle", "host window has no usable handle"}));
    host.clear_log();

    // 250 × 62 snaps to zoom 1.25, which the failed opens below must leave in place.
    ASSERT_TRUE(gui->set_size(plugin, 250, 62));
    const struct {
        std::uintptr_t id;
        const char* shown;
    } unusable[] = {{0, "Xlib(0)"}, {std::uintptr_t{1} << 32, "Xlib(4294967296)"}};
    for (const auto& u : unusable) {
        window.api = "x11";
        window.x11 = u.id;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(gui->set_parent(plugin, &window));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  std::string("test.skeinframe.gui: could not open the editor: Invalid parent window handle: ") +
                      u.shown + "\n");
    }
    EXPECT_EQ(host.log(),
              (std::vector<std::string>{"could not open the editor window", "could not open the editor window"}));
    EXPECT_FALSE(main().window());
    EXPECT_TRUE(host.timers.empty()) << "no timer without a window";
    EXPECT_FALSE(main().has_callback_timer());
    EXPECT_EQ(main().zoom(), 1.25f) << "the zoom stays";
    // After the failed open only the main thread still holds the editor state.
    EXPECT_EQ(main().editor().use_count(), 1) << "the hand-off went with the failed open";
}

TEST_F(GuiTest, ATimerTickPumpsTheStateAndAsksForAFlushOnlyWhileNotProcessing) {
    // A host value waiting in the bridge reaches the model on the tick's pump.
    InputList in;
    // The host sets id 5 (Gain) to 12 through a flush; the value waits in the bridge until a timer
    // tick pumps it into the model.
    in.value(0, 5, 12.0);
    OutputList out;
    params->flush(plugin, in.raw(), out.raw());
    edit_gain(3.0f);
    host.flush_requests = 0;
    // This tick pumps the state and, because the edit left a pending mark, asks the host for one
    // flush; the next tick has no new mark and asks nothing.
    timer->on_timer(plugin, 99);
    EXPECT_EQ(host.flush_requests, 1);
    timer->on_timer(plugin, 99);
    EXPECT_EQ(host.flush_requests, 1) << "the mark was taken";

    // Activated at 48 kHz with block sizes of 1 to 512 frames.
    ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 512));
    ASSERT_TRUE(plugin->start_processing(plugin));
    edit_gain(4.0f);
    // While processing, the tick does not request a flush, because the next process call drains
    // the link.
    timer->on_timer(plugin, 1);
    EXPECT_EQ(host.flush_requests, 1) << "the next process drains the link";
    plugin->stop_processing(plugin);
    timer->on_timer(plugin, 1);
    // The edit made while processing left no mark behind after stop_processing.
    EXPECT_EQ(host.flush_requests, 1) << "the mark was cleared all the same";

    edit_gain(5.0f);
    gui->destroy(plugin);
    // Destroying the GUI with an edit pending asks for a flush as well.
    EXPECT_EQ(host.flush_requests, 2) << "destroy asks for the flush too";
}

TEST_F(GuiTest, AHostThatFlushesInsideTheRequestFindsTheEditorStateFree) {
    bool busy = true;
    OutputList out;
    // The host flushes from inside the request; busy records whether the editor state was borrowed
    // at that moment.
    host.on_flush_request = [&] {
        busy = main().editor().is_borrowed();
        InputList none;
        params->flush(plugin, none.raw(), out.raw());
    };
    edit_gain(6.0f);
    timer->on_timer(plugin, 1);
    EXPECT_FALSE(busy);
    // The flush carries the whole gesture on id 5, with 6.0 formatted as "6.00".
    EXPECT_EQ(out.texts(), (std::vector<std::string>{"begin 5", "value 5=6.00", "end 5"}));
}

TEST_F(GuiTest, AFlushTheHostPutsOffBecomesARescanOfTheValuesTwoTicksLater) {
    edit_gain(7.0f);
    host.rescans = 0;
    // The first tick asks for a flush the host never performs; the next tick still does nothing.
    timer->on_timer(plugin, 1);  // asks for the flush
    timer->on_timer(plugin, 1);
    EXPECT_EQ(host.rescans, 0);
    // The third tick, two after the request, asks the host to rescan the values instead.
    timer->on_timer(plugin, 1);
    EXPECT_EQ(host.rescans, 1) << "the host's display would lag behind the editor";
    timer->on_timer(plugin, 1);
    timer->on_timer(plugin, 1);
    // Further ticks add no rescan for the same request.
    EXPECT_EQ(host.rescans, 1) << "once per request";

    // A host that flushes when asked is never asked to rescan.
    OutputList out;
    // This host answers each request with a flush, so its pending edit is sent and no rescan
    // follows.
    host.on_flush_request = [&] {
        InputList none;
        params->flush(plugin, none.raw(), out.raw());
    };
    edit_gain(8.0f);
    for (int i = 0; i < 4; ++i) timer->on_timer(plugin, 1);
    EXPECT_EQ(host.rescans, 1);
    EXPECT_FALSE(out.texts().empty());
}

TEST(GuiExtensions, AreOfferedOnlyForAProductWithAnEditor) {
    // declare_extensions is constexpr; only the product with a UI declares the GUI and timer
    // extensions.
    static_assert(Clap<FakeGuiProduct>::declare_extensions().gui);
    static_assert(Clap<FakeGuiProduct>::declare_extensions().timer_support);
    static_assert(!Clap<testing::FakeProduct>::declare_extensions().gui);
    static_assert(!Clap<testing::FakeProduct>::declare_extensions().timer_support);
    SUCCEED();
}

}  // namespace
}  // namespace skeinframe
