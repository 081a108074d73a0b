/*
 * Gives tests a second xcb client on the display. TestDisplay makes parent windows, queries trees,
 * geometry, pixels and X-Resource usage, fakes input through XTest and swaps the root's
 * RESOURCE_MANAGER; its destructor undoes the windows and resources. DragSource acts as the source
 * of an XDND drag from its own input-only window: it sends client messages and answers the
 * target's conversion request with its uri list. Most requests are followed by a sync, so the
 * server has applied them before the test looks or pumps.
 */
#include "platform_window_testing/test_display.hpp"

#include <gtest/gtest.h>
#include <poll.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <xcb/res.h>
#include <xcb/xtest.h>

#include "x_reply.hpp"

namespace skeinframe::window::testkit {

std::unique_ptr<TestDisplay> TestDisplay::connect() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return nullptr;
    // With a null name, xcb_connect reads $DISPLAY itself. A connection in error must still be
    // disconnected to free it.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    // Only the first screen of the setup is used, for the root and its visual.
    return std::unique_ptr<TestDisplay>(new TestDisplay(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data));
}

TestDisplay::TestDisplay(xcb_connection_t* connection, xcb_screen_t* screen)
    : connection_(connection), screen_(screen) {}

TestDisplay::~TestDisplay() {
    // The old resource database goes back before the windows are destroyed. The sync then makes
    // sure the server has handled both before the connection closes.
    if (saved_resources_) set_resources(*saved_resources_);
    for (const xcb_window_t w : made_) xcb_destroy_window(connection_, w);
    sync();
    xcb_disconnect(connection_);
}

xcb_atom_t TestDisplay::atom(std::string_view name) const {
    // Interning with only_if_exists 0 creates unknown names, so the result is None only when the
    // reply fails.
    const XReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : XCB_NONE;
}

xcb_window_t TestDisplay::make_parent(std::uint16_t width, std::uint16_t height) {
    const xcb_window_t w = xcb_generate_id(connection_);
    // Values follow mask-bit order: the background pixel first, then override-redirect 1.
    // Override-redirect keeps window managers from moving or reparenting the parent.
    const std::array<std::uint32_t, 2> values{0x202020, 1};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, w, screen_->root, 0, 0, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                      values.data());
    xcb_map_window(connection_, w);
    // Remembered so the destructor destroys it.
    made_.push_back(w);
    // The map is handled before the id is passed to the window under test, which checks its
    // parent.
    sync();
    return w;
}

std::vector<xcb_window_t> TestDisplay::children(xcb_window_t window) const {
    const XReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    // A failed query, such as for a destroyed window, gives an empty list.
    if (!tree) return {};
    const xcb_window_t* kids = xcb_query_tree_children(tree.get());
    return {kids, kids + xcb_query_tree_children_length(tree.get())};
}

xcb_get_geometry_reply_t TestDisplay::geometry(xcb_window_t window) const {
    const XReply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    // A failed reply yields a value-initialized reply, so every field is zero.
    return reply ? *reply : xcb_get_geometry_reply_t{};
}

std::vector<std::uint32_t> TestDisplay::pixels(xcb_window_t window, std::int16_t x, std::int16_t y, std::uint16_t w,
                                               std::uint16_t h) const {
    // The plane mask leaves out the top byte, and Z-pixmap format gives one 32-bit word per pixel
    // at depth 24 or 32.
    const XReply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        connection_, xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, w, h, 0x00FFFFFF), nullptr));
    if (!image) return {};
    std::vector<std::uint32_t> words(std::size_t{w} * h);
    const auto length = static_cast<std::size_t>(xcb_get_image_data_length(image.get()));
    // Rows of 32-bit pixels need no padding, so w*h words take exactly w*h*4 bytes. A shorter
    // reply, as at a smaller depth, gives an empty vector.
    if (length < words.size() * 4) return {};
    std::memcpy(words.data(), xcb_get_image_data(image.get()), words.size() * 4);
    // Whatever the server leaves in the top byte is cleared, so tests can compare plain 0x00RRGGBB
    // values.
    for (std::uint32_t& word : words) word &= 0x00FFFFFF;
    return words;
}

std::optional<TestDisplay::Usage> TestDisplay::usage() const {
    const XReply<xcb_res_query_clients_reply_t> clients(
        xcb_res_query_clients_reply(connection_, xcb_res_query_clients(connection_), nullptr));
    if (!clients) return std::nullopt;
    Usage usage;
    // Every client is counted, this connection included. Each client's resources are queried by
    // its resource_base.
    for (auto it = xcb_res_query_clients_clients_iterator(clients.get()); it.rem; xcb_res_client_next(&it)) {
        ++usage.clients;
        const XReply<xcb_res_query_client_resources_reply_t> held(xcb_res_query_client_resources_reply(
            connection_, xcb_res_query_client_resources(connection_, it.data->resource_base), nullptr));
        // A client whose query fails still counts as a client but adds no resources.
        if (!held) continue;
        for (auto r = xcb_res_query_client_resources_types_iterator(held.get()); r.rem; xcb_res_type_next(&r)) {
            // Counts are summed over all resource types, so two usages compare totals, not kinds.
            usage.resources += r.data->count;
        }
    }
    return usage;
}

