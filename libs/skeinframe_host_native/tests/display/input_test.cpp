// Input sent to a real child window through XTest, through the shell and the translator.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform_window/window.hpp"
#include "platform_window_testing/test_display.hpp"
#include "skeinframe_host_native/translate.hpp"

namespace skeinframe {
namespace {

using window::testkit::pump_until;

// Shared between the fixture and the handler: `raw` keeps every translated event in arrival order,
// and `context` is filled in when the window opens so the tests can reach the window's id.
struct Seen {
    std::vector<RawKind> raw;
    std::shared_ptr<window::WindowContext> context;
};

// Translates every event as the editor window does and keeps what comes of it.
class TranslatingHandler final : public window::WindowHandler {
public:
    // The translator gets the panel zoom and the window's scale, so positions reach the test
    // divided by the zoom; for example, pixel (150, 60) at zoom 1.5 arrives as (100, 40).
    TranslatingHandler(std::shared_ptr<Seen> seen, float zoom, double scale)
        : seen_(std::move(seen)), translator_(zoom, scale) {}
    Result<void> draw() override { return ok(); }
    void damage() override {}
    Result<void> resized(window::LogicalSize, double) override { return ok(); }
    // Every event goes through the translator, but only those it turns into a raw event are kept;
    // drag enter and move answer AcceptDrop so that the drop can follow, and every other event is
    // Captured.
    window::EventStatus on_event(const window::Event& event) override {
        if (auto raw = translator_.translate(event)) seen_->raw.push_back(std::move(*raw));
        const bool drag =
            std::holds_alternative<window::DragEntered>(event) || std::holds_alternative<window::DragMoved>(event);
        return drag ? window::EventStatus::AcceptDrop : window::EventStatus::Captured;
    }
    void on_timer() override {}

private:
    std::shared_ptr<Seen> seen_;
    Translator translator_;
};

// Each test runs once per zoom value listed in the instantiation at the end, at 1.0 and at 1.5.
class InputThroughTheShell : public window::testkit::DisplayTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        const float zoom = GetParam();
        // The pointer waits outside, so that the new window sees no crossing.
        display->move_pointer(390, 290);
        window::WindowSettings settings;
        // A 200 × 100 panel at the zoom.
        settings.size = {200.0 * zoom, 100.0 * zoom};
        // The panel is a child of a 400 × 300 parent, so the starting pointer at (390, 290) lies
        // inside the parent but outside the panel even at zoom 1.5, where the panel is 300 × 150.
        settings.parent = window::ParentWindow::xcb(display->make_parent(400, 300));
        auto opened = window::open(settings,
                                   [this, zoom](const std::shared_ptr<window::WindowContext>& context)
                                       -> Result<std::unique_ptr<window::WindowHandler>> {
                                       // The context is stored before the handler is returned,
                                       // which is what lets the tests ask for the window id right
                                       // after SetUp.
                                       seen->context = context;
                                       return std::unique_ptr<window::WindowHandler>(
                                           std::make_unique<TranslatingHandler>(seen, zoom, context->scale()));
                                   });
        ASSERT_TRUE(opened) << opened.error().message;
        win.emplace(std::move(*opened));
    }

    // Pumps until `count` more raw events came; answers the new ones.
    std::vector<RawKind> arrive(std::size_t count) {
        const std::size_t before = seen->raw.size();
        // A timeout only fails the expectation; the slice from `before` is still returned, so a
        // short answer shows up in the caller's comparison instead of a crash.
        EXPECT_TRUE(pump_until(*win, [&] { return seen->raw.size() >= before + count; }));
        return {seen->raw.begin() + std::ptrdiff_t(before), seen->raw.end()};
    }

    std::shared_ptr<Seen> seen = std::make_shared<Seen>();
    std::optional<window::Window> win;
};

