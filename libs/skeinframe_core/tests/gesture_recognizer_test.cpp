/*
 * Drives GestureRecognizer through scripted input on a fixed six-control panel and checks the
 * control events it emits. Helpers build timestamped raw events and expected (control, event)
 * pairs. run feeds each step to the matching recognizer entry point (handle, tick, cancel or
 * set_shown_pages) and appends everything into one output list. expect_scenarios gives each
 * scenario a fresh recognizer and compares the whole list. describe turns both lists into readable
 * text when a comparison fails.
 */
#include "skeinframe_core/gesture_recognizer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace skeinframe {
namespace {

// The panel: two knobs and a selector in a row, a meter drawn over the first knobs and the gap
// between them, a knob on page 1 of group 0 and one on page 0 of group 3.
constexpr ControlId A{0}, B{1}, SEL{2}, METER{3}, PAGED{4}, FAR{5};
// Two default raster specs: group "main" takes both as its pages 0 and 1, and every other group
// takes only the first.
const RasterSpec TWO_PAGES[2]{};
// Four groups in index order; the rects given for main and g3 match the rects of PAGED and FAR,
// which sit on those groups, while g1 and g2 carry empty rects and no control uses them.
const PageGroup GROUPS[4]{
    {"main", TWO_PAGES, {90, 0, 20, 20}},
    {"g1", std::span(TWO_PAGES, 1), {}},
    {"g2", std::span(TWO_PAGES, 1), {}},
    {"g3", std::span(TWO_PAGES, 1), {120, 0, 20, 20}},
};
// Rects read as x, y, width, height: A spans x 0 to 20, B 30 to 50 and SEL 60 to 80. So x 25 lies
// over the meter alone, and y 50 lies below every control. The last field places a control on a
// page of a group; controls with nullopt stay reachable whatever pages the scenarios show.
const Control CONTROLS[6]{
    {{0, 0, 20, 20}, "a", nullptr, ControlKind::Knob, A, std::nullopt},
    {{30, 0, 20, 20}, "b", nullptr, ControlKind::Knob, B, std::nullopt},
    {{60, 0, 20, 20}, "sel", nullptr, ControlKind::Selector, SEL, std::nullopt},
    {{0, 0, 50, 20}, "meter", nullptr, ControlKind::Meter, METER, std::nullopt},
    {{90, 0, 20, 20}, "paged", nullptr, ControlKind::Knob, PAGED, PageRef{0, 1}},
    {{120, 0, 20, 20}, "far", nullptr, ControlKind::Knob, FAR, PageRef{3, 0}},
};
// The final pair is the panel size, 150 by 60, so points such as (25, 50) are inside the panel but
// over no control.
const Layout LAYOUT{CONTROLS, GROUPS, {150, 60}};

constexpr Modifiers NONE{};
constexpr Modifiers SHIFT{true, false, false, false};
// CTRL sets two flags at once, so a scenario using it checks that several modifiers pass from the
// release into the Click together.
constexpr Modifiers CTRL{false, false, true, true};

// The scenarios are timed for these settings. A press repeats a click when it comes at most 400 ms
// after the previous release, a resting hover dwells 500 ms after its last move, and a drag starts
// once the pointer is more than 3 units from the press.
GestureRecognizer editor_recognizer() { return GestureRecognizer(400.0, 500.0, 3.0f); }

// ---- raw input --------------------------------------------------------------------------------
RawEvent down(double t, float x, float y, Button b = Button::Left, Modifiers m = NONE) {
    // Each helper pairs a raw event with its timestamp in milliseconds; button and modifiers
    // default to left and none, so scenarios spell out only the unusual ones.
    return {raw::Down{m, {x, y}, b}, t};
}
RawEvent up(double t, float x, float y, Button b = Button::Left, Modifiers m = NONE) {
    return {raw::Up{m, {x, y}, b}, t};
}
RawEvent move(double t, float x, float y, Modifiers m = NONE) { return {raw::Move{m, {x, y}}, t}; }
RawEvent leave(double t) { return {raw::Leave{}, t}; }
RawEvent wheel(double t, float x, float y, float dx, float dy, Modifiers m = NONE) {
    return {raw::Wheel{m, {x, y}, {dx, dy}}, t};
}
RawEvent key(double t, Key k, bool pressed = true, Modifiers m = NONE) { return {raw::Key{k, m, pressed}, t}; }
// A raw Cancel stands for the window losing focus; it differs from Abandon, which calls the
// recognizer's cancel directly and keeps the key focus.
RawEvent focus_lost(double t) { return {raw::Cancel{}, t}; }
RawEvent drop(double t, float x, float y, DropPayload p) { return {raw::Drop{std::move(p), {x, y}}, t}; }

// Timer steps and calls from the editor view between the raw events.
struct Tick {
    // Passed to tick as the current time, so dwell timers can fire with no raw input between.
    double now;
};
struct Abandon {};  // the view's `cancel`
struct Show {
    // The shown page for each group, in group order; groups past the end of the list act as
    // showing page 0 in these scenarios.
    std::vector<std::uint16_t> pages;
};
using Step = std::variant<RawEvent, Tick, Abandon, Show>;

// ---- expected control events ------------------------------------------------------------------
using Out = std::pair<ControlId, ControlEvent>;
// Expected outputs pair the receiving control with its event, listed in the order the recognizer
// must emit them.
Out press(ControlId c, float x, float y, Button b = Button::Left, Modifiers m = NONE) {
    return {c, control::Press{m, {x, y}, b}};
}
Out release(ControlId c, float x, float y, Button b = Button::Left, Modifiers m = NONE) {
    return {c, control::Release{m, {x, y}, b}};
}
Out click(ControlId c, std::uint8_t n, Modifiers m = NONE) { return {c, control::Click{m, n}}; }
Out drag_start(ControlId c, float x, float y, Modifiers m = NONE) { return {c, control::DragStart{m, {x, y}}}; }
Out drag_move(ControlId c, float dx, float dy, float x, float y, Modifiers m = NONE) {
    return {c, control::DragMove{m, {dx, dy}, {x, y}}};
}
// A nullopt target means the release, or a cancel, happened over no control.
Out drag_end(ControlId c, std::optional<ControlId> target, Modifiers m = NONE) {
    return {c, control::DragEnd{target, m}};
}
Out scroll(ControlId c, float dx, float dy, Modifiers m = NONE) { return {c, control::Scroll{m, {dx, dy}}}; }
Out enter(ControlId c) { return {c, control::HoverEnter{}}; }
Out left(ControlId c) { return {c, control::HoverLeave{}}; }
Out dwell(ControlId c) { return {c, control::Dwell{}}; }
Out hover_move(ControlId c, float x, float y) { return {c, control::HoverMove{{x, y}}}; }
Out key_for(ControlId c, Key k, bool pressed = true, Modifiers m = NONE) { return {c, control::Key{k, m, pressed}}; }
Out dropped(ControlId c, DropPayload p) { return {c, control::Drop{std::move(p)}}; }

// ---- debug text for failures ------------------------------------------------------------------
std::string mods(Modifiers m) {
    // Builds a suffix such as "+shift+ctrl", or an empty string when no flag is set.
    std::string s;
    if (m.shift) s += "+shift";
    if (m.alt) s += "+alt";
    if (m.ctrl) s += "+ctrl";
    if (m.shortcut) s += "+shortcut";
    return s;
}
std::string button(Button b) {
    switch (b.kind) {
        case Button::Kind::Left: return "left";
        case Button::Kind::Right: return "right";
        case Button::Kind::Middle: return "middle";
        // Other buttons print their number, so buttons 4 and 5 stay distinguishable in failure
        // text.
        case Button::Kind::Other: return "button" + std::to_string(b.number);
    }
    // Reached only if the kind holds a value outside the four cases above.
    return "?";
}
// Formats one indented line per event; it is only used for failure messages, while equality itself
// uses ControlEvents' own ==.
std::string describe(const ControlEvents& events) {
    std::ostringstream s;
    for (const auto& [c, e] : events) {
        s << "  " << c << " ";
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, control::Press> || std::is_same_v<V, control::Release>) {
                    s << (std::is_same_v<V, control::Press> ? "Press(" : "Release(") << button(v.button) << " "
                      << v.position.x << "," << v.position.y << mods(v.modifiers) << ")";
                } else if constexpr (std::is_same_v<V, control::Click>) {
                    s << "Click(" << int(v.count) << mods(v.modifiers) << ")";
                } else if constexpr (std::is_same_v<V, control::DragStart>) {
                    s << "DragStart(" << v.origin.x << "," << v.origin.y << mods(v.modifiers) << ")";
                } else if constexpr (std::is_same_v<V, control::DragMove>) {
                    s << "DragMove(d " << v.delta.x << "," << v.delta.y << " at " << v.position.x << "," << v.position.y
                      << mods(v.modifiers) << ")";
                } else if constexpr (std::is_same_v<V, control::DragEnd>) {
                    // The target is printed through control_number, and "none" covers a drag ended
                    // over no control.
                    s << "DragEnd(" << (v.target ? std::to_string(control_number(*v.target)) : "none")
                      << mods(v.modifiers) << ")";
                } else if constexpr (std::is_same_v<V, control::Scroll>) {
                    s << "Scroll(" << v.delta.x << "," << v.delta.y << mods(v.modifiers) << ")";
                } else if constexpr (std::is_same_v<V, control::HoverEnter>) {
                    s << "HoverEnter";
                } else if constexpr (std::is_same_v<V, control::HoverLeave>) {
                    s << "HoverLeave";
                } else if constexpr (std::is_same_v<V, control::Dwell>) {
                    s << "Dwell";
                } else if constexpr (std::is_same_v<V, control::HoverMove>) {
                    s << "HoverMove(" << v.position.x << "," << v.position.y << ")";
                } else if constexpr (std::is_same_v<V, control::Key>) {
                    // Character keys print their code point as a number; other keys print their
                    // name.
                    const auto ch = v.key.as_char();
                    s << "Key(" << (ch ? "char " + std::to_string(std::uint32_t(*ch)) : std::string(v.key.name()))
                      << (v.pressed ? " down" : " up") << mods(v.modifiers) << ")";
                } else {
                    // The remaining alternative is Drop; a payload that is not a file list prints
                    // 0 files.
                    s << "Drop(" << (v.payload.file_list() ? v.payload.file_list()->size() : 0) << " files)";
                }
            },
            e);
        s << "\n";
    }
    return s.str();
}

