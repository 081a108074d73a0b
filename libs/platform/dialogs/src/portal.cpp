#include "portal.hpp"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <utility>

#include "skeinframe_base/file_uri.hpp"

namespace skeinframe::dialogs::detail {

namespace {

constexpr const char* PORTAL_NAME = "org.freedesktop.portal.Desktop";
constexpr const char* PORTAL_PATH = "/org/freedesktop/portal/desktop";
constexpr const char* FILE_CHOOSER = "org.freedesktop.portal.FileChooser";
constexpr const char* REQUEST = "org.freedesktop.portal.Request";
// Each dialog has a connection, so a unique name, of its own: one token serves them all.
constexpr const char* HANDLE_TOKEN = "skeinframe";
// How long the bus may take, all told, to let us in, greet us, say who owns the portal's name
// and take our two match rules. A bus that says nothing in that time counts as none.
constexpr std::chrono::milliseconds SET_UP_TIME{2000};
// Dropping a dialog waits at most this many milliseconds for the socket to take the portal's
// Close calls.
constexpr int CLOSE_WRITE_MS = 8;

constexpr const char* CLOSED_UNEXPECTEDLY = "the file dialog closed unexpectedly";

// Response codes of org.freedesktop.portal.Request::Response.
constexpr dbus_uint32_t RESPONSE_SUCCESS = 0;

// A DBusError freed when the scope ends.
struct BusError {
    DBusError e;
    BusError() { dbus_error_init(&e); }
    BusError(const BusError&) = delete;
    BusError& operator=(const BusError&) = delete;
    ~BusError() { dbus_error_free(&e); }
    bool set() const { return dbus_error_is_set(&e); }
};

// The session bus's address from the environment: DBUS_SESSION_BUS_ADDRESS, else the user
// bus socket in XDG_RUNTIME_DIR. Never libdbus's own fallback, which would start a bus.
std::optional<std::string> session_bus_address() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || *runtime != '/') return std::nullopt;
    const std::string socket = std::string(runtime) + "/bus";
    struct stat st {};
    if (::stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return std::nullopt;
    char* escaped = dbus_address_escape_value(socket.c_str());
    if (!escaped) return std::nullopt;
    std::string address = std::string("unix:path=") + escaped;
    dbus_free(escaped);
    return address;
}

bool sent_by(DBusMessage* m, const std::string& name) {
    const char* sender = dbus_message_get_sender(m);
    return sender && name == sender;
}

// Sends a call to the bus itself, with one text argument or none; its serial, 0 when libdbus
// is out of memory. The reply is looked for by the polls.
dbus_uint32_t call_bus(DBusConnection* c, const char* method, const char* argument) {
    Message call(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, method));
    if (!call) return 0;
    if (argument && !dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &argument, DBUS_TYPE_INVALID)) return 0;
    dbus_uint32_t serial = 0;
    if (!dbus_connection_send(c, call.get(), &serial)) return 0;
    return serial;
}

// The bus's reply to the call with this serial, once it has arrived. Nothing else that comes
// before the portal is asked concerns us, so it is dropped.
Message reply_from_bus(DBusConnection* c, dbus_uint32_t serial) {
    while (Message m{dbus_connection_pop_message(c)}) {
        const int type = dbus_message_get_type(m.get());
        if ((type == DBUS_MESSAGE_TYPE_METHOD_RETURN || type == DBUS_MESSAGE_TYPE_ERROR) &&
            dbus_message_get_reply_serial(m.get()) == serial && sent_by(m.get(), DBUS_SERVICE_DBUS)) {
            return m;
        }
    }
    return nullptr;
}

// The one text a reply carries; none when it carries anything else.
std::optional<std::string> text_of(DBusMessage* reply) {
    const char* text = nullptr;
    if (!dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID)) return std::nullopt;
    return std::string(text);
}

// Writes what is queued as far as the socket takes it within a few milliseconds.
void write_out(DBusConnection* c) {
    for (int ms = 0;
         ms < CLOSE_WRITE_MS && dbus_connection_has_messages_to_send(c) && dbus_connection_get_is_connected(c); ++ms) {
        dbus_connection_read_write(c, 1);
    }
}

// Writers of the a{sv} options. Each answers false when libdbus is out of memory.
bool append_string(DBusMessageIter* it, const std::string& s) {
    const char* p = s.c_str();
    return dbus_message_iter_append_basic(it, DBUS_TYPE_STRING, &p);
}

