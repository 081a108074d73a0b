#pragma once
// A second client of the test display: it makes the parent window, reads pixels back, sends
// input through XTest and plays an XDND drag source, as a host and the user would.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "platform_window/window.hpp"

namespace skeinframe::window::testkit {

/// Waits until the server has handled every request sent so far on a connection, such as a
/// window's own: requests of two clients reach the server in no fixed order.
void sync(xcb_connection_t* connection);

class TestDisplay {
public:
    /// None when $DISPLAY is unset or cannot be reached.
    static std::unique_ptr<TestDisplay> connect();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;
    ~TestDisplay();

    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return screen_->root; }
    xcb_atom_t atom(std::string_view name) const;

    /// A mapped top-level window at (0, 0) that no window manager moves; it goes with the display.
    xcb_window_t make_parent(std::uint16_t width, std::uint16_t height);
    std::vector<xcb_window_t> children(xcb_window_t window) const;
    /// The window's geometry as the server has it now; all zero once the window is gone.
    xcb_get_geometry_reply_t geometry(xcb_window_t window) const;
    /// The rectangle's pixels as 0x00RRGGBB words, rows top to bottom.
    std::vector<std::uint32_t> pixels(xcb_window_t window, std::int16_t x, std::int16_t y, std::uint16_t w,
                                      std::uint16_t h) const;
    /// Waits until the server has handled every request sent so far.
    void sync() const { testkit::sync(connection_); }
    /// The clients connected to the server now and the resources they hold in all (windows,
    /// pixmaps, graphics contexts, cursors, shared-memory segments ...), through the X-Resource
    /// extension; none without it.
    struct Usage {
        std::uint32_t clients = 0;
        std::uint32_t resources = 0;
        friend bool operator==(const Usage&, const Usage&) = default;
    };
    std::optional<Usage> usage() const;

    // Input through XTest; positions on the root window, which the parent's origin is at.
    void move_pointer(std::int16_t x, std::int16_t y) const;
    void button(std::uint8_t button, bool press) const;
    /// Presses or releases the key that types `keysym` without a modifier.
    void key(std::uint32_t keysym, bool press) const;
    void focus(xcb_window_t window) const;

    /// Replaces the root window's resource database (RESOURCE_MANAGER); the old one comes back
    /// when the display is dropped.
    void set_resources(std::string_view text);

private:
    TestDisplay(xcb_connection_t* connection, xcb_screen_t* screen);
    void fake(std::uint8_t type, std::uint8_t detail, std::int16_t x = 0, std::int16_t y = 0) const;

    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
    std::vector<xcb_window_t> made_;
    std::optional<std::string> saved_resources_;
};

/// An XDND drag source on the test display: its own window, the messages of a drag, and the
/// answer to the target's request for the dropped text/uri-list.
class DragSource {
public:
    DragSource(TestDisplay& display, std::string uri_list);

    xcb_window_t window() const { return window_; }
    /// XdndEnter offering the types (more than three go through XdndTypeList).
    void enter(xcb_window_t target, const std::vector<std::string>& types);
    void position(xcb_window_t target, std::int16_t root_x, std::int16_t root_y);
    void leave(xcb_window_t target);
    void drop(xcb_window_t target);
    /// Handles the source's events: the target's XdndStatus and XdndFinished and its selection
    /// request.
    void process();

    struct Status {
        bool accepted = false;
        xcb_atom_t action = XCB_NONE;
    };
    /// The last XdndStatus, none before the first.
    std::optional<Status> status;
    /// The XdndFinished, none before it came.
    std::optional<Status> finished;

private:
    void send(xcb_window_t target, std::string_view type, const std::array<std::uint32_t, 5>& data);

    TestDisplay& display_;
    std::string uri_list_;
    xcb_window_t window_;
};

/// Tests that need the display; skipped when $DISPLAY is unset.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = TestDisplay::connect();
        if (!display) GTEST_SKIP() << "needs an X display ($DISPLAY)";
    }
    std::unique_ptr<TestDisplay> display;
};

/// Display tests run with MIT-SHM images (parameter true) and with plain ones (false, forced
/// through SKEINFRAME_NO_SHM); instantiate with ::testing::Bool() and `path_name`.
class SharedMemoryDisplayTest : public DisplayTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    static std::string path_name(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Shm" : "PutImage"; }
};

/// Pumps the window (and runs `also`, when given) until `done` holds, for at most `timeout`;
/// returns whether it does.
bool pump_until(Window& window, const std::function<bool()>& done, const std::function<void()>& also = {},
                std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

/// Opens a window as `open` does, but runs the builder on a thread of its own: a shell that
/// does not call its builder on the opening thread.
Result<Window> open_builder_elsewhere(WindowSettings settings, Builder builder);

}  // namespace skeinframe::window::testkit
