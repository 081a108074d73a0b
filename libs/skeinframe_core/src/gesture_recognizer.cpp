/*
 * Turns raw pointer, wheel, key, drop and cancel events into per-control events appended to `out`,
 * using the layout's hit test limited to the shown pages. One press at a time is tracked in
 * `press_` as Idle, Held (any button, perhaps over no control), Pressed (left button, not yet
 * moved far) or Dragging; hover, key focus, the last click and the dwell timer sit beside it.
 * `handle` dispatches each event and routes Up and Move through `up` and `move`. `tick` must be
 * called with the current time for Dwell to fire. `set_shown_pages` drops hover and focus on
 * controls whose page is hidden.
 */
#include "skeinframe_core/gesture_recognizer.hpp"

#include <string>
#include <type_traits>

#include "skeinframe_base/fatal.hpp"

namespace skeinframe {

namespace {

// Used for the DragEnd sent on cancel, which has no raw event to take modifiers from.
constexpr Modifiers NO_MODIFIERS{};

// The layout's control of a hovered or focused id; the id must be a position in the layout.
const Control& control_at(const Layout& layout, ControlId id) {
    // A hover or focus id past the end of the list stops the program rather than indexing out of
    // range.
    if (control_number(id) >= layout.controls.size()) {
        fatal("control index " + std::to_string(control_number(id)) + " is out of bounds for a layout of " +
              std::to_string(layout.controls.size()) + " controls");
    }
    return layout.controls[control_number(id)];
}

}  // namespace

// `double_click` and `dwell` are in the units of `RawEvent::time`, and `drag_distance` is in the
// units of event positions.
GestureRecognizer::GestureRecognizer(double double_click, double dwell, float drag_distance)
    : double_click_(double_click), dwell_(dwell), drag_distance_(drag_distance) {}

// Controls on hidden pages and display-only controls are never found, so they never receive
// events.
std::optional<ControlId> GestureRecognizer::under(const Layout& layout, Point p) const {
    return layout.hit_test_shown(p.x, p.y, shown_);
}

// Idle yields no control, and so does a Held press that began over empty space.
std::optional<ControlId> GestureRecognizer::pressed_control() const {
    if (const auto* h = std::get_if<Held>(&press_)) return h->control;
    if (const auto* p = std::get_if<Pressed>(&press_)) return p->control;
    if (const auto* d = std::get_if<Dragging>(&press_)) return d->control;
    return std::nullopt;
}

// Emits HoverLeave for the old control before HoverEnter for the new one, and restarts the dwell
// timer at `now`.
void GestureRecognizer::set_hover(std::optional<ControlId> control, ControlEvents& out, double now) {
    // Staying over the same control changes nothing, not even the timer; a call with no control
    // always runs through and resets the timer.
    if (control && hover_ == control) return;
    if (hover_) out.emplace_back(*hover_, control::HoverLeave{});
    if (control) {
        out.emplace_back(*control, control::HoverEnter{});
        // Entering a control arms Dwell; `tick` fires it once the pointer has stayed `dwell_`
        // long.
        dwell_armed_ = true;
    } else {
        dwell_armed_ = false;
    }
    hover_ = control;
    hover_since_ = now;
}

void GestureRecognizer::handle(const Layout& layout, const RawEvent& event, ControlEvents& out) {
    const double t = event.time;
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, raw::Down>) {
                // A second button pressed while any press is in progress is ignored, for example a
                // right press during a left drag.
                if (!std::holds_alternative<Idle>(press_)) return;
                // A press disarms Dwell; after release it is re-armed only by entering another
                // control or by a move.
                dwell_armed_ = false;
                const std::optional<ControlId> c = under(layout, e.position);
                // A press on empty space clears key focus and is still held, so its matching Up is
                // absorbed with no events.
                if (!c) {
                    key_focus_.reset();
                    press_ = Held{e.button, std::nullopt};
                    return;
                }
                key_focus_ = c;
                out.emplace_back(*c, control::Press{e.modifiers, e.position, e.button});
                // Only the left button can become a click or a drag; other buttons just get Press
                // and Release.
                if (e.button == Button::Left) {
                    press_ = Pressed{*c, e.position};
                    press_time_ = t;
                } else {
                    press_ = Held{e.button, c};
                }
            } else if constexpr (std::is_same_v<E, raw::Up>) {
                up(layout, e, t, out);
            } else if constexpr (std::is_same_v<E, raw::Move>) {
                move(layout, e, t, out);
            } else if constexpr (std::is_same_v<E, raw::Leave>) {
                // A Leave during a press is ignored, so a drag continues outside the area until
                // its Up.
                if (!std::holds_alternative<Idle>(press_) || !hover_) return;
                out.emplace_back(*hover_, control::HoverLeave{});
                hover_.reset();
                dwell_armed_ = false;
                hover_since_ = t;
            } else if constexpr (std::is_same_v<E, raw::Wheel>) {
                // Wheel events go to the control under the pointer whatever the press state, not
                // to key focus.
                if (const auto c = under(layout, e.position))
                    out.emplace_back(*c, control::Scroll{e.modifiers, e.delta});
            } else if constexpr (std::is_same_v<E, raw::Key>) {
                if (key_focus_) out.emplace_back(*key_focus_, control::Key{e.key, e.modifiers, e.pressed});
            } else if constexpr (std::is_same_v<E, raw::Cancel>) {
                // Cancel drops key focus as well as any press.
                key_focus_.reset();
                end_drag(out);
            } else if constexpr (std::is_same_v<E, raw::Drop>) {
                if (const auto c = under(layout, e.position)) out.emplace_back(*c, control::Drop{e.payload});
            }
        },
        event.kind);
}

