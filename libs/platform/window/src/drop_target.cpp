/*
 * Follows one XDND drag at a time over our window. An enter records the source, its version and
 * whether it offers text/uri-list. Positions are translated to window coordinates, shown to the
 * handler as DragEntered or DragMoved, and answered with a status that accepts a copy only when
 * the list is offered and the handler returned AcceptDrop. A drop of an accepted drag requests the
 * selection, and the later SelectionNotify turns the list into local files for DragDropped; every
 * drop ends with XdndFinished and `reset`.
 */
#include "drop_target.hpp"

#include <unistd.h>

#include <climits>
#include <string_view>

#include "uri_list.hpp"
#include "x_reply.hpp"

namespace skeinframe::window {

namespace {

// A text/uri-list larger than this (in 32-bit units) is cut; drops name a few files.
constexpr std::uint32_t MAX_URI_LIST_WORDS = 1u << 18;
constexpr xcb_atom_t NO_ATOM = XCB_NONE;

// Gives the host name that `local_files` compares file URIs against. One byte is held back so the
// array stays null-terminated even when the name is cut, and a failure yields an empty name.
std::string local_host_name() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

}  // namespace

DropTarget::DropTarget(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root, const DropAtoms& atoms)
    : connection_(connection), window_(window), root_(root), atoms_(atoms), host_name_(local_host_name()) {}

void DropTarget::reset() {
    source_ = XCB_NONE;
    version_ = 0;
    uri_list_ = false;
    positioned_ = false;
    accepted_ = false;
    awaiting_data_ = false;
}

void DropTarget::send(xcb_window_t to, xcb_atom_t type, const std::array<std::uint32_t, 5>& data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = to;
    event.type = type;
    for (std::size_t i = 0; i < data.size(); ++i) event.data.data32[i] = data[i];
    xcb_send_event(connection_, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
}

bool DropTarget::offers_uri_list(const xcb_client_message_event_t& enter) {
    const std::uint32_t* d = enter.data.data32;
    // Bit 0 clear in the enter's second word means the source lists its types, at most three, in
    // words 2 to 4 rather than in XdndTypeList.
    if ((d[1] & 1) == 0) {
        return d[2] == atoms_.uri_list || d[3] == atoms_.uri_list || d[4] == atoms_.uri_list;
    }
    // More than three types: the source lists them in its XdndTypeList property.
    const XReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, source_, atoms_.type_list, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->format != 32) return false;
    const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (types[i] == atoms_.uri_list) return true;
    }
    return false;
}

void DropTarget::finish(bool accepted) {
    send(source_, atoms_.finished, {window_, accepted ? 1u : 0u, accepted ? atoms_.action_copy : NO_ATOM, 0, 0});
    reset();
}

void DropTarget::deliver_drop(std::vector<std::filesystem::path> paths, const Deliver& deliver) {
    // A drop counts as accepted only when it yielded at least one local file. Refused or empty
    // drops still reach the handler, with empty `paths`, before the source is told.
    const bool accepted = !paths.empty();
    deliver(DragDropped{x_, y_, {}, std::move(paths)});
    finish(accepted);
}

bool DropTarget::on_client_message(const xcb_client_message_event_t& message, const Deliver& deliver) {
    if (message.format != 32) return false;
    const std::uint32_t* d = message.data.data32;
    const xcb_atom_t type = message.type;
    if (type == atoms_.enter) {
        // A new enter while an earlier drag was shown to the handler closes that one first, so the
        // handler never sees two drags at once.
        if (source_ != XCB_NONE && positioned_) deliver(DragLeft{});
        reset();
        source_ = d[0];
        // The top byte of the enter's second word is the source's protocol version.
        version_ = d[1] >> 24;
        uri_list_ = offers_uri_list(message);
        return true;
    }
    if (type != atoms_.position && type != atoms_.leave && type != atoms_.drop) return false;
    // Messages of another drag than the one that entered are not ours to answer.
    if (source_ == XCB_NONE || d[0] != source_) return true;

    if (type == atoms_.position) {
        // The root position packs x in the high and y in the low 16 bits, both signed: 0x00640032
        // gives (100, 50). When the translation fails, the last known position stays.
        const auto root_x = static_cast<std::int16_t>(d[2] >> 16);
        const auto root_y = static_cast<std::int16_t>(d[2] & 0xFFFF);
        const XReply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, root_, window_, root_x, root_y), nullptr));
        if (at) {
            x_ = at->dst_x;
            y_ = at->dst_y;
        }
        const EventStatus status = positioned_ ? deliver(DragMoved{x_, y_, {}}) : deliver(DragEntered{x_, y_, {}});
        positioned_ = true;
        // Decided again on each position, so the handler may change its answer as the pointer
        // moves.
        accepted_ = uri_list_ && status == EventStatus::AcceptDrop;
        // Bit 1: keep sending positions; the empty rectangle asks for them everywhere.
        send(source_, atoms_.status,
             {window_, (accepted_ ? 1u : 0u) | 2u, 0, 0, accepted_ ? atoms_.action_copy : NO_ATOM});
    } else if (type == atoms_.leave) {
        if (positioned_) deliver(DragLeft{});
        reset();
    } else if (type == atoms_.drop) {
        if (!accepted_) {
            deliver_drop({}, deliver);
            return true;
        }
        // Sources of version 1 and later send the drop's timestamp, which the selection request
        // then carries.
        const xcb_timestamp_t time = version_ >= 1 ? d[2] : XCB_CURRENT_TIME;
        xcb_convert_selection(connection_, window_, atoms_.selection, atoms_.uri_list, atoms_.selection, time);
        xcb_flush(connection_);
        awaiting_data_ = true;
    }
    return true;
}

bool DropTarget::on_selection_notify(const xcb_selection_notify_event_t& notify, const Deliver& deliver) {
    // Only the answer to the conversion requested by a handled drop is ours.
    if (!awaiting_data_ || notify.requestor != window_ || notify.selection != atoms_.selection) return false;
    std::vector<std::filesystem::path> paths;
    // A property of None means the source refused the conversion, so the drop is delivered without
    // files.
    if (notify.property != XCB_NONE) {
        // The property is deleted as it is read (delete is 1), and at most MAX_URI_LIST_WORDS
        // words of it are fetched.
        const XReply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 1, window_, notify.property, XCB_GET_PROPERTY_TYPE_ANY,
                                                    0, MAX_URI_LIST_WORDS),
                                   nullptr));
        if (reply && reply->format == 8) {
            const std::string_view text(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
            paths = local_files(text, host_name_);
        }
    }
    deliver_drop(std::move(paths), deliver);
    return true;
}

}  // namespace skeinframe::window
