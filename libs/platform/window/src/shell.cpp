/*
 * Creates a child X window inside a host's parent window and turns its X events into calls on the
 * handler. create connects, finds the parent's screen, interns the atoms, picks the scale, creates
 * the window and attaches the keyboard. build then installs the handler, and pump does nothing
 * until one exists. pump runs on the owner thread: it drains queued events through dispatch, fires
 * due timers, polls the handler and draws when an expose asked for it. in_callback_ keeps pump
 * from re-entering during handler calls, and alive_ records whether the X window still exists.
 */
#include "shell.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "key_value.hpp"
#include "x_reply.hpp"
#include "x_resources.hpp"

namespace skeinframe::window {

namespace {

constexpr std::uint32_t MAX_SIDE = 32767;  // the X protocol's 16-bit sizes
// Caps the RESOURCE_MANAGER read at 2^18 32-bit words (1 MiB of text); a longer database is read
// only up to that length.
constexpr std::uint32_t MAX_RESOURCE_WORDS = 1u << 18;

// Without STRUCTURE_NOTIFY, no ConfigureNotify or DestroyNotify would arrive, so dispatch would
// miss resizes and the window's destruction.
constexpr std::uint32_t EVENT_MASK =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_POINTER_MOTION |
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_ENTER_WINDOW |
    XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_FOCUS_CHANGE;

// WM_NORMAL_HINTS: flags, then fields in 32-bit words; the minimum and maximum sizes.
constexpr std::uint32_t HINT_MIN_SIZE = 1 << 4;
constexpr std::uint32_t HINT_MAX_SIZE = 1 << 5;
// The property is written whole as 18 words. set_size_hints fills word 0 with the flags and words
// 5 to 8 with the minimum, then the maximum, width and height; the other words stay zero.
constexpr std::size_t HINT_WORDS = 18;

// xcb's events share their first bytes; the response type tells which one it is.
template <class T>
const T& as(const xcb_generic_event_t& event) {
    // Valid only for the type that the masked response_type names; dispatch picks T from that
    // type.
    return reinterpret_cast<const T&>(event);
}

// Rejects NaN, infinities, zero and negatives; both scales and logical sizes go through this test.
bool usable_scale(double s) { return std::isfinite(s) && s > 0.0; }

// Sends every request first and then collects the replies: one round trip for all names.
template <std::size_t N>
std::array<xcb_atom_t, N> intern(xcb_connection_t* c, const std::array<std::string_view, N>& names) {
    std::array<xcb_intern_atom_cookie_t, N> cookies{};
    for (std::size_t i = 0; i < N; ++i) {
        cookies[i] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(names[i].size()), names[i].data());
    }
    std::array<xcb_atom_t, N> atoms{};
    for (std::size_t i = 0; i < N; ++i) {
        const XReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
        // A failed intern leaves XCB_NONE in its slot instead of failing the call, so the array
        // always comes back full and in name order.
        atoms[i] = reply ? reply->atom : XCB_NONE;
    }
    return atoms;
}

// Reads the resource database text and hands it to scale_from_resources. Any failure gives no
// system scale, and create then falls back to 1.0.
std::optional<double> system_scale_of(xcb_connection_t* c) {
    // The resource database lives on the first screen's root window.
    const xcb_screen_t* first = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!first) return std::nullopt;
    const XReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, first->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, MAX_RESOURCE_WORDS),
        nullptr));
    // The database must be an 8-bit STRING; a missing property or another format gives no scale.
    if (!reply || reply->format != 8) return std::nullopt;
    return scale_from_resources(std::string_view(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                                 static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))));
}

// The new window takes its depth, visual and colormap from the screen found here; the result is
// null when no screen's root matches.
xcb_screen_t* screen_of_root(xcb_connection_t* c, xcb_window_t root) {
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        if (it.data->root == root) return it.data;
    }
    return nullptr;
}

// xcb_request_check waits for the server, so each call costs a round trip. An error becomes the
// given text with the numeric X error code in parentheses.
Result<void> checked(xcb_connection_t* c, xcb_void_cookie_t cookie, std::string_view what) {
    const XReply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
    if (!error) return ok();
    return fail(std::string(what) + " (X error " + std::to_string(error->error_code) + ")");
}

