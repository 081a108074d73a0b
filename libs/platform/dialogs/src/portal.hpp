#pragma once
// The primary dialog: the desktop portal's org.freedesktop.portal.FileChooser, asked over a
// private connection to the session bus of its own (a host may be using the shared one).

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform_dialogs/file_dialog.hpp"

struct DBusConnection;
struct DBusMessage;

namespace skeinframe::dialogs::detail {

/// One libdbus message, released when dropped.
struct MessageUnref {
    void operator()(DBusMessage* m) const;
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

/// The bus path of the Request object a portal makes for a caller and its handle token.
std::string portal_request_path(std::string_view unique_name, std::string_view token);

class PortalDialog {
public:
    /// Opens a private connection to the session bus; none when there is no bus to connect to
    /// or the request can't be put into a message. Nothing here waits on the bus: poll carries
    /// the bus's handshake on, asks who owns the portal's name and then sends the request.
    static std::optional<PortalDialog> start(const DialogRequest& request);

    PortalDialog(PortalDialog&&) noexcept;
    PortalDialog& operator=(PortalDialog&&) = delete;
    /// Asks the portal to close a request still open, then closes the connection.
    ~PortalDialog();

    enum class Answer : std::uint8_t {
        Waiting,
        Finished,  ///< `outcome` holds the result
        /// No portal can be asked (nobody owns its name, the bus refuses us or says nothing
        /// in time) or it refused the call: another dialog should be tried
        Unavailable,
    };
    struct Poll {
        Answer answer = Answer::Waiting;
        DialogPoll outcome;
    };
    /// Reads what has arrived and sends what is due, without blocking. Only the portal's own
    /// connection is listened to, and only on the request's path.
    Poll poll();

private:
    struct ConnectionCloser {
        void operator()(DBusConnection* c) const;
    };
    using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;

    // What the connection waits for, in order, before the portal is asked.
    enum class Step : std::uint8_t {
        Hello,          // the bus's greeting, which names us
        NameOwner,      // who owns the portal's name
        ResponseMatch,  // the rule that passes on the portal's Response signals
        OwnerMatch,     // the rule that tells when the portal leaves the bus
        Asked,          // the request has gone to the portal
    };

    PortalDialog(Connection connection, Message call);
    /// The steps before the request; Unavailable when one fails or the bus takes too long.
    Poll set_up();
    /// Sends what the step after `reply` needs; false when the bus refused or we ran out of
    /// memory.
    bool advance(DBusMessage* reply);

    Connection connection_;
    Message call_;                                    // the request, until it is sent
    std::chrono::steady_clock::time_point deadline_;  // for the steps before the request
    Step step_ = Step::Hello;
    std::uint32_t awaited_serial_ = 0;  // the bus call whose reply the step waits for
    std::string unique_name_;           // ours, from the bus's greeting
    std::string owner_;                 // the portal's unique bus name, resolved before the call
    std::string request_path_;          // where the portal's Request lives, by the naming rule
    std::string handle_path_;           // where the call's answer says it lives (older portals differ)
    std::uint32_t call_serial_ = 0;
    bool finished_ = false;
};

}  // namespace skeinframe::dialogs::detail
