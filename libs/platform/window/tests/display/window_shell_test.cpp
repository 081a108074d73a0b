/*
 * Drives a Window opened as the child of a test display's parent and checks what the server and
 * the handler see. It covers mapping, closing, failed opens, the thread that runs callbacks,
 * timers, pointer, key and focus events, resizes, scale, hiding, pointer shapes and XDND drops.
 * Each test opens its window through open_child with a Record that logs handler calls. It then
 * pumps the window until the record or the server shows the awaited state, since the server
 * answers asynchronously. WindowDrop adds a helper that leads a DragSource through enter, two
 * positions and a drop, pumping both sides between steps.
 */
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform_window/window.hpp"
#include "platform_window_testing/recording_handler.hpp"
#include "platform_window_testing/test_display.hpp"

namespace skeinframe::window {
namespace {

using namespace std::chrono_literals;
using testkit::DisplayTest;
using testkit::DragSource;
using testkit::pump_until;
using testkit::Record;

class WindowShell : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        // A 400×300 parent holds the default 200×100 child and leaves room for a pointer position
        // outside it at (300, 250).
        parent = display->make_parent(400, 300);
    }

    Window open_child(const std::shared_ptr<Record>& record, LogicalSize size = {200, 100},
                      std::optional<double> scale = std::nullopt) {
        WindowSettings settings;
        settings.title = "Test";
        settings.size = size;
        settings.parent = ParentWindow::xcb(parent);
        settings.scale = scale;
        auto window = open(settings, testkit::recording(record));
        // EXPECT rather than ASSERT: gtest's ASSERT macros return from the function and compile
        // only in one returning void.
        EXPECT_TRUE(window) << window.error().message;
        return std::move(*window);
    }

    // The id comes from the context the recording builder stored in the record; after close it
    // reads 0.
    xcb_window_t child(const std::shared_ptr<Record>& record) const { return record->context->window_id(); }

    xcb_get_geometry_reply_t geometry(xcb_window_t w) const { return display->geometry(w); }

    std::uint8_t map_state(xcb_window_t w) const {
        auto* reply = xcb_get_window_attributes_reply(display->connection(),
                                                      xcb_get_window_attributes(display->connection(), w), nullptr);
        // 255 stands for no reply and lies outside the protocol's map states, so any comparison
        // with a real state fails.
        const std::uint8_t state = reply ? reply->map_state : 255;
        // XCB replies are allocated with malloc and owned by the caller; free of null does
        // nothing.
        std::free(reply);
        return state;
    }

    // Pumps until the handler has seen `count` more events than `seen`.
    bool events_arrive(Window& w, const std::shared_ptr<Record>& r, std::size_t count) {
        // The target is taken from the size before pumping, so events already logged don't count;
        // pump_until's result says whether it was reached.
        const std::size_t want = r->events.size() + count;
        return pump_until(w, [&] { return r->events.size() >= want; });
    }

    xcb_window_t parent = 0;
};

TEST_F(WindowShell, OpensAMappedChildOfTheParentAndDrawsAfterTheExpose) {
    auto record = std::make_shared<Record>();
    Window window = open_child(record);
    const xcb_window_t id = child(record);
    // The parent has exactly one child, this window.
    EXPECT_EQ(display->children(parent), std::vector<xcb_window_t>{id});
    EXPECT_EQ(map_state(id), XCB_MAP_STATE_VIEWABLE);
    EXPECT_EQ(geometry(id).width, 200);
    EXPECT_EQ(geometry(id).height, 100);
    // The first draw follows the expose and so only comes from pumping; by then the damage and
    // poll counters have moved at least once.
    ASSERT_TRUE(pump_until(window, [&] { return record->draws > 0; }));
    EXPECT_GE(record->damages, 1);
    EXPECT_GE(record->polls, 1);
}