Result<void> flushed(xcb_connection_t* c) {
    // A non-positive flush result and an error state on the connection both count as a broken
    // connection.
    if (xcb_flush(c) <= 0 || xcb_connection_has_error(c)) return fail("the X connection is broken");
    return ok();
}

// dispatch sends wheel buttons 4 to 7 elsewhere; any other unnamed number becomes an other button
// carrying that number.
PointerButton button_of(std::uint8_t detail) {
    switch (detail) {
        case 1: return {PointerButton::Kind::Left};
        case 2: return {PointerButton::Kind::Middle};
        case 3: return {PointerButton::Kind::Right};
        case 8: return {PointerButton::Kind::Back};
        case 9: return {PointerButton::Kind::Forward};
        default: return PointerButton::other(detail);
    }
}

// Buttons 4 to 7 are the wheel: up and down, left and right, one line a click. Up is +y, as
// turning the wheel up raises a value.
std::optional<ScrollDelta> wheel_of(std::uint8_t detail) {
    switch (detail) {
        case 4: return ScrollDelta{ScrollDelta::Unit::Lines, 0, 1};
        case 5: return ScrollDelta{ScrollDelta::Unit::Lines, 0, -1};
        case 6: return ScrollDelta{ScrollDelta::Unit::Lines, -1, 0};
        case 7: return ScrollDelta{ScrollDelta::Unit::Lines, 1, 0};
        default: return std::nullopt;
    }
}

}  // namespace

Result<std::unique_ptr<Shell>> Shell::create(const WindowSettings& settings) {
    // The handle and the size are checked before connecting, so bad input fails without touching
    // the display.
    const std::optional<std::uint32_t> parent = settings.parent.x_id();
    if (!parent) return fail("Invalid parent window handle: " + settings.parent.describe());
    const LogicalSize size = settings.size;
    if (!usable_scale(size.width) || !usable_scale(size.height)) return fail("Invalid window size");

    // xcb_disconnect runs when the last shared_ptr copy of the connection is released, not
    // necessarily when the Shell dies.
    std::shared_ptr<xcb_connection_t> connection(xcb_connect(nullptr, nullptr), xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) return fail("Could not connect to the X display");
    xcb_connection_t* c = connection.get();

    // The parent's geometry names its root, and the root picks the screen. A parent that doesn't
    // exist gives no reply and the same invalid-handle error.
    const XReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, *parent), nullptr));
    xcb_screen_t* screen = geometry ? screen_of_root(c, geometry->root) : nullptr;
    if (!screen) return fail("Invalid parent window handle: " + settings.parent.describe());

    static constexpr std::array<std::string_view, 13> NAMES{
        "_NET_WM_NAME", "UTF8_STRING",  "XdndAware",     "XdndEnter",    "XdndPosition",   "XdndStatus",    "XdndLeave",
        "XdndDrop",     "XdndFinished", "XdndSelection", "XdndTypeList", "XdndActionCopy", "text/uri-list",
    };
    const auto atoms = intern(c, NAMES);
    // Indices follow NAMES. Slots 0 and 1 are the title's property and type; slots 2 to 12 are the
    // drag-and-drop atoms, in the order DropAtoms takes them.
    const DropAtoms drop{atoms[2], atoms[3], atoms[4],  atoms[5],  atoms[6], atoms[7],
                         atoms[8], atoms[9], atoms[10], atoms[11], atoms[12]};

    // This only reserves an id; the server-side window exists after the checked create below
    // succeeds.
    const xcb_window_t window = xcb_generate_id(c);
    std::unique_ptr<Shell> shell(new Shell(connection, screen, window, drop));
    shell->resizable_ = settings.resizable;
    // An unusable host scale is dropped silently instead of failing create.
    if (settings.scale && usable_scale(*settings.scale)) shell->host_scale_ = settings.scale;
    shell->system_scale_ = system_scale_of(c);
    // The host scale wins, then the resource database's, then 1.0. With no host scale and a
    // database scale of 2, a logical 400 by 300 becomes 800 by 600 pixels.
    shell->scale_ = shell->host_scale_.value_or(shell->system_scale_.value_or(1.0));
    shell->width_ = shell->physical(size.width);
    shell->height_ = shell->physical(size.height);

    // X reads value-list entries in mask-bit order: back pixmap, border pixel, event mask,
    // colormap. Reordering them would assign values to the wrong attributes.
    const std::array<std::uint32_t, 4> values{XCB_BACK_PIXMAP_NONE, 0, EVENT_MASK, screen->default_colormap};
    auto created =
        checked(c,
                xcb_create_window_checked(
                    c, screen->root_depth, window, *parent, 0, 0, static_cast<std::uint16_t>(shell->width_),
                    static_cast<std::uint16_t>(shell->height_), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values.data()),
                "could not create the window");
    if (!created) {
        // No window was created, so the destructor must not destroy one.
        shell->alive_ = false;
        return fail(std::move(created).error());
    }

    const std::string& title = settings.title;
    const auto title_length = static_cast<std::uint32_t>(title.size());
    // Both _NET_WM_NAME and WM_NAME get the title bytes, each typed UTF8_STRING.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atoms[0], atoms[1], 8, title_length, title.data());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, atoms[1], 8, title_length, title.data());
    // Advertises drag-and-drop support at protocol version XDND_VERSION.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, drop.aware, XCB_ATOM_ATOM, 32, 1, &XDND_VERSION);
    // A fixed-size window pins its minimum and maximum to its current size.
    if (!shell->resizable_) shell->set_size_hints(shell->width_, shell->height_);
    // The result is ignored: without XKB the window still works, but dispatch drops key events.
    shell->keyboard_.attach(c);
    // The property requests above are unchecked, so here only a broken connection fails create.
    if (auto sent = flushed(c); !sent) return fail(std::move(sent).error());
    return shell;
}