void GestureRecognizer::up(const Layout& layout, const raw::Up& e, double t, ControlEvents& out) {
    if (std::holds_alternative<Idle>(press_)) return;
    if (const auto* held = std::get_if<Held>(&press_)) {
        // An Up of a different button leaves the press in progress.
        if (!(e.button == held->button)) return;
        if (held->control) out.emplace_back(*held->control, control::Release{e.modifiers, e.position, e.button});
    } else if (const auto* pressed = std::get_if<Pressed>(&press_)) {
        if (!(e.button == Button::Left)) return;
        const ControlId c = pressed->control;
        out.emplace_back(c, control::Release{e.modifiers, e.position, Button::Left});
        std::uint8_t count = 1;
        // The gap runs from the last click's release to this click's press: with `double_click`
        // 0.4, release at 1.0 and press at 1.3, 0.3 ≤ 0.4 gives count 2.
        if (last_click_.valid && last_click_.control == c && press_time_ - last_click_.time <= double_click_) {
            // The count saturates at 255 instead of wrapping to 0.
            count = last_click_.count == 255 ? 255 : static_cast<std::uint8_t>(last_click_.count + 1);
        }
        last_click_ = {true, t, c, count};
        out.emplace_back(c, control::Click{e.modifiers, count});
    } else if (const auto* dragging = std::get_if<Dragging>(&press_)) {
        if (!(e.button == Button::Left)) return;
        const ControlId c = dragging->control;
        out.emplace_back(c, control::Release{e.modifiers, e.position, Button::Left});
        out.emplace_back(c, control::DragEnd{under(layout, e.position), e.modifiers});
        // A drag breaks the click chain, so the next click counts 1.
        last_click_.valid = false;
    }
    // Returning to Idle before the hover update lets the release position emit
    // HoverLeave/HoverEnter if the pointer ended elsewhere.
    press_ = Idle{};
    set_hover(under(layout, e.position), out, t);
}

void GestureRecognizer::move(const Layout& layout, const raw::Move& e, double t, ControlEvents& out) {
    const Point p = e.position;
    // Every idle move restarts the dwell timer, so Dwell needs the pointer to stay still, not just
    // stay over the control.
    if (std::holds_alternative<Idle>(press_)) {
        set_hover(under(layout, p), out, t);
        if (hover_) {
            out.emplace_back(*hover_, control::HoverMove{p});
            dwell_armed_ = true;
            hover_since_ = t;
        }
    } else if (const auto* pressed = std::get_if<Pressed>(&press_)) {
        const Point origin = pressed->origin;
        // Strictly greater: with `drag_distance` 4, origin (10,10) and pointer (13,13) the
        // distance is about 4.24, so the drag starts.
        if (origin.distance(p) > drag_distance_) {
            const ControlId c = pressed->control;
            out.emplace_back(c, control::DragStart{e.modifiers, origin});
            // The first delta is measured from the press origin, so the sum of all deltas equals
            // the total travel.
            out.emplace_back(c, control::DragMove{e.modifiers, Vec2{p.x - origin.x, p.y - origin.y}, p});
            press_ = Dragging{c, p};
        }
    } else if (auto* dragging = std::get_if<Dragging>(&press_)) {
        const Point last = dragging->last;
        // Later deltas are from the previous move; moves during a Held press do nothing, not even
        // hover.
        out.emplace_back(dragging->control, control::DragMove{e.modifiers, Vec2{p.x - last.x, p.y - last.y}, p});
        dragging->last = p;
    }
}

// Any press ends here: a Pressed or Held press is dropped with no Release or Click, and only a
// drag reports DragEnd, with no target.
void GestureRecognizer::end_drag(ControlEvents& out) {
    if (const auto* dragging = std::get_if<Dragging>(&press_)) {
        out.emplace_back(dragging->control, control::DragEnd{std::nullopt, NO_MODIFIERS});
    }
    press_ = Idle{};
}

// Fires once per arming and only while no press is in progress.
void GestureRecognizer::tick(ControlEvents& out, double now) {
    if (dwell_armed_ && hover_ && std::holds_alternative<Idle>(press_) && now - hover_since_ >= dwell_) {
        dwell_armed_ = false;
        out.emplace_back(*hover_, control::Dwell{});
    }
}

void GestureRecognizer::cancel(ControlEvents& out) { end_drag(out); }

// Hover and focus on a now-hidden control are cleared without a HoverLeave; an id out of range in
// the layout stops the program.
void GestureRecognizer::set_shown_pages(const Layout& layout, std::span<const std::uint16_t> shown) {
    shown_.assign(shown.begin(), shown.end());
    if (hover_ && !is_shown(control_at(layout, *hover_), shown_)) {
        hover_.reset();
        dwell_armed_ = false;
    }
    if (key_focus_ && !is_shown(control_at(layout, *key_focus_), shown_)) key_focus_.reset();
}

}  // namespace skeinframe