TEST_F(WindowShell, ClosingTellsTheHandlerAndLeavesNoChildBehind) {
    auto record = std::make_shared<Record>();
    Window window = open_child(record);
    // A copy of the context outlives close so its closed state can be examined.
    const auto context = record->context;
    window.pump();
    window.close();
    ASSERT_FALSE(record->events.empty());
    // WillClose is the last event the handler gets.
    EXPECT_EQ(record->events.back(), Event(WillClose{}));
    EXPECT_EQ(display->children(parent), std::vector<xcb_window_t>{});
    EXPECT_FALSE(context->is_open());
    // A closed context reports id 0 and refuses hide and new timers.
    EXPECT_EQ(context->window_id(), 0u);
    EXPECT_EQ(context->hide().error().message, "the window is closed");
    EXPECT_FALSE(context->register_timer(16ms));
}

TEST_F(WindowShell, ABuilderErrorFailsTheOpenAndLeavesNoWindow) {
    WindowSettings settings;
    // An xlib handle naming the same X window is accepted like an xcb one.
    settings.parent = ParentWindow::xlib(parent);
    std::shared_ptr<WindowContext> kept;
    const auto window =
        open(settings, [&](const std::shared_ptr<WindowContext>& context) -> Result<std::unique_ptr<WindowHandler>> {
            kept = context;
            // The window exists before the builder runs, so its id is already nonzero.
            EXPECT_NE(context->window_id(), 0u);
            return fail("no handler today");
        });
    ASSERT_FALSE(window);
    EXPECT_EQ(window.error().message, "no handler today");
    // A failing builder makes open fail with the builder's message and removes the child; the
    // context the builder kept reports closed.
    EXPECT_EQ(display->children(parent), std::vector<xcb_window_t>{});
    EXPECT_FALSE(kept->is_open());
}

TEST_F(WindowShell, AParentThatIsNoWindowFailsTheOpen) {
    WindowSettings settings;
    // The id fits an X id but names no window on the display; the message prints it in decimal,
    // 1073741823.
    settings.parent = ParentWindow::xcb(0x3FFFFFFF);
    const auto window = open(settings, testkit::recording(std::make_shared<Record>()));
    ASSERT_FALSE(window);
    EXPECT_EQ(window.error().message, "Invalid parent window handle: Xcb(1073741823)");
}

TEST_F(WindowShell, BuilderAndCallbacksRunOnTheOpeningThreadOnly) {
    auto record = std::make_shared<Record>();
    Window window = open_child(record);
    // A pump from another thread does nothing, so the expose waits for this thread.
    std::thread([&] { window.pump(); }).join();
    // No draw yet, since the other thread's pump did nothing.
    EXPECT_EQ(record->draws, 0);
    ASSERT_TRUE(pump_until(window, [&] { return record->draws > 0; }));
    // Every callback the record logged ran on this thread.
    for (const std::thread::id t : record->threads) EXPECT_EQ(t, std::this_thread::get_id());
}

TEST_F(WindowShell, TheTestShellRunsItsBuilderOnAnotherThread) {
    WindowSettings settings;
    settings.parent = ParentWindow::xcb(parent);
    std::thread::id builder_thread;
    // open_builder_elsewhere runs the builder on another thread; the builder stores its thread id
    // and fails, so no window results.
    const auto window = testkit::open_builder_elsewhere(
        settings, [&](const std::shared_ptr<WindowContext>&) -> Result<std::unique_ptr<WindowHandler>> {
            builder_thread = std::this_thread::get_id();
            return fail("built elsewhere");
        });
    ASSERT_FALSE(window);
    EXPECT_EQ(window.error().message, "built elsewhere");
    // The id was set, and it is not this thread's.
    EXPECT_NE(builder_thread, std::thread::id{});
    EXPECT_NE(builder_thread, std::this_thread::get_id());
}