void sync(xcb_connection_t* connection) {
    // GetInputFocus is a round trip. Its reply arrives only after the server has handled every
    // earlier request on this connection, so it is only waited for and freed.
    const XReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void TestDisplay::fake(std::uint8_t type, std::uint8_t detail, std::int16_t x, std::int16_t y) const {
    // Position matters only for motion; buttons and keys pass 0. The sync makes the faked event
    // reach the server before the test pumps.
    xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, screen_->root, x, y, 0);
    sync();
}

void TestDisplay::move_pointer(std::int16_t x, std::int16_t y) const { fake(XCB_MOTION_NOTIFY, 0, x, y); }

void TestDisplay::button(std::uint8_t button, bool press) const {
    fake(press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, button);
}

void TestDisplay::key(std::uint32_t keysym, bool press) const {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const std::uint8_t first = setup->min_keycode;
    // The number of keycodes from min to max inclusive; for example, 8 to 255 gives 248.
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - first + 1);
    const XReply<xcb_get_keyboard_mapping_reply_t> map(
        xcb_get_keyboard_mapping_reply(connection_, xcb_get_keyboard_mapping(connection_, first, count), nullptr));
    // ASSERT_TRUE and FAIL return from this void function and mark the current test failed.
    ASSERT_TRUE(map);
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int per = map->keysyms_per_keycode;
    for (int k = 0; k < count; ++k) {
        // Only each keycode's first keysym is compared, the one typed without modifiers. The
        // lowest matching keycode is used.
        if (syms[k * per] == keysym) {
            fake(press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, static_cast<std::uint8_t>(first + k));
            return;
        }
    }
    FAIL() << "no key types keysym " << keysym;
}

void TestDisplay::focus(xcb_window_t window) const {
    // If the window goes away, focus reverts to the pointer root.
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    sync();
}

void TestDisplay::set_resources(std::string_view text) {
    // The database is saved only on the first call, so later calls still restore the original. The
    // length is in 4-byte units, so up to 1 MiB is read.
    if (!saved_resources_) {
        const XReply<xcb_get_property_reply_t> old(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, screen_->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 18),
            nullptr));
        // A missing property saves an empty string. The destructor's restore then deletes the
        // property again.
        saved_resources_ = old ? std::string(static_cast<const char*>(xcb_get_property_value(old.get())),
                                             static_cast<std::size_t>(xcb_get_property_value_length(old.get())))
                               : std::string();
    }
    // An empty text deletes the property rather than storing an empty one.
    if (text.empty()) {
        xcb_delete_property(connection_, screen_->root, XCB_ATOM_RESOURCE_MANAGER);
    } else {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, screen_->root, XCB_ATOM_RESOURCE_MANAGER,
                            XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(text.size()), text.data());
    }
    sync();
}