template <class Body>
bool append_option(DBusMessageIter* options, const char* key, const char* signature, Body body) {
    DBusMessageIter entry, variant;
    if (!dbus_message_iter_open_container(options, DBUS_TYPE_DICT_ENTRY, nullptr, &entry)) return false;
    if (!dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key)) return false;
    if (!dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant)) return false;
    if (!body(&variant)) return false;
    return dbus_message_iter_close_container(&entry, &variant) && dbus_message_iter_close_container(options, &entry);
}

// One filter as (sa(us)): its name and its glob patterns (kind 0).
bool append_filter(DBusMessageIter* it, const FileFilter& filter) {
    DBusMessageIter tuple, patterns;
    if (!dbus_message_iter_open_container(it, DBUS_TYPE_STRUCT, nullptr, &tuple)) return false;
    if (!append_string(&tuple, filter.name)) return false;
    if (!dbus_message_iter_open_container(&tuple, DBUS_TYPE_ARRAY, "(us)", &patterns)) return false;
    for (const std::string& ext : filter.extensions) {
        DBusMessageIter pattern;
        const dbus_uint32_t glob = 0;
        if (!dbus_message_iter_open_container(&patterns, DBUS_TYPE_STRUCT, nullptr, &pattern)) return false;
        if (!dbus_message_iter_append_basic(&pattern, DBUS_TYPE_UINT32, &glob)) return false;
        if (!append_string(&pattern, "*." + ext)) return false;
        if (!dbus_message_iter_close_container(&patterns, &pattern)) return false;
    }
    return dbus_message_iter_close_container(&tuple, &patterns) && dbus_message_iter_close_container(it, &tuple);
}

// "x11:" and the window id in hexadecimal, or "" for none.
std::string parent_window(std::uint32_t window) {
    if (window == 0) return {};
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (; window != 0; window >>= 4) hex.insert(hex.begin(), digits[window & 0xF]);
    return "x11:" + hex;
}

bool valid_texts(const DialogRequest& r) {
    auto valid = [](const std::string& s) { return dbus_validate_utf8(s.c_str(), nullptr) != 0; };
    if (!valid(r.title) || (r.suggested_name && !valid(*r.suggested_name))) return false;
    for (const FileFilter& f : r.filters) {
        if (!valid(f.name)) return false;
        for (const std::string& e : f.extensions) {
            if (!valid("*." + e)) return false;
        }
    }
    return true;
}

// The call without its destination, which is known only once the bus has named the portal.
Message file_chooser_call(const DialogRequest& r) {
    Message m(dbus_message_new_method_call(nullptr, PORTAL_PATH, FILE_CHOOSER,
                                           r.kind == DialogKind::OpenFile ? "OpenFile" : "SaveFile"));
    if (!m) return nullptr;
    DBusMessageIter args, options;
    dbus_message_iter_init_append(m.get(), &args);
    bool good = append_string(&args, parent_window(r.parent)) && append_string(&args, r.title) &&
                dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &options);
    good = good && append_option(&options, "handle_token", "s",
                                 [](DBusMessageIter* v) { return append_string(v, HANDLE_TOKEN); });
    if (good && !r.filters.empty()) {
        good = append_option(&options, "filters", "a(sa(us))", [&](DBusMessageIter* v) {
            DBusMessageIter list;
            if (!dbus_message_iter_open_container(v, DBUS_TYPE_ARRAY, "(sa(us))", &list)) return false;
            for (const FileFilter& f : r.filters) {
                if (!append_filter(&list, f)) return false;
            }
            return dbus_message_iter_close_container(v, &list) != 0;
        });
    }
    if (good && r.kind == DialogKind::SaveFile && r.suggested_name && !r.suggested_name->empty()) {
        good = append_option(&options, "current_name", "s",
                             [&](DBusMessageIter* v) { return append_string(v, *r.suggested_name); });
    }
    good = good && dbus_message_iter_close_container(&args, &options);
    return good ? std::move(m) : nullptr;
}

// The first of the results' "uris", if any.
std::optional<std::string> first_uri(DBusMessageIter* results) {
    if (dbus_message_iter_get_arg_type(results) != DBUS_TYPE_ARRAY) return std::nullopt;
    DBusMessageIter entries;
    dbus_message_iter_recurse(results, &entries);
    for (; dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&entries)) {
        DBusMessageIter entry, value;
        dbus_message_iter_recurse(&entries, &entry);
        if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
        const char* key = nullptr;
        dbus_message_iter_get_basic(&entry, &key);
        if (std::string_view(key) != "uris" || !dbus_message_iter_next(&entry) ||
            dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT) {
            continue;
        }
        dbus_message_iter_recurse(&entry, &value);
        if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_ARRAY ||
            dbus_message_iter_get_element_type(&value) != DBUS_TYPE_STRING) {
            return std::nullopt;
        }
        DBusMessageIter uris;
        dbus_message_iter_recurse(&value, &uris);
        if (dbus_message_iter_get_arg_type(&uris) != DBUS_TYPE_STRING) return std::nullopt;
        const char* uri = nullptr;
        dbus_message_iter_get_basic(&uris, &uri);
        return std::string(uri);
    }
    return std::nullopt;
}