TEST_F(WindowShell, TimersFireFromThePumpUntilTheirHandleIsDropped) {
    auto record = std::make_shared<Record>();
    Window window = open_child(record);
    // A zero interval is refused before any timer is made.
    EXPECT_EQ(record->context->register_timer(0ms).error().message, "a timer's interval must be positive");
    {
        auto timer = record->context->register_timer(2ms);
        ASSERT_TRUE(timer);
        // The handle lives only in this block; three fires of a 2 ms timer show that pumping
        // drives it.
        ASSERT_TRUE(pump_until(window, [&] { return record->timers >= 3; }));
    }
    // After the handle is dropped, 20 ms of pumping, ten intervals, must add no fire.
    const int fired = record->timers;
    const auto until = std::chrono::steady_clock::now() + 20ms;
    pump_until(window, [&] { return std::chrono::steady_clock::now() >= until; });
    EXPECT_EQ(record->timers, fired);
}

TEST_F(WindowShell, PointerButtonsAndTheWheelArriveInWindowPixels) {
    // From outside the child into it: entered, then moved there.
    display->move_pointer(300, 250);
    auto record = std::make_shared<Record>();
    Window window = open_child(record);
    pump_until(window, [&] { return record->draws > 0; });
    // Events from opening and drawing are cleared so the indexes below start at the move.
    record->events.clear();
    display->move_pointer(50, 40);
    ASSERT_TRUE(events_arrive(window, record, 2));
    EXPECT_EQ(record->events[0], Event(PointerEntered{}));
    EXPECT_EQ(record->events[1], Event(PointerMoved{50, 40, {}}));

    struct Case {
        std::uint8_t button;
        std::optional<Event> pressed;  // none: a wheel button, whose release says nothing
        std::optional<Event> released;
    };
    // X buttons 1, 2 and 3 are left, middle and right, and 8 and 9 are back and forward. Buttons 4
    // to 7 are the wheel: 4 and 5 scroll y by +1 and -1 line, and 6 and 7 scroll x by -1 and +1.
    const Case cases[] = {
        {1, ButtonPressed{{PointerButton::Kind::Left}, {}}, ButtonReleased{{PointerButton::Kind::Left}, {}}},
        {3, ButtonPressed{{PointerButton::Kind::Right}, {}}, std::nullopt},
        {2, ButtonPressed{{PointerButton::Kind::Middle}, {}}, std::nullopt},
        {8, ButtonPressed{{PointerButton::Kind::Back}, {}}, std::nullopt},
        {9, ButtonPressed{{PointerButton::Kind::Forward}, {}}, std::nullopt},
        {4, WheelScrolled{{ScrollDelta::Unit::Lines, 0, 1}, {}}, std::nullopt},
        {5, WheelScrolled{{ScrollDelta::Unit::Lines, 0, -1}, {}}, std::nullopt},
        {6, WheelScrolled{{ScrollDelta::Unit::Lines, -1, 0}, {}}, std::nullopt},
        {7, WheelScrolled{{ScrollDelta::Unit::Lines, 1, 0}, {}}, std::nullopt},
    };
    for (const Case& c : cases) {
        record->events.clear();
        display->button(c.button, true);
        display->button(c.button, false);
        // A wheel press gives one event and its release none. Other buttons give two, though only
        // the left button's release is compared.
        const bool wheel = c.button >= 4 && c.button <= 7;
        ASSERT_TRUE(events_arrive(window, record, wheel ? 1 : 2)) << "button " << int(c.button);
        EXPECT_EQ(record->events[0], *c.pressed) << "button " << int(c.button);
        if (c.released) {
            EXPECT_EQ(record->events[1], *c.released);
        }
    }

    // A button held shows in the state of the next motion.
    record->events.clear();
    display->button(1, true);
    display->move_pointer(60, 45);
    display->button(1, false);
    // Press, motion and release arrive in order, so the motion sits at index 1.
    ASSERT_TRUE(events_arrive(window, record, 3));
    EXPECT_EQ(record->events[1], Event(PointerMoved{60, 45, {}}));

    record->events.clear();
    // Moving back outside the child gives a single PointerLeft.
    display->move_pointer(300, 250);
    ASSERT_TRUE(events_arrive(window, record, 1));
    EXPECT_EQ(record->events[0], Event(PointerLeft{}));
}