// All steps share one output list, so the expected list must interleave events from every step in
// order.
ControlEvents run(GestureRecognizer& g, const std::vector<Step>& steps) {
    ControlEvents out;
    for (const Step& step : steps) {
        std::visit(
            [&](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                // Raw events and page changes always use the shared LAYOUT; set_shown_pages
                // receives no output list, so a page change can never emit a HoverLeave.
                if constexpr (std::is_same_v<S, RawEvent>) g.handle(LAYOUT, s, out);
                if constexpr (std::is_same_v<S, Tick>) g.tick(out, s.now);
                if constexpr (std::is_same_v<S, Abandon>) g.cancel(out);
                if constexpr (std::is_same_v<S, Show>) g.set_shown_pages(LAYOUT, s.pages);
            },
            step);
    }
    return out;
}

// One named script of steps and the exact event list it must produce.
struct Scenario {
    std::string_view name;
    std::vector<Step> steps;
    ControlEvents want;
};

void expect_scenarios(const std::vector<Scenario>& scenarios) {
    for (const Scenario& sc : scenarios) {
        // A fresh recognizer per scenario keeps hover, key focus and click counts from leaking
        // between scenarios.
        GestureRecognizer g = editor_recognizer();
        const ControlEvents got = run(g, sc.steps);
        // The whole list must match, including order; on failure both lists are printed under the
        // scenario name.
        EXPECT_TRUE(got == sc.want) << sc.name << "\ngot:\n" << describe(got) << "want:\n" << describe(sc.want);
    }
}