// What a Response signal says: Chosen with its first file, Cancelled for the user's cancel,
// for "ended some other way" and for a success without a file.
DialogPoll response_outcome(DBusMessage* m) {
    DBusMessageIter it;
    if (!dbus_message_iter_init(m, &it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_UINT32) {
        return {DialogPoll::State::Failed, {}, CLOSED_UNEXPECTEDLY};
    }
    dbus_uint32_t code = 0;
    dbus_message_iter_get_basic(&it, &code);
    if (code != RESPONSE_SUCCESS) return {DialogPoll::State::Cancelled, {}, {}};
    dbus_message_iter_next(&it);
    const std::optional<std::string> uri = first_uri(&it);
    if (!uri) return {DialogPoll::State::Cancelled, {}, {}};
    std::optional<std::filesystem::path> path = path_from_file_uri(*uri);
    if (!path) return {DialogPoll::State::Failed, {}, "the chosen file is not on this computer"};
    return {DialogPoll::State::Chosen, std::move(*path), {}};
}

}  // namespace

void MessageUnref::operator()(DBusMessage* m) const { dbus_message_unref(m); }

std::string portal_request_path(std::string_view unique_name, std::string_view token) {
    std::string sender(unique_name.starts_with(':') ? unique_name.substr(1) : unique_name);
    for (char& c : sender) {
        if (c == '.') c = '_';
    }
    return std::string(PORTAL_PATH) + "/request/" + sender + "/" + std::string(token);
}

void PortalDialog::ConnectionCloser::operator()(DBusConnection* c) const {
    dbus_connection_close(c);
    dbus_connection_unref(c);
}

PortalDialog::PortalDialog(Connection connection, Message call)
    : connection_(std::move(connection)), call_(std::move(call)) {}

PortalDialog::PortalDialog(PortalDialog&&) noexcept = default;

std::optional<PortalDialog> PortalDialog::start(const DialogRequest& request) {
    const std::optional<std::string> address = session_bus_address();
    if (!address || !valid_texts(request)) return std::nullopt;
    Message call = file_chooser_call(request);
    if (!call) return std::nullopt;
    // Opening connects the socket, which for a local bus doesn't wait; the bus's handshake is
    // left to the polls.
    BusError err;
    Connection c(dbus_connection_open_private(address->c_str(), &err.e));
    if (!c) return std::nullopt;
    // The host must outlive a bus that goes away.
    dbus_connection_set_exit_on_disconnect(c.get(), FALSE);
    // libdbus makes its sockets non-blocking already; the polls rely on it.
    if (int fd = -1; dbus_connection_get_socket(c.get(), &fd)) {
        if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0 && (flags & O_NONBLOCK) == 0) {
            ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        }
    }
    PortalDialog dialog(std::move(c), std::move(call));
    // Queued until the bus lets us in, and the first thing it hears from us then.
    dialog.awaited_serial_ = call_bus(dialog.connection_.get(), "Hello", nullptr);
    if (dialog.awaited_serial_ == 0) return std::nullopt;
    dialog.deadline_ = std::chrono::steady_clock::now() + SET_UP_TIME;
    return std::optional<PortalDialog>(std::move(dialog));
}

PortalDialog::~PortalDialog() {
    // Before the request has gone out there is nothing to close.
    if (!connection_ || finished_ || step_ != Step::Asked) return;
    for (const std::string* path : {&request_path_, &handle_path_}) {
        if (path->empty() || (path == &handle_path_ && handle_path_ == request_path_)) continue;
        Message close(dbus_message_new_method_call(owner_.c_str(), path->c_str(), REQUEST, "Close"));
        if (!close) continue;
        dbus_message_set_no_reply(close.get(), TRUE);
        dbus_connection_send(connection_.get(), close.get(), nullptr);
    }
    write_out(connection_.get());
}