TEST_F(WindowShell, KeysArriveAsKeyValuesWithTheirModifiersAndFocusIsReported) {
    auto record = std::make_shared<Record>();
    Window window = open_child(record);
    pump_until(window, [&] { return record->draws > 0; });
    record->events.clear();
    // Focus must reach the child before key events go to it.
    display->focus(child(record));
    ASSERT_TRUE(events_arrive(window, record, 1));
    EXPECT_EQ(record->events[0], Event(FocusGained{}));

    const ModifierState shift{.shift = true};
    const ModifierState control{.control = true};
    struct Step {
        std::uint32_t keysym;
        bool press;
        Event expected;
    };
    // As in X key events, the modifier state is the one held before each event. Pressing Shift
    // reports none, releasing it reports Shift, and keysym a with Shift held gives "A".
    const Step steps[] = {
        {XKB_KEY_a, true, KeyPressed{"a", {}}},
        {XKB_KEY_a, false, KeyReleased{"a", {}}},
        {XKB_KEY_Shift_L, true, KeyPressed{"Shift", {}}},
        {XKB_KEY_a, true, KeyPressed{"A", shift}},
        {XKB_KEY_a, false, KeyReleased{"A", shift}},
        {XKB_KEY_Shift_L, false, KeyReleased{"Shift", shift}},
        {XKB_KEY_Control_L, true, KeyPressed{"Control", {}}},
        {XKB_KEY_a, true, KeyPressed{"a", control}},
        {XKB_KEY_a, false, KeyReleased{"a", control}},
        {XKB_KEY_Control_L, false, KeyReleased{"Control", control}},
        {XKB_KEY_Return, true, KeyPressed{"Enter", {}}},
        {XKB_KEY_Return, false, KeyReleased{"Enter", {}}},
        {XKB_KEY_Left, true, KeyPressed{"ArrowLeft", {}}},
        {XKB_KEY_Left, false, KeyReleased{"ArrowLeft", {}}},
    };
    record->events.clear();
    // All steps are sent before any pumping, then compared in order.
    for (const Step& s : steps) display->key(s.keysym, s.press);
    ASSERT_TRUE(events_arrive(window, record, std::size(steps)));
    for (std::size_t i = 0; i < std::size(steps); ++i) EXPECT_EQ(record->events[i], steps[i].expected) << "step " << i;

    record->events.clear();
    // Moving focus to the parent takes it from the child.
    display->focus(parent);
    ASSERT_TRUE(events_arrive(window, record, 1));
    EXPECT_EQ(record->events[0], Event(FocusLost{}));
}

TEST_F(WindowShell, AResizeIsReportedInLogicalUnits) {
    auto record = std::make_shared<Record>();
    Window window = open_child(record);
    // At scale 1 logical and physical sizes agree, so the server width is the logical 300.
    ASSERT_TRUE(record->context->resize({300, 150}));
    ASSERT_TRUE(pump_until(window, [&] { return !record->resizes.empty(); }));
    EXPECT_EQ(record->resizes.back().first, (LogicalSize{300, 150}));
    // Each resize is logged with its scale, here 1.0 as no scale is set.
    EXPECT_EQ(record->resizes.back().second, 1.0);
    EXPECT_EQ(record->context->size(), (LogicalSize{300, 150}));
    EXPECT_EQ(geometry(child(record)).width, 300);
}