// Worked timing: a release at 100 and a press at 300 are 200 ms apart, so the count becomes 2. A
// release at 400 and a press at 850 are 450 ms apart, so the count resets to 1. Without a prior
// move, the first HoverEnter arrives only after the first click.
TEST(GestureRecognizer, ClicksAndTheirCounts) {
    expect_scenarios({
        {"two clicks within the interval make a double click; a press 450 ms after a release is a single one",
         {down(0, 10, 10), up(100, 10, 10), down(300, 10, 10), up(400, 10, 10), down(850, 10, 10), up(950, 10, 10)},
         {press(A, 10, 10), release(A, 10, 10), click(A, 1), enter(A),  //
          press(A, 10, 10), release(A, 10, 10), click(A, 2),            //
          press(A, 10, 10), release(A, 10, 10), click(A, 1)}},
        {"a press exactly at the interval still repeats, and a third click counts 3",
         {down(0, 10, 10), up(100, 10, 10), down(500, 10, 10), up(550, 10, 10), down(700, 10, 10), up(720, 10, 10)},
         {press(A, 10, 10), release(A, 10, 10), click(A, 1), enter(A),  //
          press(A, 10, 10), release(A, 10, 10), click(A, 2),            //
          press(A, 10, 10), release(A, 10, 10), click(A, 3)}},
        {"the interval runs from the release to the next press, not press to press",
         {down(0, 10, 10), up(500, 10, 10), down(800, 10, 10), up(850, 11, 12, Button::Left, CTRL)},
         {press(A, 10, 10), release(A, 10, 10), click(A, 1), enter(A),  //
          press(A, 10, 10), release(A, 11, 12, Button::Left, CTRL), click(A, 2, CTRL)}},
        {"a click on another control starts the count again",
         {down(0, 10, 10), up(50, 10, 10), down(100, 40, 10), up(150, 40, 10), down(200, 10, 10), up(250, 10, 10)},
         {press(A, 10, 10), release(A, 10, 10), click(A, 1), enter(A),           //
          press(B, 40, 10), release(B, 40, 10), click(B, 1), left(A), enter(B),  //
          press(A, 10, 10), release(A, 10, 10), click(A, 1), left(B), enter(A)}},
        {"a press and move within the control releases as a click where the button went up",
         {move(0, 10, 10), down(10, 10, 10, Button::Left, SHIFT), up(20, 15, 19, Button::Left, SHIFT)},
         {enter(A), hover_move(A, 10, 10), press(A, 10, 10, Button::Left, SHIFT),
          release(A, 15, 19, Button::Left, SHIFT), click(A, 1, SHIFT)}},
    });
}

