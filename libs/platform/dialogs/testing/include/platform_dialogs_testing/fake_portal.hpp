#pragma once
// A stand-in for the desktop portal's file chooser on a test's private session bus: a thread
// with a connection of its own that owns org.freedesktop.portal.Desktop and answers OpenFile
// and SaveFile as the test tells it to.

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform_dialogs_testing/session_bus.hpp"

namespace skeinframe::dialogs::testing {

/// One OpenFile or SaveFile call as the portal received it.
struct PortalCall {
    std::string method;
    std::string sender;       // the caller's unique name
    std::string destination;  // the name the call was sent to
    std::string parent_window;
    std::string title;
    std::string handle_token;
    std::optional<std::string> current_name;
    /// Each filter's name and its patterns as "<kind>:<pattern>" ("0:*.preset").
    std::vector<std::pair<std::string, std::vector<std::string>>> filters;
};

class FakePortal {
public:
    enum class Reply : std::uint8_t {
        Choose,     ///< Response 0 with the URI
        Cancel,     ///< Response 1
        Hold,       ///< no Response until release(), then Response 1
        Refuse,     ///< an error instead of a request handle
        Vanish,     ///< hands out the request, then leaves the bus
        OldHandle,  ///< hands out a handle path of its own and responds there (older portals)
        /// Before answering as Choose: a Response carrying IMPOSTOR_URI from another connection
        /// on the request's path, and one from the portal on another path.
        Impostors,
    };
    static constexpr const char* IMPOSTOR_URI = "file:///impostor.preset";

    /// Owns the portal's name on the bus before it returns.
    explicit FakePortal(const SessionBus& bus, Reply reply = Reply::Cancel, std::string uri = {});
    FakePortal(const FakePortal&) = delete;
    FakePortal& operator=(const FakePortal&) = delete;
    ~FakePortal();

    /// How the following calls are answered.
    void set_reply(Reply reply, std::string uri = {});
    std::vector<PortalCall> calls() const;
    /// Answers the held requests as cancelled.
    void release() { release_ = true; }
    /// The object paths on which Request.Close was called.
    std::vector<std::string> closed() const;
    /// Waits (up to seconds) until Close has been called on some path.
    bool wait_closed() const;

private:
    void run(std::string address);

    mutable std::mutex mutex_;
    Reply reply_;
    std::string uri_;
    std::vector<PortalCall> calls_;
    std::vector<std::string> closed_;
    std::vector<std::pair<std::string, std::string>> held_;  // (path, caller); portal thread only
    std::atomic<bool> release_{false};
    std::atomic<bool> stop_{false};
    std::atomic<int> ready_{0};  // 1 owning the name, -1 failed
    std::thread thread_;
};

/// The "file://" URI of a path, every byte but unreserved ones and "/" escaped.
std::string file_uri(const std::filesystem::path& path);

}  // namespace skeinframe::dialogs::testing
