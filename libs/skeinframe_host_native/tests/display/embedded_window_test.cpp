// The editor window in a real child window of the test display: what it shows, read back from
// the X server, its zoom, its answers to input, and what it leaves when it closes; calls that find
// the window busy, driven on its handler directly.

#include <gtest/gtest.h>
#include <signal.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor_fixture.hpp"
#include "frame_words.hpp"
#include "platform_dialogs_testing/fake_zenity.hpp"
#include "platform_dialogs_testing/session_bus.hpp"
#include "platform_window/window.hpp"
#include "platform_window_testing/test_display.hpp"
#include "skeinframe_host_native/editor_window.hpp"
#include "skeinframe_host_native/embedded_window.hpp"
#include "skeinframe_host_native/handoff.hpp"
#include "skeinframe_host_native/menu.hpp"
#include "skeinframe_host_native/zoom.hpp"

namespace skeinframe {
namespace {

using namespace editor_fixture;
using window::testkit::TestDisplay;

// Ticks the window as the host timer does until `done` holds; whether it did within 3 s.
bool tick_until(EmbeddedWindow& w, const std::function<bool()>& done) {
    // The deadline is 3 s. The window is ticked before each check, so `done` always sees at least
    // one tick. Ticks are 2 ms apart.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (true) {
        w.tick();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The window's size as the server has it.
std::pair<std::uint32_t, std::uint32_t> geometry(const TestDisplay& display, xcb_window_t window) {
    // Reports the size the X server holds, not the size the window asked for.
    const xcb_get_geometry_reply_t g = display.geometry(window);
    return {g.width, g.height};
}

// A panel that wants keyboard text and keeps the keys it gets.
class TextPanel final : public Panel {
public:
    // The keys vector is shared because the view takes ownership of the panel; the test reads the
    // recorded keys through its own pointer.
    explicit TextPanel(std::shared_ptr<std::vector<Key>> keys) : keys_(std::move(keys)) {}
    Rect rect() const override { return {10, 10, 100, 30}; }
    void draw(raster::Pixmap&, const raster::Transform&) const override {}
    Cursor cursor(float, float) const override { return Cursor::Text; }
    Reply input(const RawEvent& event, EditorState&) override {
        // Records only key events, but reports every event as handled.
        if (const auto* key = std::get_if<raw::Key>(&event.kind)) keys_->push_back(key->key);
        return Reply::handled();
    }
    // Returning true lets the window forward keys while this panel is open, even with
    // keys_only_for_text set.
    bool takes_text() const override { return true; }

private:
    std::shared_ptr<std::vector<Key>> keys_;
};

class EmbeddedWindowTest : public window::testkit::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // When the base setup skipped the test, no pointer move or parent window is made.
        if (IsSkipped()) return;
        // The pointer waits outside, so that the new window sees no crossing.
        display->move_pointer(1000, 700);
        parent = display->make_parent(600, 300);
    }
    window::ParentWindow parent_window() const { return window::ParentWindow::xcb(parent); }

    Result<EmbeddedWindow> open(const EditorSettings& s = settings()) {
        return window::open_embedded(parent_window(), s, editor.state, faceplate());
    }

    // Opens the editor window as open_embedded does, keeping its handler for the test.
    EditorWindow* open_handler(const EditorSettings& s = settings()) {
        // These settings mirror open_embedded's: the size is the base size times zoom, e.g. 200 ×
        // 50 at 1.5 gives 300 × 75. The window is not resizable.
        window::WindowSettings ws;
        ws.size = {double(s.base_width) * s.zoom, double(s.base_height) * s.zoom};
        ws.parent = parent_window();
        ws.resizable = false;
        ws.scale = s.host_scale;
        // The builder fills `handler` when window::open calls it. The pointer stays valid while
        // `plain` holds the window.
        EditorWindow* handler = nullptr;
        auto opened = window::open(ws,
                                   [&](const std::shared_ptr<window::WindowContext>& context)
                                       -> Result<std::unique_ptr<window::WindowHandler>> {
                                       // The view is built from the editor state under a mutable
                                       // borrow.
                                       auto view = EditorView::make(*editor.state.borrow_mut(), faceplate());
                                       auto made = EditorWindow::make(context, editor.state, std::move(view), s);
                                       if (!made) return fail(std::move(made).error());
                                       handler = made->get();
                                       return std::unique_ptr<window::WindowHandler>(std::move(*made));
                                   });
        EXPECT_TRUE(opened) << (opened ? "" : opened.error().message);
        if (!opened) return nullptr;
        // `plain` owns the window. Resetting it closes the window, as the knob-drag test does.
        plain.emplace(std::move(*opened));
        return handler;
    }