// Each press comes 10 ms after the previous release, so every click repeats. The count must
// saturate rather than wrap, which means clicks 255 through 300 all report 255.
TEST(GestureRecognizer, ClickCountStopsAt255) {
    GestureRecognizer g = editor_recognizer();
    ControlEvents out;
    std::vector<int> counts;
    for (int i = 0; i < 300; ++i) {
        // Cleared each round so only this round's Click events are collected; exactly one per
        // round is expected.
        out.clear();
        g.handle(LAYOUT, down(i * 20.0, 10, 10), out);
        g.handle(LAYOUT, up(i * 20.0 + 10.0, 10, 10), out);
        for (const auto& [c, e] : out) {
            if (const auto* k = std::get_if<control::Click>(&e)) counts.push_back(k->count);
        }
    }
    ASSERT_EQ(counts.size(), 300u);
    // The expected count is i + 1, capped at 255.
    for (int i = 0; i < 300; ++i) EXPECT_EQ(counts[i], std::min(i + 1, 255)) << "click " << i + 1;
}

TEST(GestureRecognizer, Drags) {
    // 13.01 minus 10 gives 3.01, which is beyond the 3-unit distance. The first scenario's move to
    // 13 is exactly 3 away, and (12, 12) is about 2.83 away, so both stay a press.
    const float far_x = 13.01f;  // 3.01 units from the press: just beyond the drag distance
    expect_scenarios({
        {"moves up to the drag distance stay a press and end in a click",
         {down(0, 10, 10), move(10, 13, 10), move(20, 12, 12), move(30, 7, 10), up(40, 13, 10)},
         {press(A, 10, 10), release(A, 13, 10), click(A, 1), enter(A)}},
        {"beyond the drag distance a drag starts at the press position; later deltas are move to move",
         {down(0, 10, 10), move(10, far_x, 10, SHIFT), move(20, 15, 14), move(25, 14, 16),
          up(30, 14, 16, Button::Left, SHIFT)},
         {press(A, 10, 10), drag_start(A, 10, 10, SHIFT), drag_move(A, far_x - 10.0f, 0, far_x, 10, SHIFT),
          drag_move(A, 15.0f - far_x, 4, 15, 14), drag_move(A, -1, 2, 14, 16), release(A, 14, 16, Button::Left, SHIFT),
          drag_end(A, A, SHIFT), enter(A)}},
        {"a drag leaves its control, stays with it and names the control under the release; "
         "the click after it counts 1",
         {down(0, 10, 10), up(50, 10, 10), down(100, 10, 10), move(110, 40, 10), move(120, 45, 12), up(130, 45, 12),
          down(200, 10, 10), up(250, 10, 10)},
         {press(A, 10, 10), release(A, 10, 10), click(A, 1), enter(A),  //
          press(A, 10, 10), drag_start(A, 10, 10), drag_move(A, 30, 0, 40, 10), drag_move(A, 5, 2, 45, 12),
          release(A, 45, 12), drag_end(A, B), left(A), enter(B),  //
          press(A, 10, 10), release(A, 10, 10), click(A, 1), left(B), enter(A)}},
        {"a drag ended off the controls (over the meter alone) has no target",
         {move(0, 10, 10), down(10, 10, 10), move(20, 25, 10), up(30, 25, 10)},
         {enter(A), hover_move(A, 10, 10), press(A, 10, 10), drag_start(A, 10, 10), drag_move(A, 15, 0, 25, 10),
          release(A, 25, 10), drag_end(A, std::nullopt), left(A)}},
        {"a lost focus cancels a drag: DragEnd without target or modifiers, no Release, and the key focus goes",
         {down(0, 10, 10, Button::Left, SHIFT), move(10, 20, 10, SHIFT), focus_lost(20), move(30, 25, 10),
          up(40, 25, 10), key(50, Key::character(U'k'))},
         {press(A, 10, 10, Button::Left, SHIFT), drag_start(A, 10, 10, SHIFT), drag_move(A, 10, 0, 20, 10, SHIFT),
          drag_end(A, std::nullopt)}},
        {"a lost focus during a press without a drag returns to idle silently",
         {down(0, 10, 10), focus_lost(10), up(20, 10, 10), move(30, 10, 10)},
         {press(A, 10, 10), enter(A), hover_move(A, 10, 10)}},
        {"the view's cancel ends a drag but keeps the key focus",
         {down(0, 70, 10), move(10, 70, 14), Abandon{}, key(20, Key::character(U'z')), Abandon{}, up(30, 70, 14)},
         {press(SEL, 70, 10), drag_start(SEL, 70, 10), drag_move(SEL, 0, 4, 70, 14), drag_end(SEL, std::nullopt),
          key_for(SEL, Key::character(U'z'))}},
        {"the view's cancel during a press drops the click",
         {down(0, 10, 10), Abandon{}, up(10, 10, 10), down(20, 10, 10), up(30, 10, 10)},
         {press(A, 10, 10), press(A, 10, 10), release(A, 10, 10), click(A, 1), enter(A)}},
    });
}