TEST_F(WindowShell, TheScaleIsTheHostsElseXftDpiOver96ElseOne) {
    {
        auto record = std::make_shared<Record>();
        Window window = open_child(record);
        // With no Xft.dpi resource and no host scale, the system scale is absent and the scale is
        // 1.
        EXPECT_EQ(record->context->system_scale(), std::nullopt);
        EXPECT_EQ(record->context->scale(), 1.0);
    }
    // Xft.dpi 144 gives 144 / 96 = 1.5; the Xcursor line sits beside it in the resources.
    display->set_resources("Xcursor.size:\t24\nXft.dpi:\t144\n");
    {
        auto record = std::make_shared<Record>();
        Window window = open_child(record, {200, 100});
        EXPECT_EQ(record->context->system_scale(), 1.5);
        EXPECT_EQ(record->context->host_scale(), std::nullopt);
        EXPECT_EQ(record->context->scale(), 1.5);
        // The server size is the logical size times the scale: 200 × 1.5 = 300 and 100 × 1.5 =
        // 150, while size() stays logical.
        EXPECT_EQ(geometry(child(record)).width, 300);
        EXPECT_EQ(geometry(child(record)).height, 150);
        EXPECT_EQ(record->context->size(), (LogicalSize{200, 100}));
    }
    {
        auto record = std::make_shared<Record>();
        // A host scale from the settings wins over Xft.dpi: 100 × 2.0 = 200 pixels wide.
        Window window = open_child(record, {100, 50}, 2.0);
        EXPECT_EQ(record->context->host_scale(), 2.0);
        EXPECT_EQ(record->context->scale(), 2.0);
        EXPECT_EQ(geometry(child(record)).width, 200);
    }
}

TEST_F(WindowShell, HideShowAndPointerShapes) {
    auto record = std::make_shared<Record>();
    Window window = open_child(record);
    // Requests of two clients reach the server in no fixed order: wait for the state.
    ASSERT_TRUE(record->context->hide());
    // Each request is waited out through the map state the server reports.
    EXPECT_TRUE(pump_until(window, [&] { return map_state(child(record)) == XCB_MAP_STATE_UNMAPPED; }));
    ASSERT_TRUE(record->context->show());
    EXPECT_TRUE(pump_until(window, [&] { return map_state(child(record)) == XCB_MAP_STATE_VIEWABLE; }));
    // Each of the six shapes must be set without error.
    for (const PointerShape shape :
         {PointerShape::Default, PointerShape::PointingHand, PointerShape::Grabbing, PointerShape::ResizeNorthSouth,
          PointerShape::ResizeEastWest, PointerShape::Text}) {
        const auto set = record->context->set_pointer_shape(shape);
        EXPECT_TRUE(set) << int(shape) << ": " << set.error().message;
    }
}

class WindowDrop : public WindowShell {
protected:
    // Runs one drag from entering at (30, 20) to the drop and the target's XdndFinished.
    void drag_and_drop(Window& window, DragSource& source, xcb_window_t target, const std::vector<std::string>& types) {
        // Each wait also runs source.process() so the source's connection reads the target's
        // XdndStatus and XdndFinished replies.
        source.enter(target, types);
        source.position(target, 30, 20);
        ASSERT_TRUE(pump_until(
            window, [&] { return source.status.has_value(); }, [&] { source.process(); }));
        source.position(target, 35, 25);
        // The old status is cleared so the wait needs a fresh reply to the second position.
        source.status.reset();
        ASSERT_TRUE(pump_until(
            window, [&] { return source.status.has_value(); }, [&] { source.process(); }));
        source.drop(target);
        ASSERT_TRUE(pump_until(
            window, [&] { return source.finished.has_value(); }, [&] { source.process(); }));
    }
};

