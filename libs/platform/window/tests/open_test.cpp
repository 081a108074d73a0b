/*
 * Checks what open does before and at the display connection. Parent handles that cannot name an X
 * window fail with a message describing the handle, and a display that cannot be reached fails as
 * an error value. Handles also describe and convert themselves. The builder never fails the test
 * if reached, and ScopedEnv sets DISPLAY for the length of one test.
 */
#include "platform_window/window.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace skeinframe::window {
namespace {

// A builder that must not be reached.
Result<std::unique_ptr<WindowHandler>> never(const std::shared_ptr<WindowContext>&) {
    ADD_FAILURE() << "the builder ran";
    return fail("unreachable");
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv, which may change the string getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // With no old value the variable is removed rather than left at the test's value.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(OpenWindow, AnUnusableParentHandleFailsBeforeAnythingIsMade) {
    struct Case {
        ParentWindow parent;
        const char* message;
    };
    // Zero, a value over 32 bits printed in decimal, and a default ParentWindow, which describes
    // itself as Xlib(0).
    const Case cases[] = {
        {ParentWindow::xlib(0), "Invalid parent window handle: Xlib(0)"},
        {ParentWindow::xlib(0x100000000ull), "Invalid parent window handle: Xlib(4294967296)"},
        {ParentWindow{}, "Invalid parent window handle: Xlib(0)"},
    };
    // No display is reached for these, so the display in use does not matter.
    const ScopedEnv display("DISPLAY", ":299.7");
    for (const Case& c : cases) {
        WindowSettings settings;
        settings.parent = c.parent;
        const auto window = open(settings, never);
        ASSERT_FALSE(window) << c.message;
        EXPECT_EQ(window.error().message, c.message);
    }
}

TEST(OpenWindow, WithoutADisplayTheOpenFailsAsAValue) {
    const ScopedEnv display("DISPLAY", ":299.7");
    WindowSettings settings;
    // A usable handle, so the failure comes from connecting to DISPLAY.
    settings.parent = ParentWindow::xlib(0x400001);
    const auto window = open(settings, never);
    ASSERT_FALSE(window);
    EXPECT_EQ(window.error().message, "Could not connect to the X display");
}

TEST(OpenWindow, ParentHandlesDescribeThemselves) {
    EXPECT_EQ(ParentWindow::xcb(4194305).describe(), "Xcb(4194305)");
    // The largest 32-bit value is kept whole as the X id.
    EXPECT_EQ(ParentWindow::xlib(0xFFFFFFFFull).x_id(), 0xFFFFFFFFu);
    EXPECT_EQ(ParentWindow::xcb(0x400001).x_id(), 0x400001u);
}

}  // namespace
}  // namespace skeinframe::window
