/*
 * Runs a fake desktop portal on its own thread: it connects privately to the test bus, takes the
 * portal's name, then loops answering each OpenFile or SaveFile with a request handle and a
 * Response chosen by the current Reply. Calls and closed paths are recorded under mutex_ for the
 * test thread, while held_ is touched only by the portal thread. The constructor blocks until
 * ready_ says whether the name was taken; the destructor sets stop_ and joins.
 */
#include "platform_dialogs_testing/fake_portal.hpp"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <chrono>

namespace skeinframe::dialogs::testing {

namespace {

constexpr const char* PORTAL_NAME = "org.freedesktop.portal.Desktop";
constexpr const char* FILE_CHOOSER = "org.freedesktop.portal.FileChooser";
constexpr const char* REQUEST = "org.freedesktop.portal.Request";
constexpr const char* LEGACY_HANDLE = "/org/freedesktop/portal/desktop/request/legacy/1";
constexpr const char* WRONG_PATH = "/org/freedesktop/portal/desktop/request/someone_else/t";

// Opens a private connection and registers it so it gets a unique name; null when either step
// fails. Exit on disconnect is turned off so a bus going away does not end the test process.
DBusConnection* connect(const std::string& address) {
    DBusError err;
    dbus_error_init(&err);
    DBusConnection* c = dbus_connection_open_private(address.c_str(), &err);
    if (c && !dbus_bus_register(c, &err)) {
        dbus_connection_close(c);
        dbus_connection_unref(c);
        c = nullptr;
    }
    if (c) dbus_connection_set_exit_on_disconnect(c, FALSE);
    dbus_error_free(&err);
    return c;
}

// Flushing first lets queued messages, such as a final Response, reach the bus before the
// connection closes.
void disconnect(DBusConnection* c) {
    dbus_connection_flush(c);
    dbus_connection_close(c);
    dbus_connection_unref(c);
}

// Takes ownership of m: it is queued without waiting for a reply and this reference is dropped.
void send(DBusConnection* c, DBusMessage* m) {
    dbus_connection_send(c, m, nullptr);
    dbus_message_unref(m);
}

// Any argument that isn't a string reads as "".
std::string text_of(DBusMessageIter* it) {
    const char* s = "";
    if (dbus_message_iter_get_arg_type(it) == DBUS_TYPE_STRING) dbus_message_iter_get_basic(it, &s);
    return s;
}

// Each filter struct holds a name and an array of (kind, pattern) structs, flattened to strings
// such as "0:*.preset".
void read_filters(DBusMessageIter* value, PortalCall& call) {
    DBusMessageIter filters;
    dbus_message_iter_recurse(value, &filters);
    for (; dbus_message_iter_get_arg_type(&filters) == DBUS_TYPE_STRUCT; dbus_message_iter_next(&filters)) {
        DBusMessageIter filter, patterns;
        dbus_message_iter_recurse(&filters, &filter);
        auto& [name, list] = call.filters.emplace_back(text_of(&filter), std::vector<std::string>{});
        (void)name;
        dbus_message_iter_next(&filter);
        dbus_message_iter_recurse(&filter, &patterns);
        for (; dbus_message_iter_get_arg_type(&patterns) == DBUS_TYPE_STRUCT; dbus_message_iter_next(&patterns)) {
            DBusMessageIter pattern;
            dbus_message_iter_recurse(&patterns, &pattern);
            dbus_uint32_t kind = 99;
            dbus_message_iter_get_basic(&pattern, &kind);
            dbus_message_iter_next(&pattern);
            list.push_back(std::to_string(kind) + ":" + text_of(&pattern));
        }
    }
}

// Reads parent_window, title and then the options dict; only handle_token, current_name and
// filters are kept, other keys are skipped.
PortalCall read_call(DBusMessage* m) {
    PortalCall call;
    call.method = dbus_message_get_member(m);
    call.sender = dbus_message_get_sender(m);
    call.destination = dbus_message_get_destination(m);
    DBusMessageIter args, options;
    dbus_message_iter_init(m, &args);
    call.parent_window = text_of(&args);
    dbus_message_iter_next(&args);
    call.title = text_of(&args);
    dbus_message_iter_next(&args);
    dbus_message_iter_recurse(&args, &options);
    for (; dbus_message_iter_get_arg_type(&options) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&options)) {
        DBusMessageIter entry, value;
        dbus_message_iter_recurse(&options, &entry);
        const std::string key = text_of(&entry);
        dbus_message_iter_next(&entry);
        dbus_message_iter_recurse(&entry, &value);
        if (key == "handle_token") call.handle_token = text_of(&value);
        else if (key == "current_name") call.current_name = text_of(&value);
        else if (key == "filters") read_filters(&value, call);
    }
    return call;
}

// The request path a portal uses for this caller and token.
std::string request_path(const PortalCall& call) {
    // Drops the unique name's leading ':' and turns dots into underscores: sender ":1.42" with
    // token "t" gives ".../request/1_42/t".
    std::string sender = call.sender.substr(1);
    for (char& c : sender) {
        if (c == '.') c = '_';
    }
    return "/org/freedesktop/portal/desktop/request/" + sender + "/" + call.handle_token;
}

// A Request.Response signal for one connection; a non-empty uri becomes a one-element "uris"
// array, an empty one leaves the results dict empty, as Cancel and released holds send.
DBusMessage* response(const std::string& path, const std::string& to, dbus_uint32_t code, const std::string& uri) {
    DBusMessage* s = dbus_message_new_signal(path.c_str(), REQUEST, "Response");
    dbus_message_set_destination(s, to.c_str());
    DBusMessageIter args, results, entry, variant, uris;
    dbus_message_iter_init_append(s, &args);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &code);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &results);
    if (!uri.empty()) {
        const char* key = "uris";
        const char* value = uri.c_str();
        dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
        dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "as", &variant);
        dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "s", &uris);
        dbus_message_iter_append_basic(&uris, DBUS_TYPE_STRING, &value);
        dbus_message_iter_close_container(&variant, &uris);
        dbus_message_iter_close_container(&entry, &variant);
        dbus_message_iter_close_container(&results, &entry);
    }
    dbus_message_iter_close_container(&args, &results);
    return s;
}