TEST_F(WindowDrop, ADropOfUrisArrivesAsTheLocalFilesDecoded) {
    auto record = std::make_shared<Record>();
    Window window = open_child(record);
    // Of the four lines only the two file URIs count: the http line and the comment line are left
    // out, and %20 decodes to a space.
    DragSource source(*display,
                      "file:///tmp/My%20Preset.preset\r\nhttp://example.com/x.preset\r\n"
                      "# a comment\r\nfile:///home/ana/b.preset\r\n");
    drag_and_drop(window, source, child(record), {"text/uri-list", "text/plain"});
    ASSERT_EQ(record->events.size(), 3u);
    // The first position yields DragEntered and the second DragMoved, and the drop reports the
    // last position.
    EXPECT_EQ(record->events[0], Event(DragEntered{30, 20, {}}));
    EXPECT_EQ(record->events[1], Event(DragMoved{35, 25, {}}));
    EXPECT_EQ(record->events[2], Event(DragDropped{35, 25, {}, {"/tmp/My Preset.preset", "/home/ana/b.preset"}}));
    ASSERT_TRUE(source.status && source.finished);
    EXPECT_TRUE(source.status->accepted);
    // Both the status and the finished message accept, with the copy action.
    EXPECT_EQ(source.status->action, display->atom("XdndActionCopy"));
    EXPECT_TRUE(source.finished->accepted);
    EXPECT_EQ(source.finished->action, display->atom("XdndActionCopy"));
}

TEST_F(WindowDrop, UrisOfferedInTheTypeListAreFoundThere) {
    auto record = std::make_shared<Record>();
    Window window = open_child(record);
    DragSource source(*display, "file:///a.preset\r\n");
    // Four types exceed the three an XDND enter message carries, so the uri list, fourth here, is
    // found only in the type list.
    drag_and_drop(window, source, child(record), {"text/plain", "UTF8_STRING", "STRING", "text/uri-list"});
    ASSERT_FALSE(record->events.empty());
    EXPECT_EQ(record->events.back(), Event(DragDropped{35, 25, {}, {"/a.preset"}}));
    EXPECT_TRUE(source.finished->accepted);
}

TEST_F(WindowDrop, ARefusedDragOrOneWithoutUrisIsNotAcceptedAndDropsNoFiles) {
    struct Case {
        const char* name;
        std::vector<std::string> types;
        EventStatus answer;
    };
    const Case cases[] = {
        {"handler ignores the drag", {"text/uri-list"}, EventStatus::Ignored},
        {"no uri list offered", {"text/plain", "UTF8_STRING"}, EventStatus::AcceptDrop},
    };
    for (const Case& c : cases) {
        auto record = std::make_shared<Record>();
        // The handler answers every event with the case's status.
        record->answer = [&](const Event&) { return c.answer; };
        Window window = open_child(record);
        DragSource source(*display, "file:///a.preset\r\n");
        drag_and_drop(window, source, child(record), c.types);
        ASSERT_TRUE(source.status && source.finished) << c.name;
        EXPECT_FALSE(source.status->accepted) << c.name;
        EXPECT_FALSE(source.finished->accepted) << c.name;
        // Either way the drop still reaches the handler, with no files, and the source is told it
        // was not accepted.
        EXPECT_EQ(record->events.back(), Event(DragDropped{35, 25, {}, {}})) << c.name;
    }
}

TEST_F(WindowDrop, ADragThatLeavesIsReportedAndItsLaterDropIgnored) {
    auto record = std::make_shared<Record>();
    Window window = open_child(record);
    DragSource source(*display, "file:///a.preset\r\n");
    // Enter, position, leave and drop are all sent before any pumping.
    source.enter(child(record), {"text/uri-list"});
    source.position(child(record), 30, 20);
    source.leave(child(record));
    source.drop(child(record));
    // Two events come: DragEntered from the position, then DragLeft.
    ASSERT_TRUE(events_arrive(window, record, 2));
    const auto until = std::chrono::steady_clock::now() + 20ms;
    // Pumping 20 ms more lets any handling of the late drop show; none may come, and no
    // XdndFinished is sent.
    pump_until(
        window, [&] { return std::chrono::steady_clock::now() >= until; }, [&] { source.process(); });
    ASSERT_EQ(record->events.size(), 2u);
    EXPECT_EQ(record->events[1], Event(DragLeft{}));
    EXPECT_FALSE(source.finished);
}

}  // namespace
}  // namespace skeinframe::window
