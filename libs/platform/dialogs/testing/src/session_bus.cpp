/*
 * Starts a private session bus for a test, or a socket that takes connections and never answers,
 * and points DBUS_SESSION_BUS_ADDRESS at it while the object lives. SessionBus writes a config
 * into its folder, spawns dbus-daemon with its stdout on a pipe, and takes the first line the
 * daemon prints as the address. SilentBus binds a socket in its folder, and a thread accepts and
 * holds connections until destruction. Both set the environment override last and drop it first in
 * their destructors, so the variable never names a bus that is being torn down.
 */
#include "platform_dialogs_testing/session_bus.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

// Passed to posix_spawnp so that the daemon inherits the test's environment, PATH included.
extern char** environ;

namespace skeinframe::dialogs::testing {

namespace {

// A session bus that listens only on a socket in the test's folder.
std::string bus_config(const std::filesystem::path& dir) {
    // Every name may be owned and every message sent, so fake services can claim any well-known
    // name. The one listening socket is the file "bus" in the given folder.
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path=" +
           (dir / "bus").native() +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

// How long the daemon may take to print its address, in milliseconds.
constexpr int START_TIMEOUT_MS = 10000;

}  // namespace

SessionBus::SessionBus() {
    // The daemon reads its config only at start, so the file must exist before the spawn.
    const std::filesystem::path config = dir_.path() / "bus.conf";
    write_file(config, bus_config(dir_.path()));

    int fds[2];
    // O_CLOEXEC keeps both ends out of the child except the write end, which dup2 places on fd 1.
    // Once the parent closes its own write end, a read returns end of file if the daemon exits.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        // Returning here leaves env_ unset, so the code under test sees the inherited environment.
        ADD_FAILURE() << "pipe2 failed";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    // It complains of limits it may not raise in a container; nothing a test needs to hear.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string config_arg = "--config-file=" + config.native();
    // posix_spawn wants mutable char*, hence the named arrays. --nofork keeps the daemon as the
    // spawned child, so pid_ is the process to kill and reap. --print-address=1 writes to fd 1,
    // the pipe.
    char name[] = "dbus-daemon", nofork[] = "--nofork", print[] = "--print-address=1";
    char* argv[] = {name, config_arg.data(), nofork, print, nullptr};
    // posix_spawnp returns an error number instead of setting errno, which is why err goes to
    // strerror.
    const int err = ::posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (err != 0) {
        ::close(fds[0]);
        // Marks that there is no child, so the destructor neither kills nor waits.
        pid_ = -1;
        ADD_FAILURE() << "dbus-daemon could not be started: " << std::strerror(err);
        return;
    }
    std::string line;
    pollfd p{fds[0], POLLIN, 0};
    // Reads stop at a newline, at a poll that sees no data for START_TIMEOUT_MS, or at end of file
    // or an error. Each poll waits afresh, so a daemon that sends its bytes slowly can take longer
    // than one timeout.
    while (line.find('\n') == std::string::npos && ::poll(&p, 1, START_TIMEOUT_MS) > 0) {
        char buffer[256];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    // Only text before the first newline counts. Bytes without a newline give no address, for
    // example after the daemon exits mid-line.
    if (const std::size_t end = line.find('\n'); end != std::string::npos) address_ = line.substr(0, end);
    if (address_.empty()) ADD_FAILURE() << "dbus-daemon printed no address";
    // Never empty: an empty address would send the code under test to the user's own bus.
    env_ = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS",
                                       address_.empty() ? std::string(NO_BUS_ADDRESS) : address_);
}

SessionBus::~SessionBus() {
    // The override goes first, so the variable stops naming the bus before the daemon is stopped.
    env_.reset();
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        // waitpid is retried on EINTR so that the daemon is reaped and not left a zombie.
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {}
    }
}

SilentBus::SilentBus() {
    const std::string path = (dir_.path() / "bus").native();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // sun_path must also hold the terminating NUL, so the path has to be strictly shorter. On
    // Linux sun_path is 108 bytes, which allows at most 107 characters.
    if (path.size() >= sizeof addr.sun_path) {
        ADD_FAILURE() << "the socket's path is too long: " << path;
    } else {
        // The copy includes the NUL.
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        // Non-blocking means an accept4 after a readiness that no longer holds returns at once.
        // That lets run go back and check stop_.
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener_, 16) != 0) {
            ADD_FAILURE() << "the silent bus could not listen: " << std::strerror(errno);
        } else {
            // The thread starts only once the socket listens, so run always has a valid listener_.
            thread_ = std::thread(&SilentBus::run, this);
        }
    }
    // Never a bus that answers: with no socket, the address still names nobody.
    env_ = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path);
}

SilentBus::~SilentBus() {
    // The override is dropped first, then stop_ is set and the thread joined before listener_ is
    // closed, since run polls listener_ until it sees stop_.
    env_.reset();
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

// Polls in 10 ms steps, so stop_ is noticed within about that long. Accepted sockets stay open and
// unread in taken, so a client connects and then hears nothing. They are closed only when the loop
// ends.
void SilentBus::run() {
    std::vector<int> taken;
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0) continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        taken.push_back(fd);
        ++taken_;
    }
    for (const int fd : taken) ::close(fd);
}

}  // namespace skeinframe::dialogs::testing
