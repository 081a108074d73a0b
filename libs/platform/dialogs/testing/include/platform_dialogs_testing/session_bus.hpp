#pragma once
// A private session bus for one test: its own dbus-daemon, which DBUS_SESSION_BUS_ADDRESS
// names while the bus lives, so no test reaches the user's real session bus.

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform_dialogs_testing/environment.hpp"

namespace skeinframe::dialogs::testing {

/// A bus address that nobody listens on.
inline constexpr const char* NO_BUS_ADDRESS = "unix:path=/nonexistent/skeinframe-test-bus";

class SessionBus {
public:
    /// Starts dbus-daemon with a configuration that lets anyone own any name and starts no
    /// services; a test failure when it doesn't come up.
    SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;
    /// Stops the daemon and puts the old address back.
    ~SessionBus();

    const std::string& address() const { return address_; }

private:
    TempDir dir_;
    pid_t pid_ = -1;
    std::string address_;
    std::unique_ptr<ScopedEnv> env_;
};

/// Points DBUS_SESSION_BUS_ADDRESS at a socket nobody listens on, while it lives.
class NoSessionBus {
public:
    NoSessionBus() : env_("DBUS_SESSION_BUS_ADDRESS", NO_BUS_ADDRESS) {}

private:
    ScopedEnv env_;
};

/// A session bus that takes every connection and then says nothing, as a stuck bus daemon
/// does: a socket of its own that DBUS_SESSION_BUS_ADDRESS names while it lives.
class SilentBus {
public:
    SilentBus();
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;
    /// Closes the connections it took and puts the old address back.
    ~SilentBus();

    /// How many connections it has taken so far.
    int connections() const { return taken_; }

private:
    void run();

    TempDir dir_;
    int listener_ = -1;
    std::atomic<int> taken_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::unique_ptr<ScopedEnv> env_;
};

}  // namespace skeinframe::dialogs::testing
