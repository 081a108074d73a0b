#pragma once
// The end-to-end editor tests' host: a test host that offers the GUI and timer sides (or no
// timer), one Tallowin instance through `clap_entry`, a parent window on the test display, and
// the reference the window's pixels are compared with: the same panel drawn in this process by
// the product's own editor view.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform_raster/pixmap.hpp"
#include "platform_window_testing/test_display.hpp"
#include "skeinframe/editor_state.hpp"
#include "skeinframe/editor_view.hpp"
#include "skeinframe_bridge/recording_link.hpp"
#include "skeinframe_clap/gui.hpp"
#include "tallowin/plugin_ui.hpp"
#include "tallowin/state.hpp"
#include "tallowin_testing/panel_pictures.hpp"
#include "test_host.hpp"

namespace host {

/// A window's width and height.
using Extent = std::pair<std::uint32_t, std::uint32_t>;

class EditorHost : public skeinframe::window::testkit::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        host.offer_gui = true;
        host.offer_timer = true;
        // The pointer waits off the editor, so that nothing on it is hovered.
        display->move_pointer(1900, 1000);
        parent = display->make_parent(1920, 400);
    }
    void TearDown() override { plugin.reset(); }

    /// The instance, made on first use with the host as the test set it up.
    Plugin& instance() {
        if (!plugin) plugin = std::make_unique<Plugin>(host);
        return *plugin;
    }
    const clap_plugin_gui& gui() {
        const clap_plugin_gui* g = instance().gui;
        if (!g) ADD_FAILURE() << "no GUI extension";
        return *g;
    }
    /// create and set_parent with the test's parent window.
    bool open_editor() {
        const clap_plugin* p = instance().raw;
        if (!gui().create(p, CLAP_WINDOW_API_X11, false)) return false;
        clap_window window{};
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = parent;
        return gui().set_parent(p, &window);
    }
    GuiSize size() {
        GuiSize s;
        EXPECT_TRUE(gui().get_size(instance().raw, &s.width, &s.height));
        return s;
    }
    /// The editor's X window: the parent's one child, 0 without one.
    xcb_window_t editor_window() const {
        const auto kids = display->children(parent);
        return kids.size() == 1 ? kids.front() : 0;
    }
    Extent extent(xcb_window_t window) const {
        xcb_get_geometry_reply_t* g =
            xcb_get_geometry_reply(display->connection(), xcb_get_geometry(display->connection(), window), nullptr);
        if (!g) return {0, 0};
        const Extent e{g->width, g->height};
        std::free(g);
        return e;
    }
    /// The editor window's pixels, 0x00RRGGBB.
    std::vector<std::uint32_t> shown(std::uint32_t width, std::uint32_t height) const {
        display->sync();
        return display->pixels(editor_window(), 0, 0, static_cast<std::uint16_t>(width),
                               static_cast<std::uint16_t>(height));
    }
    /// Writes what the editor window shows as `name` under $SKEINFRAME_TEST_OUT, for a person to
    /// look at.
    void write_shown(const std::string& name, std::uint32_t width, std::uint32_t height) const {
        std::vector<std::uint32_t> words = shown(width, height);
        ASSERT_EQ(words.size(), std::size_t{width} * height);
        for (std::uint32_t& w : words) w |= 0xFF000000;  // opaque, as the window shows it
        const auto picture = skeinframe::raster::Pixmap::wrap(
            {reinterpret_cast<std::uint8_t*>(words.data()), words.size() * 4}, width, height);
        ASSERT_TRUE(picture);
        tallowin::panel_test::write_png(*picture, name);
    }
    /// One tick as the host's timer gives it (or the main-thread callback, for a host without timers).
    void tick() {
        if (host.offer_timer) {
            host.fire_timers(instance().raw);
        } else {
            instance().raw->on_main_thread(instance().raw);
        }
    }
    /// Ticks every few milliseconds until `done` holds; whether it did within 5 s.
    bool tick_until(const std::function<bool()>& done, const std::function<void()>& also = {}) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (true) {
            tick();
            if (also) also();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    }
    /// Ticks for about `ms` milliseconds.
    void tick_for(int ms, const std::function<void()>& also = {}) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        tick_until([&] { return std::chrono::steady_clock::now() >= end; }, also);
    }

    TestHost host;
    std::unique_ptr<Plugin> plugin;
    xcb_window_t parent = 0;
};

/// Tallowin's panel as its editor view draws it in this process, with the badge the plug-in's
/// shell sets; the values are set as host values.
struct Reference {
    skeinframe::EditorState state = tallowin::state(std::make_unique<skeinframe::RecordingLink>());
    skeinframe::EditorView view = make_view(state);

    static skeinframe::EditorView make_view(skeinframe::EditorState& state) {
        skeinframe::EditorView v = skeinframe::EditorView::make(state, tallowin::PLUGIN_UI.raster());
        v.set_badge(skeinframe::gui::badge(tallowin::PLUGIN_UI.version));
        return v;
    }
    void set(skeinframe::ParamIndex param, float value) {
        state.handle_host(skeinframe::HostUpdate{skeinframe::HostValue{param, value}});
    }
    /// The whole frame at the scale, as frame-buffer words.
    std::vector<std::uint32_t> render(float scale) {
        view.set_scale(scale);
        const skeinframe::PixelSize size = view.compositor().frame_size();
        std::optional<skeinframe::raster::Pixmap> frame = skeinframe::raster::Pixmap::make(size.w, size.h);
        view.render(state, *frame);
        std::vector<std::uint32_t> words;
        for (std::uint32_t y = 0; y < frame->height(); ++y)
            for (const std::uint32_t w : frame->row(y)) words.push_back(w & 0x00FFFFFF);
        return words;
    }
};

}  // namespace host