// Another client of the bus sends the caller a Response on the right path; the bus's answer to
// a later call of its own proves the signal is queued for the caller before anything that the
// portal sends afterwards.
void impostor_responds(const std::string& address, const std::string& path, const std::string& to) {
    DBusConnection* c = connect(address);
    if (!c) {
        ADD_FAILURE() << "the impostor could not connect";
        return;
    }
    send(c, response(path, to, 0, FakePortal::IMPOSTOR_URI));
    DBusMessage* ping = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "GetId");
    // Blocks up to 5000 ms; a missing answer is ignored and the impostor still disconnects.
    DBusMessage* answer = dbus_connection_send_with_reply_and_block(c, ping, 5000, nullptr);
    if (answer) dbus_message_unref(answer);
    dbus_message_unref(ping);
    disconnect(c);
}

}  // namespace

// Polls ready_ every millisecond for up to ten seconds; missing the name is only a test failure,
// and the object is still built.
FakePortal::FakePortal(const SessionBus& bus, Reply reply, std::string uri) : reply_(reply), uri_(std::move(uri)) {
    thread_ = std::thread(&FakePortal::run, this, bus.address());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ready_ == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (ready_ != 1) ADD_FAILURE() << "the fake portal did not get its name";
}

// stop_ is checked once per loop pass, and read_write waits at most 5 ms per pass.
FakePortal::~FakePortal() {
    stop_ = true;
    thread_.join();
}

// reply and uri change together under the lock, so a call never sees one without the other.
void FakePortal::set_reply(Reply reply, std::string uri) {
    std::lock_guard lock(mutex_);
    reply_ = reply;
    uri_ = std::move(uri);
}

std::vector<PortalCall> FakePortal::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> FakePortal::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

// True as soon as any Close is recorded, on any path; polls every 2 ms.
bool FakePortal::wait_closed() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!closed().empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