// cursors_ and drop_target_ read connection_.get(), so connection_ must be initialized before
// them.
Shell::Shell(std::shared_ptr<xcb_connection_t> connection, xcb_screen_t* screen, xcb_window_t window,
             const DropAtoms& drop_atoms)
    : connection_(std::move(connection)),
      screen_(screen),
      window_(window),
      context_(new WindowContext(this)),
      cursors_(connection_.get(), screen),
      drop_target_(connection_.get(), window, screen->root, drop_atoms) {}

Shell::~Shell() {
    // WillClose is sent with in_callback_ set, so a pump called from the handler returns at once.
    // The handler is destroyed before the rest of the teardown.
    if (handler_) {
        in_callback_ = true;
        handler_->on_event(WillClose{});
        handler_.reset();
    }
    // Clears the context's back pointer, so any later use of the context finds no shell.
    context_->shell_ = nullptr;
    timers_->clear();
    cursors_.release();
    xcb_connection_t* c = connection_.get();
    // Only a window that was created and has not had DestroyNotify is destroyed.
    if (alive_) xcb_destroy_window(c, window_);
    // A round trip, so that the window is gone for every client when the close returns, even
    // while someone still holds the connection.
    const XReply<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// The builder runs with in_callback_ set, so pump does nothing inside it. A builder error or an
// empty handler leaves handler_ unset, and pump stays inert.
Result<void> Shell::build(const Builder& builder) {
    in_callback_ = true;
    auto handler = builder(context_);
    in_callback_ = false;
    if (!handler) return fail(std::move(handler).error());
    if (!*handler) return fail("the window builder made no handler");
    handler_ = std::move(*handler);
    return ok();
}

Result<void> Shell::map() {
    xcb_connection_t* c = connection_.get();
    return checked(c, xcb_map_window_checked(c, window_), "could not map the window");
}

// Rounds logical size times scale to whole pixels within 1 to 32767. For example, 100.4 at scale
// 1.5 gives round(150.6) = 151, 0.2 gives 1, and NaN fails the >= test and also gives 1.
std::uint32_t Shell::physical(double logical) const {
    const double pixels = std::round(logical * scale_);
    if (!(pixels >= 1.0)) return 1;
    return pixels >= MAX_SIDE ? MAX_SIDE : static_cast<std::uint32_t>(pixels);
}

// Equal minimum and maximum sizes ask the window manager to keep the user from resizing the
// window.
void Shell::set_size_hints(std::uint32_t width, std::uint32_t height) {
    std::array<std::uint32_t, HINT_WORDS> hints{};
    hints[0] = HINT_MIN_SIZE | HINT_MAX_SIZE;
    hints[5] = width;
    hints[6] = height;
    hints[7] = width;
    hints[8] = height;
    xcb_change_property(connection_.get(), XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, HINT_WORDS, hints.data());
}

Result<void> Shell::resize(LogicalSize size) {
    if (!alive_) return fail("the window is closed");
    if (!usable_scale(size.width) || !usable_scale(size.height)) return fail("Invalid window size");
    const std::array<std::uint32_t, 2> values{physical(size.width), physical(size.height)};
    // A fixed window's hints move first; otherwise the window manager could hold it at the old
    // size.
    if (!resizable_) set_size_hints(values[0], values[1]);
    // The server answers later with ConfigureNotify, and dispatch then updates width_ and height_
    // and tells the handler; this call changes neither.
    xcb_configure_window(connection_.get(), window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values.data());
    return flushed(connection_.get());
}

Result<void> Shell::set_pointer_shape(PointerShape shape) {
    if (!alive_) return fail("the window is closed");
    const xcb_cursor_t cursor = cursors_.get(shape);
    // A cursor of XCB_NONE fails the call and leaves the current cursor in place.
    if (cursor == XCB_NONE) return fail("no cursor for the pointer shape");
    xcb_change_window_attributes(connection_.get(), window_, XCB_CW_CURSOR, &cursor);
    return flushed(connection_.get());
}

Result<void> Shell::set_mapped(bool mapped) {
    if (!alive_) return fail("the window is closed");
    if (mapped) {
        xcb_map_window(connection_.get(), window_);
    } else {
        xcb_unmap_window(connection_.get(), window_);
    }
    return flushed(connection_.get());
}

Result<Timer> Shell::register_timer(std::chrono::nanoseconds interval) {
    // Zero and negative intervals are refused before they reach the timer table.
    if (interval.count() <= 0) return fail("a timer's interval must be positive");
    return Timer(timers_, timers_->add(interval, TimerTable::Clock::now()));
}

void Shell::report(const Result<void>& outcome) {
    if (outcome) return;
    // Once per distinct text: a failing present would otherwise write a line every frame.
    if (outcome.error().message == last_report_) return;
    last_report_ = outcome.error().message;
    // Only the first error in a run of identical ones is printed, on stderr.
    std::fprintf(stderr, "skeinframe window: %s\n", last_report_.c_str());
}

// Requires a handler; dispatch is only reached through pump, which checks for one.
EventStatus Shell::deliver(const Event& event) { return handler_->on_event(event); }

void Shell::pump() {
    // Does nothing without a handler, during any handler call, or on any thread but owner_.
    if (!handler_ || in_callback_ || std::this_thread::get_id() != owner_) return;
    in_callback_ = true;
    xcb_connection_t* c = connection_.get();
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        // The wrapper frees each event after dispatch, including on dispatch's early returns.
        const XReply<xcb_generic_event_t> owned(event);
        dispatch(*event);
    }
    // Timers fire after the queued events, with one on_timer call per due id.
    for (const std::uint64_t id : timers_->take_due(TimerTable::Clock::now())) {
        // An earlier timer's callback may have stopped this one.
        if (timers_->contains(id)) handler_->on_timer();
    }
    handler_->poll();
    // Exposes only set redraw_, so several of them in one pump cause one draw; a draw failure goes
    // to report.
    if (redraw_) {
        redraw_ = false;
        report(handler_->draw());
    }
    // Sends the requests the handler made during this pump.
    xcb_flush(c);
    in_callback_ = false;
}