bool PortalDialog::advance(DBusMessage* reply) {
    if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR) return false;
    DBusConnection* c = connection_.get();
    switch (step_) {
        case Step::Hello: {
            std::optional<std::string> name = text_of(reply);
            if (!name) return false;
            unique_name_ = std::move(*name);
            awaited_serial_ = call_bus(c, "GetNameOwner", PORTAL_NAME);
            step_ = Step::NameOwner;
            break;
        }
        case Step::NameOwner: {
            std::optional<std::string> owner = text_of(reply);
            if (!owner) return false;
            owner_ = std::move(*owner);
            // Both rules name the portal's unique name, so the bus passes on nothing of anyone
            // else's; poll checks the sender again for messages sent to us directly.
            const std::string rule =
                "type='signal',sender='" + owner_ + "',interface='" + REQUEST + "',member='Response'";
            awaited_serial_ = call_bus(c, "AddMatch", rule.c_str());
            step_ = Step::ResponseMatch;
            break;
        }
        case Step::ResponseMatch: {
            const std::string rule = std::string("type='signal',sender='") + DBUS_SERVICE_DBUS + "',interface='" +
                                     DBUS_INTERFACE_DBUS + "',member='NameOwnerChanged',arg0='" + owner_ + "'";
            awaited_serial_ = call_bus(c, "AddMatch", rule.c_str());
            step_ = Step::OwnerMatch;
            break;
        }
        case Step::OwnerMatch: {
            // Sent to the unique name, not the well-known one: the process we listen to is the
            // one that gets the call.
            dbus_uint32_t serial = 0;
            if (!dbus_message_set_destination(call_.get(), owner_.c_str()) ||
                !dbus_connection_send(c, call_.get(), &serial)) {
                return false;
            }
            call_.reset();
            call_serial_ = serial;
            request_path_ = portal_request_path(unique_name_, HANDLE_TOKEN);
            step_ = Step::Asked;
            return true;
        }
        case Step::Asked: return true;
    }
    return awaited_serial_ != 0;
}

PortalDialog::Poll PortalDialog::set_up() {
    DBusConnection* c = connection_.get();
    // Each reply sends the next step's call in the same poll; its reply comes in a later one.
    for (;;) {
        dbus_connection_read_write(c, 0);
        if (step_ == Step::Asked) return {};
        const Message reply = reply_from_bus(c, awaited_serial_);
        if (!reply) break;
        if (!advance(reply.get())) {
            finished_ = true;
            return {Answer::Unavailable, {}};
        }
    }
    if (!dbus_connection_get_is_connected(c) || std::chrono::steady_clock::now() >= deadline_) {
        finished_ = true;
        return {Answer::Unavailable, {}};
    }
    return {};
}

PortalDialog::Poll PortalDialog::poll() {
    const auto finish = [this](DialogPoll outcome) {
        finished_ = true;
        return Poll{Answer::Finished, std::move(outcome)};
    };
    if (finished_) return finish({DialogPoll::State::Failed, {}, CLOSED_UNEXPECTEDLY});
    if (step_ != Step::Asked) return set_up();
    DBusConnection* c = connection_.get();
    dbus_connection_read_write(c, 0);
    while (Message m{dbus_connection_pop_message(c)}) {
        const int type = dbus_message_get_type(m.get());
        if ((type == DBUS_MESSAGE_TYPE_METHOD_RETURN || type == DBUS_MESSAGE_TYPE_ERROR) &&
            dbus_message_get_reply_serial(m.get()) == call_serial_ && sent_by(m.get(), owner_)) {
            if (type == DBUS_MESSAGE_TYPE_ERROR) {
                finished_ = true;
                return {Answer::Unavailable, {}};
            }
            const char* handle = nullptr;
            if (dbus_message_get_args(m.get(), nullptr, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID)) {
                handle_path_ = handle;
            }
        } else if (dbus_message_is_signal(m.get(), REQUEST, "Response") && sent_by(m.get(), owner_)) {
            const char* path = dbus_message_get_path(m.get());
            if (path && (request_path_ == path || (!handle_path_.empty() && handle_path_ == path))) {
                return finish(response_outcome(m.get()));
            }
        } else if (dbus_message_is_signal(m.get(), DBUS_INTERFACE_DBUS, "NameOwnerChanged") &&
                   sent_by(m.get(), DBUS_SERVICE_DBUS)) {
            const char *name = nullptr, *old_owner = nullptr, *new_owner = nullptr;
            if (dbus_message_get_args(m.get(), nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &old_owner,
                                      DBUS_TYPE_STRING, &new_owner, DBUS_TYPE_INVALID) &&
                owner_ == name && *new_owner == '\0') {
                return finish({DialogPoll::State::Failed, {}, CLOSED_UNEXPECTEDLY});
            }
        }
    }
    if (!dbus_connection_get_is_connected(c)) return finish({DialogPoll::State::Failed, {}, CLOSED_UNEXPECTEDLY});
    return {};
}

}  // namespace skeinframe::dialogs::detail