// Only the left button clicks and drags; other buttons send a bare Press and Release to the
// pressed control, and a held button blocks every other press until its own release.
TEST(GestureRecognizer, OtherButtons) {
    expect_scenarios({
        {"a right press sends Press and Release, never a click or a drag",
         {move(0, 10, 10), down(10, 10, 10, Button::Right), move(20, 30, 10), up(30, 30, 10, Button::Right)},
         {enter(A), hover_move(A, 10, 10), press(A, 10, 10, Button::Right), release(A, 30, 10, Button::Right), left(A),
          enter(B)}},
        {"a right press off the controls sends nothing and clears the key focus",
         {down(0, 70, 10), up(10, 70, 10), down(20, 25, 50, Button::Right), key(30, Key::Enter),
          up(40, 25, 50, Button::Right)},
         {press(SEL, 70, 10), release(SEL, 70, 10), click(SEL, 1), enter(SEL), left(SEL)}},
        {"a second button while the left one is held is ignored, and so is its release",
         {down(0, 10, 10), down(10, 10, 10, Button::Right), up(20, 10, 10, Button::Right), up(30, 10, 10)},
         {press(A, 10, 10), release(A, 10, 10), click(A, 1), enter(A)}},
        {"a held button is released only by the same button, and for other buttons the same number",
         {down(0, 10, 10, Button::other(4)), up(10, 10, 10), up(20, 10, 10, Button::other(5)),
          up(30, 10, 10, Button::other(4)), down(40, 10, 10), up(50, 10, 10)},
         {press(A, 10, 10, Button::other(4)), release(A, 10, 10, Button::other(4)), enter(A), press(A, 10, 10),
          release(A, 10, 10), click(A, 1)}},
        {"a middle press off the controls holds until its release; other presses meanwhile are ignored",
         {down(0, 25, 50, Button::Middle), down(10, 10, 10), up(20, 10, 10), up(30, 10, 10, Button::Middle)},
         {enter(A)}},
    });
}

