#pragma once
// The primary dialog: the desktop portal's org.freedesktop.portal.FileChooser, asked over a
// private connection to the session bus of its own (a host may be using the shared one).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform_dialogs/file_dialog.hpp"

struct DBusConnection;

namespace skeinframe::dialogs::detail {

/// The bus path of the Request object a portal makes for a caller and its handle token.
std::string portal_request_path(std::string_view unique_name, std::string_view token);

class PortalDialog {
public:
    /// Sends the request to the portal; none when no portal can be asked (no session bus,
    /// nobody owns the portal's name, the bus refuses us).
    static std::optional<PortalDialog> start(const DialogRequest& request);

    PortalDialog(PortalDialog&&) noexcept;
    PortalDialog& operator=(PortalDialog&&) = delete;
    /// Asks the portal to close a request still open, then closes the connection.
    ~PortalDialog();

    enum class Answer : std::uint8_t {
        Waiting,
        Finished,     ///< `outcome` holds the result
        Unavailable,  ///< the portal refused the call: another dialog should be tried
    };
    struct Poll {
        Answer answer = Answer::Waiting;
        DialogPoll outcome;
    };
    /// Reads what has arrived without blocking. Only the portal's own connection is listened
    /// to, and only on the request's path.
    Poll poll();

private:
    struct ConnectionCloser {
        void operator()(DBusConnection* c) const;
    };
    using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;
    PortalDialog(Connection connection, std::string owner, std::string request_path, std::uint32_t serial);

    Connection connection_;
    std::string owner_;         // the portal's unique bus name, resolved before the call
    std::string request_path_;  // where the portal's Request lives, by the naming rule
    std::string handle_path_;   // where the call's answer says it lives (older portals differ)
    std::uint32_t call_serial_ = 0;
    bool finished_ = false;
};

}  // namespace skeinframe::dialogs::detail