void Shell::dispatch(const xcb_generic_event_t& event) {
    // The top bit marks events that another client sent; masking it handles them like server
    // events.
    const std::uint8_t type = event.response_type & 0x7F;
    switch (type) {
        case XCB_EXPOSE:
            if (as<xcb_expose_event_t>(event).window != window_) return;
            handler_->damage();
            redraw_ = true;
            return;
        case XCB_CONFIGURE_NOTIFY: {
            const auto& e = as<xcb_configure_notify_event_t>(event);
            // A configure that keeps the size, such as a move, is not passed on.
            if (e.window != window_ || (e.width == width_ && e.height == height_)) return;
            // A zero side becomes 1, the same floor physical uses.
            width_ = std::max<std::uint32_t>(e.width, 1);
            height_ = std::max<std::uint32_t>(e.height, 1);
            report(handler_->resized(size(), scale_));
            return;
        }
        case XCB_DESTROY_NOTIFY:
            // From here on, the public calls fail with "the window is closed", and the destructor
            // skips destroying the window.
            if (as<xcb_destroy_notify_event_t>(event).window == window_) alive_ = false;
            return;
        case XCB_MOTION_NOTIFY: {
            const auto& e = as<xcb_motion_notify_event_t>(event);
            // Coordinates are relative to this window; the state mask gives the modifiers held at
            // that moment.
            deliver(PointerMoved{double(e.event_x), double(e.event_y), modifiers_of(e.state)});
            return;
        }
        case XCB_BUTTON_PRESS: {
            const auto& e = as<xcb_button_press_event_t>(event);
            // A wheel press is one scroll step; the matching release is dropped below, so no
            // ButtonReleased follows a wheel step.
            if (const auto wheel = wheel_of(e.detail)) {
                deliver(WheelScrolled{*wheel, modifiers_of(e.state)});
            } else {
                deliver(ButtonPressed{button_of(e.detail), modifiers_of(e.state)});
            }
            return;
        }
        case XCB_BUTTON_RELEASE: {
            const auto& e = as<xcb_button_release_event_t>(event);
            if (!wheel_of(e.detail)) deliver(ButtonReleased{button_of(e.detail), modifiers_of(e.state)});
            return;
        }
        case XCB_ENTER_NOTIFY:
            // Crossings between this window and its children are ignored, so moving into a child
            // doesn't look like leaving.
            if (as<xcb_enter_notify_event_t>(event).detail != XCB_NOTIFY_DETAIL_INFERIOR) deliver(PointerEntered{});
            return;
        case XCB_LEAVE_NOTIFY:
            if (as<xcb_leave_notify_event_t>(event).detail != XCB_NOTIFY_DETAIL_INFERIOR) deliver(PointerLeft{});
            return;
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            const auto& e = as<xcb_key_press_event_t>(event);
            // Without a working keyboard, key_value gives nothing and the key event is dropped.
            auto key = keyboard_.key_value(e.detail, e.state);
            if (!key) return;
            if (type == XCB_KEY_PRESS) {
                deliver(KeyPressed{std::move(*key), modifiers_of(e.state)});
            } else {
                deliver(KeyReleased{std::move(*key), modifiers_of(e.state)});
            }
            return;
        }
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT: {
            const auto& e = as<xcb_focus_in_event_t>(event);
            // Only focus changes of this window itself count; the Pointer and Inferior details
            // don't mean this window gained or lost focus.
            if (e.event != window_ || e.detail == XCB_NOTIFY_DETAIL_POINTER || e.detail == XCB_NOTIFY_DETAIL_INFERIOR) {
                return;
            }
            if (type == XCB_FOCUS_IN) {
                deliver(FocusGained{});
            } else {
                deliver(FocusLost{});
            }
            return;
        }
        case XCB_CLIENT_MESSAGE:
            // drop_target_ handles the drag-and-drop protocol and sends any resulting events
            // through deliver.
            drop_target_.on_client_message(as<xcb_client_message_event_t>(event),
                                           [this](const Event& e) { return deliver(e); });
            return;
        case XCB_SELECTION_NOTIFY:
            drop_target_.on_selection_notify(as<xcb_selection_notify_event_t>(event),
                                             [this](const Event& e) { return deliver(e); });
            return;
        default:
            // The XKB event number is assigned at runtime, so it can't be a case label and is
            // tested here instead.
            if (keyboard_.is_xkb_event(event)) keyboard_.on_xkb_event(event);
            return;
    }
}

}  // namespace skeinframe::window