// Worked timing: the move onto B at 100 dwells at Tick 600 but not at 599, and Tick 2000 adds no
// second dwell. The move at 2100 re-arms the dwell, which fires at 2600.
TEST(GestureRecognizer, HoverAndDwell) {
    expect_scenarios({
        {"from knob A to knob B, then one dwell per rest",
         {move(0, 10, 10), move(100, 40, 10), Tick{599}, Tick{600}, Tick{2000}, move(2100, 41, 10), Tick{2599},
          Tick{2600}, Tick{5000}},
         {enter(A), hover_move(A, 10, 10), left(A), enter(B), hover_move(B, 40, 10), dwell(B), hover_move(B, 41, 10),
          dwell(B)}},
        {"a press disarms the dwell until the pointer moves again",
         {move(0, 40, 10), down(100, 40, 10), Tick{700}, up(800, 40, 10), Tick{2000}, move(2100, 40, 11), Tick{2600}},
         {enter(B), hover_move(B, 40, 10), press(B, 40, 10), release(B, 40, 10), click(B, 1), hover_move(B, 40, 11),
          dwell(B)}},
        {"moving off the controls leaves without a hover move, and no dwell follows",
         {move(0, 10, 10), move(10, 25, 10), Tick{1000}, move(20, 25, 50)},
         {enter(A), hover_move(A, 10, 10), left(A)}},
        {"the pointer leaving the window leaves the hovered control once",
         {move(0, 10, 10), leave(10), Tick{1000}, leave(1100)},
         {enter(A), hover_move(A, 10, 10), left(A)}},
        {"leaving while a button is held yields nothing",
         {move(0, 10, 10), down(10, 10, 10), leave(20), up(30, 10, 10)},
         {enter(A), hover_move(A, 10, 10), press(A, 10, 10), release(A, 10, 10), click(A, 1)}},
        {"the meter takes no hover: its area over a knob is the knob's",
         {move(0, 5, 5), move(10, 25, 5), move(20, 45, 5)},
         {enter(A), hover_move(A, 5, 5), left(A), enter(B), hover_move(B, 45, 5)}},
        {"no hover change while a drag passes over other controls",
         {move(0, 10, 10), down(10, 10, 10), move(20, 40, 10), Tick{1000}},
         {enter(A), hover_move(A, 10, 10), press(A, 10, 10), drag_start(A, 10, 10), drag_move(A, 30, 0, 40, 10)}},
    });
}