TEST_P(InputThroughTheShell, PointerAndWheelArriveAtTheirPanelPositions) {
    const float zoom = GetParam();
    const Point at{150 / zoom, 60 / zoom};
    display->move_pointer(150, 60);
    EXPECT_EQ(arrive(1), (std::vector<RawKind>{raw::Move{{}, at}}));
    display->button(1, true);
    display->button(1, false);
    EXPECT_EQ(arrive(2), (std::vector<RawKind>{raw::Down{{}, at, Button::Left}, raw::Up{{}, at, Button::Left}}));
    display->button(3, true);
    EXPECT_EQ(arrive(1), (std::vector<RawKind>{raw::Down{{}, at, Button::Right}}));
    display->button(3, false);
    display->button(4, true);
    display->button(4, false);
    display->button(5, true);
    display->button(5, false);
    // Six button actions give three raw events: entry 0 is left unchecked, and entries 1 and 2 are
    // the wheel steps from buttons 4 and 5, +1 then -1 on the vertical axis, both at the pointer's
    // panel position.
    const auto wheel = arrive(3);
    ASSERT_EQ(wheel.size(), 3u);
    EXPECT_EQ(wheel[1], RawKind(raw::Wheel{{}, at, {0, 1}}));
    EXPECT_EQ(wheel[2], RawKind(raw::Wheel{{}, at, {0, -1}}));
    // Moving the pointer back outside the panel has to come through as a single Leave.
    display->move_pointer(390, 290);
    EXPECT_EQ(arrive(1), std::vector<RawKind>{raw::Leave{}});
}

TEST_P(InputThroughTheShell, KeysArriveAsKeysWithTheirModifiers) {
    // Key events reach the window only after it holds the input focus, so focus is given first.
    display->focus(seen->context->window_id());
    display->key(XKB_KEY_a, true);
    display->key(XKB_KEY_a, false);
    display->key(XKB_KEY_Shift_L, true);
    display->key(XKB_KEY_a, true);
    display->key(XKB_KEY_a, false);
    display->key(XKB_KEY_Shift_L, false);
    display->key(XKB_KEY_Return, true);
    const Modifiers shift{.shift = true};
    // Shift alone makes no key event.
    EXPECT_EQ(arrive(5), (std::vector<RawKind>{
                             raw::Key{Key::character(U'a'), {}, true},
                             raw::Key{Key::character(U'a'), {}, false},
                             raw::Key{Key::character(U'A'), shift, true},
                             raw::Key{Key::character(U'A'), shift, false},
                             raw::Key{Key::Enter, {}, true},
                         }));
    display->key(XKB_KEY_Return, false);
    // Taking focus back to the root yields two events, the Return release and then a Cancel; only
    // the last one is checked.
    display->focus(display->root());
    const auto last = arrive(2);
    EXPECT_EQ(last.back(), RawKind(raw::Cancel{}));
}

TEST_P(InputThroughTheShell, ADroppedFileArrivesAtItsPanelPosition) {
    const float zoom = GetParam();
    // The uri-list holds a percent-encoded file URI and a non-file URI; the expected payload keeps
    // only the file, decoded to "/tmp/Warm Crush.preset".
    window::testkit::DragSource source(*display, "file:///tmp/Warm%20Crush.preset\r\nhttps://example.com/x\r\n");
    const xcb_window_t target = seen->context->window_id();
    source.enter(target, {"text/uri-list"});
    // The drop position is given in window pixels, so the test expects it at (90 / zoom, 45 /
    // zoom) in panel units.
    source.position(target, 90, 45);
    source.drop(target);
    // The second callback runs the source's side of the drag exchange on each pump, until the
    // target reports that it has finished.
    ASSERT_TRUE(pump_until(
        *win, [&] { return source.finished.has_value(); }, [&] { source.process(); }));
    const std::vector<std::filesystem::path> files{"/tmp/Warm Crush.preset"};
    // The whole record is compared, so enter and position must add no raw events; only the Drop is
    // expected.
    EXPECT_EQ(seen->raw, (std::vector<RawKind>{raw::Drop{DropPayload::files(files), {90 / zoom, 45 / zoom}}}));
}

// The names give each instance a readable suffix, Zoom1 or Zoom1_5.
INSTANTIATE_TEST_SUITE_P(Zoom, InputThroughTheShell, ::testing::Values(1.0f, 1.5f),
                         [](const auto& test) { return test.param == 1.0f ? "Zoom1" : "Zoom1_5"; });

}  // namespace
}  // namespace skeinframe