    Editor editor;
    xcb_window_t parent = 0;
    // Holds the window opened by open_handler. Windows from `open` are held by the tests
    // themselves.
    std::optional<window::Window> plain;
};

TEST_F(EmbeddedWindowTest, OpensAChildOfTheParentAtEachZoomStepShowingItsFrame) {
    for (const float zoom : zoom::ZOOM_STEPS) {
        auto w = open(settings(zoom));
        ASSERT_TRUE(w) << w.error().message;
        // The editor window is the parent's only child.
        EXPECT_EQ(display->children(parent), std::vector<xcb_window_t>{w->window_id()});
        const auto [width, height] = geometry(*display, w->window_id());
        // Size is the base size times zoom, rounded: at 1.25 the width is lround(250) = 250.
        EXPECT_EQ(width, std::lround(200 * zoom)) << zoom;
        EXPECT_EQ(height, std::lround(50 * zoom)) << zoom;
        const auto inner = w->inner().upgrade();
        ASSERT_TRUE(inner);
        // frame_words turns the editor's frame into the 32-bit pixel words that the server reads
        // back, so the two can be compared directly.
        const std::vector<std::uint32_t> expected = frame_words(inner->borrow()->frame);
        ASSERT_EQ(expected.size(), std::size_t{width} * height);
        EXPECT_TRUE(tick_until(*w, [&] {
            display->sync();
            return display->pixels(w->window_id(), 0, 0, static_cast<std::uint16_t>(width),
                                   static_cast<std::uint16_t>(height)) == expected;
        })) << zoom;
        EXPECT_EQ(w->view_scale(), zoom);
        w->close();
        // Closing destroys the child at once.
        EXPECT_TRUE(display->children(parent).empty());
    }
    // Once every window is closed, only the test holds the shared state, and the preset I/O
    // session attached by the window is gone.
    EXPECT_EQ(editor.state.use_count(), 1) << "nothing keeps the editor state";
    EXPECT_FALSE(editor.state.borrow()->session().io) << "the preset service went with the window";
}

TEST_F(EmbeddedWindowTest, ABuilderOnAnotherThreadFailsTheOpenAndLeavesNothingBehind) {
    // open_builder_elsewhere runs the builder on another thread. The open must fail with
    // BUILDER_ELSEWHERE and leave no hand-off, no ticker and no child window.
    auto w = window::open_embedded(parent_window(), settings(), editor.state, faceplate(),
                                   window::testkit::open_builder_elsewhere);
    ASSERT_FALSE(w);
    EXPECT_EQ(w.error().message, BUILDER_ELSEWHERE);
    EXPECT_TRUE(window::HANDOFF.empty());
    EXPECT_FALSE(TICKER);
    EXPECT_EQ(editor.state.use_count(), 1) << "the hand-off left in this thread's slot was dropped";
    display->sync();
    EXPECT_TRUE(display->children(parent).empty());
}

TEST_F(EmbeddedWindowTest, AHandOffOfAnotherTypeFailsTheBuilder) {
    // An int in the hand-off slot is a value of the wrong type for editor_builder, which then
    // fails with HANDOFF_MISMATCH and empties the slot.
    window::HANDOFF.put(42);
    window::WindowSettings ws;
    ws.size = {200, 50};
    ws.parent = parent_window();
    auto w = window::open(ws, window::editor_builder(settings()));
    ASSERT_FALSE(w);
    EXPECT_EQ(w.error().message, HANDOFF_MISMATCH);
    EXPECT_TRUE(window::HANDOFF.empty()) << "the stranger was dropped";
}

TEST_F(EmbeddedWindowTest, SetZoomResizesTheWindowAndTheViewTakesTheNewScale) {
    auto w = open(settings(1.5f));
    ASSERT_TRUE(w);
    // Setting the zoom it already has keeps the size at 300 × 75.
    w->set_zoom(1.5f);
    EXPECT_TRUE(tick_until(*w, [] { return true; }));
    EXPECT_EQ(geometry(*display, w->window_id()), (std::pair<std::uint32_t, std::uint32_t>{300, 75}));

    // zoom() changes at once, but the view's scale follows only after the resize comes back: 200 ×
    // 50 × 2.0 gives 400 × 100.
    w->set_zoom(2.0f);
    EXPECT_EQ(w->zoom(), 2.0f);
    EXPECT_EQ(w->view_scale(), 1.5f) << "until the window shell reports the resize";
    ASSERT_TRUE(tick_until(*w, [&] { return w->view_scale() == 2.0f; }));
    EXPECT_EQ(geometry(*display, w->window_id()), (std::pair<std::uint32_t, std::uint32_t>{400, 100}));
    const auto inner = w->inner().upgrade();
    const std::vector<std::uint32_t> expected = frame_words(inner->borrow()->frame);
    EXPECT_TRUE(tick_until(*w, [&] {
        display->sync();
        return display->pixels(w->window_id(), 0, 0, 400, 100) == expected;
    }));
}

TEST_F(EmbeddedWindowTest, CallsThatFindTheWindowBusyAreKeptForTheNextTimerTick) {
    EditorWindow* handler = open_handler();
    ASSERT_TRUE(handler);
    {
        // While the window's inner state is held here, each call below finds it busy. resized and
        // draw still report true, the key is ignored, and the work is kept for on_timer.
        const auto busy = handler->inner().borrow_mut();
        EXPECT_TRUE(handler->resized({400, 100}, 2.0));
        EXPECT_TRUE(handler->resized({600, 150}, 3.0));
        EXPECT_TRUE(handler->draw());
        handler->damage();
        EXPECT_EQ(handler->on_event(window::KeyPressed{"a", {}}), window::EventStatus::Ignored);
    }
    // Nothing was applied while busy, so the scale is still the opening 1.0.
    EXPECT_EQ(handler->inner().borrow()->view.compositor().scale(), 1.0f);
    // Repaint is cleared first so that what on_timer sets can be seen.
    handler->inner().borrow_mut()->repaint = Repaint::Nothing;
    handler->on_timer();
    const auto in = handler->inner().borrow();
    // Of the two kept resizes, only the later one, scale 3.0, is applied.
    EXPECT_EQ(in->view.compositor().scale(), 3.0f) << "only the later resize counts";
    EXPECT_EQ(in->repaint, Repaint::RepaintWhole) << "the deferred draw repaints the whole frame";
}

TEST_F(EmbeddedWindowTest, AnExposeLeftByABusyWindowIsShownWholeOnTheNextTick) {
    EditorWindow* handler = open_handler();
    ASSERT_TRUE(handler);
    ASSERT_TRUE(handler->draw());
    {
        // A damage kept while busy is replayed on the next tick as PresentWhole: the existing
        // frame is shown again, not redrawn.
        const auto busy = handler->inner().borrow_mut();
        handler->damage();
    }
    EXPECT_EQ(handler->inner().borrow()->repaint, Repaint::Nothing);
    handler->on_timer();
    EXPECT_EQ(handler->inner().borrow()->repaint, Repaint::PresentWhole);
}

TEST_F(EmbeddedWindowTest, DamageLeftWhileTheStateWasBusyIsDrawnOnTheNextTick) {
    EditorWindow* handler = open_handler();
    ASSERT_TRUE(handler);
    ASSERT_TRUE(handler->draw());
    // The badge marks the view damaged.
    handler->inner().borrow_mut()->view.set_badge("v1");
    {
        // With the editor state borrowed, draw renders nothing, so the damage remains.
        const auto busy = editor.state.borrow_mut();
        ASSERT_TRUE(handler->draw());
    }
    EXPECT_TRUE(handler->inner().borrow()->view.has_damage()) << "nothing was rendered";
    handler->on_timer();  // asks for the redraw
    // pump_until drives the plain window's events until the requested redraw has cleared the
    // damage.
    ASSERT_TRUE(window::testkit::pump_until(*plain, [&] { return !handler->inner().borrow()->view.has_damage(); }));
}

TEST_F(EmbeddedWindowTest, AnExposedWindowShowsItsFrameAgain) {
    auto w = open();
    ASSERT_TRUE(w);
    const auto inner = w->inner().upgrade();
    const std::vector<std::uint32_t> expected = frame_words(inner->borrow()->frame);
    const auto shown = [&] {
        display->sync();
        return display->pixels(w->window_id(), 0, 0, 200, 50) == expected;
    };
    ASSERT_TRUE(tick_until(*w, shown));
    const std::uint64_t presents = inner->borrow()->presents;

    // Another client paints over the window, then the server exposes it.
    xcb_connection_t* c = display->connection();
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const std::uint32_t red = 0xFF0000;
    xcb_create_gc(c, gc, w->window_id(), XCB_GC_FOREGROUND, &red);
    const xcb_rectangle_t all{0, 0, 200, 50};
    xcb_poly_fill_rectangle(c, w->window_id(), gc, 1, &all);
    xcb_free_gc(c, gc);
    display->sync();
    ASSERT_FALSE(shown());
    xcb_clear_area(c, 1, w->window_id(), 0, 0, 200, 50);
    EXPECT_TRUE(tick_until(*w, shown));
    // The window answered the Expose with a new present.
    EXPECT_GT(inner->borrow()->presents, presents);
}

TEST_F(EmbeddedWindowTest, AnIdleWindowDrawsNothing) {
    auto w = open();
    ASSERT_TRUE(w);
    const auto inner = w->inner().upgrade();
    // Waits until the first frame is out before counting presents.
    ASSERT_TRUE(tick_until(*w, [&] { return !inner->borrow()->needs_redraw(); }));
    const std::uint64_t presents = inner->borrow()->presents;
    // Twenty ticks over about 200 ms without any change produce no present.
    for (int i = 0; i < 20; ++i) {
        w->tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(inner->borrow()->presents, presents);
    EXPECT_FALSE(inner->borrow()->needs_redraw());
}

TEST_F(EmbeddedWindowTest, KeysReachTheEditorOnlyWhileAPanelTakesText) {
    EditorWindow* handler = open_handler();
    ASSERT_TRUE(handler);
    // keys_only_for_text is set in the fixture settings, so with no text panel open the key is
    // ignored.
    EXPECT_EQ(handler->on_event(window::KeyPressed{"a", {}}), window::EventStatus::Ignored);
    auto keys = std::make_shared<std::vector<Key>>();
    {
        auto in = handler->inner().borrow_mut();
        in->view.open_panel(*editor.state.borrow_mut(), std::make_unique<TextPanel>(keys));
    }
    EXPECT_EQ(handler->on_event(window::KeyPressed{"a", {}}), window::EventStatus::Captured);
    // The key name "a" arrives as Key::character('a').
    EXPECT_EQ(*keys, std::vector<Key>{Key::character(U'a')});
}

TEST_F(EmbeddedWindowTest, DigitKeysChooseTheZoomStepsWhenAsked) {
    EditorSettings s = settings();
    s.digit_zoom_keys = true;
    s.keys_only_for_text = false;
    EditorWindow* handler = open_handler(s);
    ASSERT_TRUE(handler);
    const auto zoom = [&] { return handler->inner().borrow()->zoom; };
    struct Step {
        window::Event event;
        float zoom;
    };
    // "3" picks the third ZOOM_STEPS entry, 1.25, and "5" the fifth, 2.0. A release and "6" change
    // nothing but are still captured, since keys_only_for_text is off.
    const Step steps[] = {
        {window::KeyPressed{"3", {}}, 1.25f},   // the third step
        {window::KeyReleased{"3", {}}, 1.25f},  // a release is no zoom
        {window::KeyPressed{"6", {}}, 1.25f},   // like any other key
        {window::KeyPressed{"5", {}}, 2.0f},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(handler->on_event(step.event), window::EventStatus::Captured);
        EXPECT_EQ(zoom(), step.zoom);
    }
    // The window reaches 400 = 200 × 2.0 wide once the zoom is applied.
    ASSERT_TRUE(window::testkit::pump_until(
        *plain, [&] { return geometry(*display, plain->context()->window_id()).first == 400; }));
    auto keys = std::make_shared<std::vector<Key>>();
    handler->inner().borrow_mut()->view.open_panel(*editor.state.borrow_mut(), std::make_unique<TextPanel>(keys));
    // With a text panel open, the digit goes to the panel and the zoom stays at 2.0.
    handler->on_event(window::KeyPressed{"1", {}});
    EXPECT_EQ(zoom(), 2.0f) << "no zoom while a panel is open";
}

TEST_F(EmbeddedWindowTest, DropsImportLocalPresetFilesOnly) {
    auto w = open();
    ASSERT_TRUE(w);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "skeinframe_drop_test";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "Bright.preset";
    std::ofstream(file) << "name = Bright\np1 = 7\n";

    // Plays an XDND exchange from a drag source: enter with a uri-list, position over the window,
    // wait for an accepting status, drop, then wait for finished.
    const auto drop = [&](const std::string& uris) {
        window::testkit::DragSource source(*display, uris);
        source.enter(w->window_id(), {"text/uri-list"});
        source.position(w->window_id(), 50, 20);
        EXPECT_TRUE(tick_until(*w, [&] {
            source.process();
            return source.status.has_value();
        }));
        EXPECT_TRUE(source.status && source.status->accepted);
        source.drop(w->window_id());
        EXPECT_TRUE(tick_until(*w, [&] {
            source.process();
            return source.finished.has_value();
        }));
    };
    // An http URI and a file URI naming another host are both skipped, so Level keeps its default
    // 2.0.
    drop("http://example.com/Bright.preset\r\nfile://elsewhere.example" + file.string() + "\r\n");
    EXPECT_EQ(editor.state.borrow()->model().value(LEVEL), 2.0f) << "nothing but local files is taken";
    drop("file://" + file.string() + "\r\n");
    // Only the local file is imported: its p1 = 7 sets Level, and its name becomes the session's
    // name.
    EXPECT_EQ(editor.state.borrow()->model().value(LEVEL), 7.0f);
    EXPECT_EQ(editor.state.borrow()->session().name, "Bright");
    std::filesystem::remove_all(dir);
}

TEST_F(EmbeddedWindowTest, ClosingDuringAKnobDragEndsTheGesture) {
    EditorWindow* handler = open_handler();
    ASSERT_TRUE(handler);
    EXPECT_TRUE(editor.state.borrow()->session().io);
    // The press at the knob centre (40, 25), followed by a move 20 px up, starts a gesture on
    // Level.
    handler->on_event(window::PointerMoved{KNOB_X, KNOB_Y, {}});
    handler->on_event(window::ButtonPressed{{window::PointerButton::Kind::Left}, {}});
    handler->on_event(window::PointerMoved{KNOB_X, KNOB_Y - 20, {}});
    ASSERT_TRUE(editor.state.borrow()->model().gesture(LEVEL)) << "the drag is under way";
    // Resetting `plain` closes the window during the drag. The gesture ends, gesture_end goes to
    // the engine link, and the preset I/O session is dropped.
    plain.reset();
    EXPECT_FALSE(editor.state.borrow()->model().gesture(LEVEL));
    ASSERT_FALSE(editor.link->sent.empty());
    EXPECT_EQ(editor.link->sent.back(), EngineEvent::gesture_end(LEVEL));
    EXPECT_FALSE(editor.state.borrow()->session().io) << "no dialog can be parented to the closed window";
}

TEST_F(EmbeddedWindowTest, ClosingTheWindowEndsAFileDialogStillOpen) {
    // With no session bus, the file dialog runs through the fake zenity in helper mode, which also
    // starts a child process.
    dialogs::testing::NoSessionBus no_bus;
    dialogs::testing::FakeZenity zenity;
    zenity.set_mode(dialogs::testing::FakeZenity::Mode::Helper);
    auto w = open();
    ASSERT_TRUE(w);
    {
        const auto state = editor.state.borrow();
        ASSERT_TRUE(state->session().io);
        state->session().io->borrow_mut()->import_file();
    }
    const std::optional<pid_t> dialog = zenity.pid();
    const std::optional<pid_t> helper = zenity.helper();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(helper);
    EXPECT_EQ(::kill(*dialog, 0), 0) << "the dialog runs";
    w->close();
    // kill(pid, 0) failing with ESRCH means the dialog is gone and reaped, not left behind as a
    // zombie.
    EXPECT_EQ(::kill(*dialog, 0), -1) << "ended and reaped with the window";
    EXPECT_EQ(errno, ESRCH);
    EXPECT_TRUE(dialogs::testing::process_ends(*helper)) << "what the dialog started ends with it";
}

TEST_F(EmbeddedWindowTest, MenuRequestsAreCarriedOutOnTheTimerTick) {
    EditorWindow* handler = open_handler();
    ASSERT_TRUE(handler);
    // Level goes 2.0 → 5.0 as one begin/set/end edit, so one undo brings it back to 2.0.
    editor.state.borrow_mut()->edit([](Edit& e) {
        e.begin(LEVEL);
        e.set(LEVEL, 5.0f);
        e.end(LEVEL);
    });
    // Menu requests go on a shared queue that on_timer drains.
    menu::push(menu::MenuRequest::Undo);
    handler->on_timer();
    EXPECT_EQ(editor.state.borrow()->model().value(LEVEL), 2.0f);
    menu::push(menu::MenuRequest::Redo);
    {
        const auto busy = editor.state.borrow_mut();
        // The Redo is taken off the queue but skipped because the state is busy. The queue ends up
        // empty and Level stays at 2.0.
        handler->on_timer();
    }
    EXPECT_EQ(editor.state.borrow()->model().value(LEVEL), 2.0f) << "skipped while the state is busy";
    EXPECT_TRUE(menu::QUEUE.empty());
}

}  // namespace
}  // namespace skeinframe