void FakePortal::run(std::string address) {
    DBusConnection* c = connect(address);
    DBusError err;
    dbus_error_init(&err);
    // DO_NOT_QUEUE fails at once if the name is already owned instead of waiting; anything but
    // primary ownership counts as failure.
    if (!c || dbus_bus_request_name(c, PORTAL_NAME, DBUS_NAME_FLAG_DO_NOT_QUEUE, &err) !=
                  DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        dbus_error_free(&err);
        if (c) disconnect(c);
        ready_ = -1;
        return;
    }
    ready_ = 1;
    bool vanish = false;
    // Ends on stop_, after Vanish, or when the bus drops the connection; disconnect then closes
    // it, which gives up the name.
    while (!stop_ && !vanish && dbus_connection_get_is_connected(c)) {
        dbus_connection_read_write(c, 5);
        // exchange clears the flag as it reads it, so one release() answers every call held so far
        // with Response 1, and later holds wait for another release().
        if (release_.exchange(false)) {
            for (const auto& [path, caller] : held_) send(c, response(path, caller, 1, {}));
            held_.clear();
        }
        while (DBusMessage* m = dbus_connection_pop_message(c)) {
            if (dbus_message_is_method_call(m, FILE_CHOOSER, "OpenFile") ||
                dbus_message_is_method_call(m, FILE_CHOOSER, "SaveFile")) {
                PortalCall call = read_call(m);
                Reply reply;
                std::string uri;
                {
                    std::lock_guard lock(mutex_);
                    // Recorded before answering, so calls() lists calls whose reply is held or
                    // refused.
                    calls_.push_back(call);
                    reply = reply_;
                    uri = uri_;
                }
                if (reply == Reply::Refuse) {
                    send(c, dbus_message_new_error(m, DBUS_ERROR_UNKNOWN_METHOD, "no file chooser here"));
                } else {
                    // OldHandle ignores the caller's token and uses the fixed legacy path.
                    const std::string path = reply == Reply::OldHandle ? LEGACY_HANDLE : request_path(call);
                    DBusMessage* handle = dbus_message_new_method_return(m);
                    const char* p = path.c_str();
                    dbus_message_append_args(handle, DBUS_TYPE_OBJECT_PATH, &p, DBUS_TYPE_INVALID);
                    send(c, handle);
                    switch (reply) {
                        case Reply::Impostors:
                            // Flushing sends the handle out before the impostor's Response, from
                            // its own connection; the WRONG_PATH Response and the real one follow
                            // from the portal.
                            dbus_connection_flush(c);
                            impostor_responds(address, path, call.sender);
                            send(c, response(WRONG_PATH, call.sender, 0, IMPOSTOR_URI));
                            [[fallthrough]];
                        case Reply::Choose:
                        case Reply::OldHandle: send(c, response(path, call.sender, 0, uri)); break;
                        case Reply::Cancel: send(c, response(path, call.sender, 1, {})); break;
                        // No Response is sent; the loop ends and the portal leaves the bus with
                        // the request open.
                        case Reply::Vanish: vanish = true; break;
                        case Reply::Hold: held_.emplace_back(path, call.sender); break;
                        case Reply::Refuse: break;
                    }
                }
            } else if (dbus_message_is_method_call(m, REQUEST, "Close")) {
                {
                    std::lock_guard lock(mutex_);
                    closed_.push_back(dbus_message_get_path(m));
                }
                if (!dbus_message_get_no_reply(m)) send(c, dbus_message_new_method_return(m));
            } else if (dbus_message_get_type(m) == DBUS_MESSAGE_TYPE_METHOD_CALL && !dbus_message_get_no_reply(m)) {
                send(c, dbus_message_new_error(m, DBUS_ERROR_UNKNOWN_METHOD, "not here"));
            }
            dbus_message_unref(m);
        }
    }
    disconnect(c);
}

std::string file_uri(const std::filesystem::path& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : path.native()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(hex[c >> 4]);
            uri.push_back(hex[c & 0xF]);
        }
    }
    return uri;
}

}  // namespace skeinframe::dialogs::testing