TEST(GestureRecognizer, WheelKeysAndDrops) {
    // One payload lists two files and the other carries plain values; describe prints the second
    // as 0 files.
    const DropPayload files = DropPayload::files({"/tmp/a.preset", "/tmp/b.presetbank"});
    const DropPayload values = DropPayload::values({1, 2, 3});
    expect_scenarios({
        {"a wheel goes to the control under it, through a meter; the gap and the void take none",
         {wheel(0, 10, 10, 0, 1, SHIFT), wheel(10, 25, 10, 0, 1), wheel(20, 25, 50, 0, -1), wheel(30, 70, 5, 2, -3)},
         {scroll(A, 0, 1, SHIFT), scroll(SEL, 2, -3)}},
        {"a wheel during a drag goes to the control under the pointer, not the dragged one",
         {down(0, 10, 10), move(10, 40, 10), wheel(20, 40, 10, 0, 1)},
         {press(A, 10, 10), drag_start(A, 10, 10), drag_move(A, 30, 0, 40, 10), scroll(B, 0, 1)}},
        {"keys go nowhere without focus, then to the pressed selector until a press off the controls",
         {key(0, Key::character(U'a')), down(10, 70, 10), key(20, Key::ArrowUp, true, SHIFT),
          key(30, Key::ArrowUp, false), up(40, 70, 10), move(50, 10, 10), key(60, Key::Enter), down(70, 25, 50),
          key(80, Key::Enter), up(90, 25, 50)},
         {press(SEL, 70, 10), key_for(SEL, Key::ArrowUp, true, SHIFT), key_for(SEL, Key::ArrowUp, false),
          release(SEL, 70, 10), click(SEL, 1), enter(SEL), left(SEL), enter(A), hover_move(A, 10, 10),
          key_for(SEL, Key::Enter), left(A)}},
        {"a lost focus clears the key focus",
         {down(0, 70, 10), up(10, 70, 10), focus_lost(20), key(30, Key::character(U'x'))},
         {press(SEL, 70, 10), release(SEL, 70, 10), click(SEL, 1), enter(SEL)}},
        {"drops go to the control under them, with their payload",
         {drop(0, 40, 10, files), drop(10, 25, 50, files), drop(20, 25, 10, values), drop(30, 10, 10, values)},
         {dropped(B, files), dropped(A, values)}},
        {"a drop does not disturb a press under way",
         {down(0, 10, 10), drop(10, 40, 10, files), up(20, 10, 10)},
         {press(A, 10, 10), dropped(B, files), release(A, 10, 10), click(A, 1), enter(A)}},
    });
}