DragSource::DragSource(TestDisplay& display, std::string uri_list)
    : display_(display), uri_list_(std::move(uri_list)), window_(xcb_generate_id(display.connection())) {
    // A 1x1 input-only window that is never mapped. It serves only as the XDND source id and as
    // the selection owner.
    xcb_create_window(display.connection(), 0, window_, display.root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    display.sync();
}

void DragSource::send(xcb_window_t target, std::string_view type, const std::array<std::uint32_t, 5>& data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    // XDND messages are format 32 with five words. Every caller passes the source window as
    // data[0].
    event.format = 32;
    event.window = target;
    event.type = display_.atom(type);
    for (std::size_t i = 0; i < data.size(); ++i) event.data.data32[i] = data[i];
    // With an empty event mask the message goes to the client that created the target, that is,
    // the window under test.
    xcb_send_event(display_.connection(), 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    display_.sync();
}

void DragSource::enter(xcb_window_t target, const std::vector<std::string>& types) {
    std::vector<xcb_atom_t> atoms;
    for (const std::string& t : types) atoms.push_back(display_.atom(t));
    // Up to three types fit in data[2..4]. More are stored in XdndTypeList on the source window,
    // with bit 0 of data[1] set to say so.
    const bool listed = atoms.size() > 3;
    if (listed) {
        xcb_change_property(display_.connection(), XCB_PROP_MODE_REPLACE, window_, display_.atom("XdndTypeList"),
                            XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(atoms.size()), atoms.data());
    }
    // Only pads with None when there are fewer than three types; with more, the first three are
    // still sent.
    atoms.resize(std::max<std::size_t>(atoms.size(), 3), XCB_NONE);
    // The high byte of data[1] is the protocol version, 5. Example: four types give data[1] =
    // 0x05000001.
    send(target, "XdndEnter", {window_, (5u << 24) | (listed ? 1u : 0u), atoms[0], atoms[1], atoms[2]});
}

void DragSource::position(xcb_window_t target, std::int16_t root_x, std::int16_t root_y) {
    // root_x goes in the high 16 bits and root_y in the low ones; for example, (10, 20) gives
    // 0x000A0014.
    const auto at = (std::uint32_t(std::uint16_t(root_x)) << 16) | std::uint16_t(root_y);
    // data[3] is the timestamp and data[4] the proposed action, always copy here.
    send(target, "XdndPosition", {window_, 0, at, XCB_CURRENT_TIME, display_.atom("XdndActionCopy")});
}

void DragSource::leave(xcb_window_t target) { send(target, "XdndLeave", {window_, 0, 0, 0, 0}); }

void DragSource::drop(xcb_window_t target) {
    // Owning XdndSelection first makes the target's conversion request come to this window, where
    // process answers it.
    xcb_set_selection_owner(display_.connection(), window_, display_.atom("XdndSelection"), XCB_CURRENT_TIME);
    send(target, "XdndDrop", {window_, 0, XCB_CURRENT_TIME, 0, 0});
}

void DragSource::process() {
    xcb_connection_t* c = display_.connection();
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        const XReply<xcb_generic_event_t> owned(event);
        // The top bit marks events sent with SendEvent, and the target's XDND replies arrive that
        // way. Masking the bit lets them match XCB_CLIENT_MESSAGE.
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (m->type == display_.atom("XdndStatus")) {
                // XdndStatus has its accept flag in bit 0 of data[1] and its action in data[4].
                status = Status{(m->data.data32[1] & 1) != 0, m->data.data32[4]};
            } else if (m->type == display_.atom("XdndFinished")) {
                // XdndFinished has its action in data[2], not data[4].
                finished = Status{(m->data.data32[1] & 1) != 0, m->data.data32[2]};
            }
        } else if (type == XCB_SELECTION_REQUEST) {
            const auto* r = reinterpret_cast<const xcb_selection_request_event_t*>(event);
            xcb_selection_notify_event_t answer{};
            answer.response_type = XCB_SELECTION_NOTIFY;
            answer.time = r->time;
            answer.requestor = r->requestor;
            answer.selection = r->selection;
            answer.target = r->target;
            answer.property = XCB_NONE;
            // Only text/uri-list is served. Any other target gets a notify with property None,
            // which tells the requestor the conversion failed.
            if (r->target == display_.atom("text/uri-list")) {
                // The text goes into the requestor's own property as 8-bit data, typed with the
                // requested target.
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, r->property, r->target, 8,
                                    static_cast<std::uint32_t>(uri_list_.size()), uri_list_.data());
                answer.property = r->property;
            }
            // The notify goes to the requestor's creator with no event mask, as XDND messages do.
            // The sync sends it before the test pumps again.
            xcb_send_event(c, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&answer));
            display_.sync();
        }
    }
}

void SharedMemoryDisplayTest::SetUp() {
    // The variable is set or cleared before DisplayTest::SetUp, so every window the test opens
    // sees it. TearDown clears it again for later suites.
    if (GetParam()) {
        ::unsetenv("SKEINFRAME_NO_SHM");
    } else {
        ::setenv("SKEINFRAME_NO_SHM", "1", 1);
    }
    DisplayTest::SetUp();
}

void SharedMemoryDisplayTest::TearDown() { ::unsetenv("SKEINFRAME_NO_SHM"); }

bool pump_until(Window& window, const std::function<bool()>& done, const std::function<void()>& also,
                std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The context is null once the window is closed. The poll below then gets fd -1, which poll
    // ignores, so each wait is just one millisecond.
    const auto context = window.context();
    while (true) {
        window.pump();
        if (also) also();
        // The deadline is checked only after a pump and a check of done, so even a zero timeout
        // pumps once.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        // Wake on the window's next event, or after a millisecond for timers and `also`.
        pollfd fd{context ? context->file_descriptor() : -1, POLLIN, 0};
        ::poll(&fd, 1, 1);
    }
}

Result<Window> open_builder_elsewhere(WindowSettings settings, Builder builder) {
    // The lambda captures builder by reference and runs inside open, while builder still exists.
    return open(std::move(settings), [&builder](const std::shared_ptr<WindowContext>& context) {
        // Starts as a failure; the thread replaces it with the builder's result.
        Result<std::unique_ptr<WindowHandler>> made = fail("the builder did not run");
        // join waits for the thread, so made holds its result before it is returned.
        std::thread([&] { made = builder(context); }).join();
        return made;
    });
}

}  // namespace skeinframe::window::testkit
