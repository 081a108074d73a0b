#pragma once
// The window's side of XDND: it tells sources whether a drag may drop, fetches the dropped
// text/uri-list and reports the local files among it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <xcb/xcb.h>

#include "platform_window/event.hpp"
#include "platform_window/handler.hpp"

namespace skeinframe::window {

/// The XDND version we speak.
inline constexpr std::uint32_t XDND_VERSION = 5;

struct DropAtoms {
    xcb_atom_t aware = XCB_NONE;
    xcb_atom_t enter = XCB_NONE;
    xcb_atom_t position = XCB_NONE;
    xcb_atom_t status = XCB_NONE;
    xcb_atom_t leave = XCB_NONE;
    xcb_atom_t drop = XCB_NONE;
    xcb_atom_t finished = XCB_NONE;
    xcb_atom_t selection = XCB_NONE;
    xcb_atom_t type_list = XCB_NONE;
    xcb_atom_t action_copy = XCB_NONE;
    xcb_atom_t uri_list = XCB_NONE;
};

class DropTarget {
public:
    /// Hands an event to the handler and returns its answer.
    using Deliver = std::function<EventStatus(const Event&)>;

    DropTarget(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root, const DropAtoms& atoms);

    /// Handles an XDND client message; false for any other message.
    bool on_client_message(const xcb_client_message_event_t& message, const Deliver& deliver);
    /// Handles the answer to our request for the dropped data; false when it is not ours.
    bool on_selection_notify(const xcb_selection_notify_event_t& notify, const Deliver& deliver);

private:
    void send(xcb_window_t to, xcb_atom_t type, const std::array<std::uint32_t, 5>& data);
    void finish(bool accepted);
    void deliver_drop(std::vector<std::filesystem::path> paths, const Deliver& deliver);
    bool offers_uri_list(const xcb_client_message_event_t& enter);
    void reset();

    xcb_connection_t* connection_;
    xcb_window_t window_;
    xcb_window_t root_;
    DropAtoms atoms_;
    std::string host_name_;

    // The drag in progress: its source (XCB_NONE when there is none) and what we know of it.
    xcb_window_t source_ = XCB_NONE;
    std::uint32_t version_ = 0;
    bool uri_list_ = false;
    bool positioned_ = false;
    bool accepted_ = false;
    bool awaiting_data_ = false;
    double x_ = 0;
    double y_ = 0;
};

}  // namespace skeinframe::window