// With no pages listed, group 0 shows page 0, so PAGED (page 1) is hidden, while FAR on group 3's
// page 0 is reachable.
TEST(GestureRecognizer, ShownPages) {
    expect_scenarios({
        {"a control on page 1 of group 0 is not there with no pages listed; one on page 0 of group 3 is",
         {move(0, 100, 10), move(10, 130, 10), wheel(20, 100, 10, 0, 1), Show{{1, 0}}, move(30, 100, 10),
          wheel(40, 100, 10, 0, 1)},
         {enter(FAR), hover_move(FAR, 130, 10), left(FAR), enter(PAGED), hover_move(PAGED, 100, 10),
          scroll(PAGED, 0, 1)}},
        {"hiding the hovered and focused control forgets both without a leave",
         {Show{{1}}, move(0, 100, 10), down(10, 100, 10), up(20, 100, 10), Show{{0}}, Tick{2000}, key(2100, Key::Tab),
          move(2200, 100, 10), move(2300, 10, 10)},
         {enter(PAGED), hover_move(PAGED, 100, 10), press(PAGED, 100, 10), release(PAGED, 100, 10), click(PAGED, 1),
          enter(A), hover_move(A, 10, 10)}},
        {"a page change that keeps the hovered control keeps its hover and dwell",
         {move(0, 130, 10), Show{{1, 0, 0}}, Tick{500}},
         {enter(FAR), hover_move(FAR, 130, 10), dwell(FAR)}},
        {"page 1 in group 3's own entry hides the control of its page 0",
         {Show{{0, 0, 0, 1}}, move(0, 130, 10), drop(10, 130, 10, DropPayload::values({7}))},
         {}},
    });
}

TEST(GestureRecognizer, PressStateForTheView) {
    // One recognizer steps through all cases, so each case starts from the state the previous one
    // left.
    GestureRecognizer g = editor_recognizer();
    ControlEvents out;
    struct Case {
        RawEvent event;
        std::optional<ControlId> pressed;
        std::optional<ControlId> hover;
        std::optional<ControlId> focus;
    };
    // Each case gives an event and then the pressed control, hover and key focus expected right
    // after handling it.
    const Case cases[] = {
        {move(0, 10, 10), std::nullopt, A, std::nullopt},
        {down(10, 40, 10, Button::Right), B, A, B},  // held on B; the hover stays until the release
        {up(20, 40, 10, Button::Right), std::nullopt, B, B},
        {down(30, 70, 10), SEL, B, SEL},
        {move(40, 10, 10), SEL, B, SEL},  // dragging
        {up(50, 10, 10), std::nullopt, A, SEL},
        {down(60, 25, 50), std::nullopt, A, std::nullopt},  // held off the controls
    };
    int i = 0;
    for (const Case& c : cases) {
        g.handle(LAYOUT, c.event, out);
        EXPECT_EQ(g.pressed_control(), c.pressed) << "step " << i;
        EXPECT_EQ(g.hover(), c.hover) << "step " << i;
        EXPECT_EQ(g.key_focus(), c.focus) << "step " << i;
        ++i;
    }
    // The last down landed off the controls, so pressed_control is nullopt even though the
    // recognizer is still Held.
    EXPECT_TRUE(std::holds_alternative<GestureRecognizer::Held>(g.press_state()));
    // A lost focus drops the off-control hold back to Idle.
    g.handle(LAYOUT, focus_lost(70), out);
    EXPECT_TRUE(std::holds_alternative<GestureRecognizer::Idle>(g.press_state()));
}

// set_shown_pages with a layout lacking the hovered control stops the process rather than
// returning.
TEST(GestureRecognizerDeathTest, ShownPagesOfALayoutWithoutTheHoveredControlStop) {
    GestureRecognizer g = editor_recognizer();
    ControlEvents out;
    // Hovering FAR stores control index 5.
    g.handle(LAYOUT, move(0, 130, 10), out);  // hovers control 5
    // This layout keeps only A and B and has no groups, so index 5 no longer exists in it.
    const Layout small{std::span(CONTROLS, 2), {}, {50, 20}};
    EXPECT_DEATH(g.set_shown_pages(small, std::vector<std::uint16_t>{}), "control index 5 is out of bounds");
}

}  // namespace
}  // namespace skeinframe
