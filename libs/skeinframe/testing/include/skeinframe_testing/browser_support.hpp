#pragma once
// Driving the preset browser in tests as the editor view would: a panel stack that applies the
// replies, an import and export service that records what it is asked, editors of the product's
// panel size and of a larger one, and pictures of the stack for a person to look at.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform_raster/pixmap.hpp"
#include "skeinframe/browser.hpp"
#include "skeinframe/preset_io.hpp"
#include "skeinframe/theme.hpp"
#include "skeinframe_base/utf8.hpp"
#include "skeinframe_testing/editor_fixture.hpp"
#include "skeinframe_testing/panel_events.hpp"

namespace browser_support {

using namespace skeinframe;
using browser::PresetBrowser;

/// This product's panel, and one large enough to show the browser at its full 520 × 320.
inline constexpr Layout PRODUCT_PANEL{fixture::CONTROLS, {}, Size{1290, 150}};
inline constexpr Layout LARGE_PANEL{fixture::CONTROLS, {}, Size{900, 600}};

/// One export asked of the service.
struct Export {
    std::string file, text;
    std::size_t left_out = 0;
};

/// Records exports and imports; shares only when `shares` is set.
class RecordingIo final : public PresetIo {
public:
    explicit RecordingIo(bool shares = false) : shares_(shares) {}
    void export_text(std::string_view file, std::string_view text, std::size_t left_out) override {
        exports.push_back({std::string(file), std::string(text), left_out});
    }
    void import_file() override { ++imports; }
    bool can_share() const override { return shares_; }
    Result<void> share(std::string_view text) override {
        if (!shares_) return PresetIo::share(text);
        shared.emplace_back(text);
        return ok();
    }
    std::optional<IoEvent> take_event() override { return std::nullopt; }

    std::vector<Export> exports;
    std::vector<std::string> shared;
    int imports = 0;

private:
    bool shares_;
};

/// The editor view's panel stack in small: events go to the top panel and its reply is applied
/// (Close pops, Open pushes, Replace swaps the top); a frame updates every panel and polls the top.
struct Stack {
    EditorState& state;
    std::vector<std::unique_ptr<Panel>> panels{};

    /// Sends one event to the top panel; the reply's text (see `panel_events::shown`).
    std::string send(const RawEvent& event) {
        if (panels.empty()) return "no panel";
        Reply reply = panels.back()->input(event, state);
        std::string text = panel_events::shown(reply);
        apply(std::move(reply));
        return text;
    }
    /// A press and a release at one point; the release's reply.
    std::string click(float x, float y, Button button = Button::Left) {
        send({raw::Down{{}, {x, y}, button}});
        return send({raw::Up{{}, {x, y}, button}});
    }
    std::string click(Point p) { return click(p.x, p.y); }
    /// A press and a release at one point; the press's reply (buttons act on the press).
    std::string tap(Point p) {
        std::string text = send(panel_events::down(p.x, p.y));
        send(panel_events::up(p.x, p.y));
        return text;
    }
    /// Types a text character by character into the top panel.
    void type(std::string_view text) {
        utf8::for_each(text, utf8::Broken::MaximalSubpart, [&](char32_t c) { send(panel_events::typed(c)); });
    }
    std::string press(Key key) { return send(panel_events::key(key)); }
    /// Clicks row i of the top panel, a list.
    std::string choose(std::size_t i) {
        const Rect r = panels.back()->rect();
        return click(r.x + 20, r.y + 3 + 18.0f * static_cast<float>(i) + 9);
    }
    /// One frame: every panel's update, bottom first, then the top one's poll.
    void frame() {
        for (auto& p : panels) (void)p->update(state);
        if (!panels.empty()) apply(panels.back()->poll(state));
    }
    void apply(Reply reply) {
        if (std::holds_alternative<Reply::Close>(reply.what)) {
            panels.pop_back();
        } else if (auto* open = std::get_if<Reply::Open>(&reply.what)) {
            panels.push_back(std::move(open->panel));
        } else if (auto* replace = std::get_if<Reply::Replace>(&reply.what)) {
            panels.pop_back();
            panels.push_back(std::move(replace->panel));
        }
    }
    template <class T>
    T* top() {
        return panels.empty() ? nullptr : dynamic_cast<T*>(panels.back().get());
    }
    /// The browser at the bottom of the stack.
    PresetBrowser& browser() { return dynamic_cast<PresetBrowser&>(*panels.front()); }
    std::size_t depth() const { return panels.size(); }
};

/// Opens the browser as the editor view does; fails the test when the session has no store.
inline void open_browser(Stack& stack) {
    auto browser = presets::browser_for(stack.state);
    ASSERT_NE(browser, nullptr);
    stack.panels.push_back(std::move(browser));
}

/// The middle of a place row or an entry row of the browser.
inline Point middle(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

/// Draws the stack over a plain panel at a display scale and writes it for a person to look at.
inline void picture(Stack& stack, const std::string& name, float scale = 1) {
    const Size size = stack.state.layout().size;
    auto pixmap =
        raster::Pixmap::make(static_cast<std::uint32_t>(size.w * scale), static_cast<std::uint32_t>(size.h * scale));
    ASSERT_TRUE(pixmap);
    pixmap->fill(raster::Colour::rgba8(58, 60, 66, 255));
    theme::with(stack.state.theme(), [&] {
        for (const auto& p : stack.panels) p->draw(*pixmap, raster::Transform::from_scale(scale, scale));
    });
    panel_events::write_png(*pixmap, name);
}

}  // namespace browser_support
