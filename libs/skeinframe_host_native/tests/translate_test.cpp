/*
 * Checks Translator, which turns window events into raw input events. Positions in window pixels
 * are divided by zoom times display scale, pixel wheel deltas become lines, window modifiers and
 * buttons become the editor's, and key names become keys; some events yield nothing. It keeps the
 * last pointer position, which press, release and wheel events reuse and a scale change resets to
 * (-1, -1). cursor_shape maps numeric cursor codes to pointer shapes.
 */
#include "skeinframe_host_native/translate.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "skeinframe_host_native/cursor_map.hpp"

namespace skeinframe {
namespace {

using window::ModifierState;
using window::PointerButton;
using window::ScrollDelta;

// The window's control maps to both ctrl and shortcut, so M_CONTROL sets the two.
constexpr ModifierState SHIFT{.shift = true};
constexpr ModifierState CONTROL{.control = true};
constexpr Modifiers M_SHIFT{.shift = true};
constexpr Modifiers M_CONTROL{.ctrl = true, .shortcut = true};

// Zoom 1.5 on a display of scale 2: three window pixels per panel unit.
Translator moved_to_300_60() {
    // 1.5 × 2.0 = 3, so (300, 60) lands at panel (100, 20).
    Translator t(1.5f, 2.0);
    t.translate(window::PointerMoved{300, 60, {}});
    return t;
}

TEST(Translator, TurnsEachShellEventIntoItsInputEventOrNothing) {
    const std::vector<std::filesystem::path> files{"/tmp/b.preset", "/tmp/a.preset", "/home/x/c.preset"};
    const Point at{100, 20};
    struct Case {
        const char* name;
        window::Event event;
        std::optional<RawKind> expected;
    };
    // Positions are divided by 3: (600, 90) becomes (200, 30), and a drop at (30, 90) becomes (10,
    // 30). A pixel wheel of (32, -64) at display scale 2 is (16, -32) logical units, one and minus
    // two lines. A modifier pressed alone, pointer entry, drag hovering, focus gain, closing and a
    // drop without files give nothing.
    const Case cases[] = {
        {"pointer moved", window::PointerMoved{600, 90, SHIFT}, raw::Move{M_SHIFT, {200, 30}}},
        {"button pressed", window::ButtonPressed{{PointerButton::Kind::Left}, CONTROL},
         raw::Down{M_CONTROL, at, Button::Left}},
        {"button released", window::ButtonReleased{{PointerButton::Kind::Right}, SHIFT},
         raw::Up{M_SHIFT, at, Button::Right}},
        {"wheel in lines", window::WheelScrolled{{ScrollDelta::Unit::Lines, -1, 3}, {}}, raw::Wheel{{}, at, {-1, 3}}},
        {"wheel in pixels", window::WheelScrolled{{ScrollDelta::Unit::Pixels, 32, -64}, SHIFT},
         raw::Wheel{M_SHIFT, at, {1, -2}}},
        {"pointer entered", window::PointerEntered{}, std::nullopt},
        {"pointer left", window::PointerLeft{}, raw::Leave{}},
        {"drag entered", window::DragEntered{30, 30, {}}, std::nullopt},
        {"drag moved", window::DragMoved{60, 30, {}}, std::nullopt},
        {"drag left", window::DragLeft{}, std::nullopt},
        {"drop of three files", window::DragDropped{30, 90, SHIFT, files},
         raw::Drop{DropPayload::files(files), {10, 30}}},
        {"drop without files", window::DragDropped{30, 90, {}, {}}, std::nullopt},
        {"shift with a", window::KeyPressed{"a", SHIFT}, raw::Key{Key::character(U'a'), M_SHIFT, true}},
        {"shifted character", window::KeyPressed{"A", SHIFT}, raw::Key{Key::character(U'A'), M_SHIFT, true}},
        {"named key released", window::KeyReleased{"Enter", CONTROL}, raw::Key{Key::Enter, M_CONTROL, false}},
        {"arrow pressed", window::KeyPressed{"ArrowLeft", {}}, raw::Key{Key::ArrowLeft, {}, true}},
        {"unknown key", window::KeyPressed{"F5", {}}, raw::Key{Key::Other, {}, true}},
        {"shift alone pressed", window::KeyPressed{"Shift", SHIFT}, std::nullopt},
        {"shift alone released", window::KeyReleased{"Shift", {}}, std::nullopt},
        {"control alone", window::KeyPressed{"Control", CONTROL}, std::nullopt},
        {"focus lost", window::FocusLost{}, raw::Cancel{}},
        {"focus gained", window::FocusGained{}, std::nullopt},
        {"about to close", window::WillClose{}, std::nullopt},
    };
    for (const Case& c : cases) {
        Translator t = moved_to_300_60();
        EXPECT_EQ(t.translate(c.event), c.expected) << c.name;
        // Alternative 0 is skipped; every other event, drops included, must leave the last pointer
        // at (100, 20).
        if (c.event.index() != 0) {
            EXPECT_EQ(t.last_pointer(), at) << c.name << " moved the pointer";
        }
    }
}

TEST(Translator, PanelPositionIsWindowPixelsOverZoomTimesDisplayScale) {
    Translator t(1.5f, 2.0);
    // 1.5 × 2.0, with the display scale kept separately.
    EXPECT_EQ(t.effective_scale(), 3.0);
    EXPECT_EQ(t.display_scale(), 2.0);
    EXPECT_EQ(t.translate(window::PointerMoved{300, 60, {}}), RawKind(raw::Move{{}, {100, 20}}));
    EXPECT_EQ(t.last_pointer(), (Point{100, 20}));
}

TEST(Translator, EventsBeforeTheFirstMoveCarryMinusOne) {
    const Point none{-1, -1};
    Translator t(1.0f, 1.0);
    // Press, release and wheel use the last pointer, which stays (-1, -1) until a move.
    EXPECT_EQ(t.translate(window::ButtonPressed{{}, {}}), RawKind(raw::Down{{}, none, Button::Left}));
    EXPECT_EQ(t.translate(window::ButtonReleased{{}, {}}), RawKind(raw::Up{{}, none, Button::Left}));
    EXPECT_EQ(t.translate(window::WheelScrolled{{ScrollDelta::Unit::Lines, 0, 1}, {}}),
              RawKind(raw::Wheel{{}, none, {0, 1}}));
    // A drop has its own position and leaves the last pointer alone.
    t.translate(window::DragDropped{5, 5, {}, {"/tmp/x"}});
    EXPECT_EQ(t.last_pointer(), none);
}

TEST(Translator, ScaleChangeResetsTheLastPointer) {
    Translator t = moved_to_300_60();
    // The new effective scale is 2 × 1 = 2.
    t.set_scales(2.0f, 1.0);
    EXPECT_EQ(t.effective_scale(), 2.0);
    EXPECT_EQ(t.display_scale(), 1.0);
    EXPECT_EQ(t.last_pointer(), (Point{-1, -1}));
    EXPECT_EQ(t.translate(window::ButtonPressed{{}, {}}), RawKind(raw::Down{{}, {-1, -1}, Button::Left}));
    // 300 / 2 = 150 and 60 / 2 = 30.
    EXPECT_EQ(t.translate(window::PointerMoved{300, 60, {}}), RawKind(raw::Move{{}, {150, 30}}));
}

TEST(Translator, WheelLinesStayAndPixelsCountSixteenLogicalUnitsPerLine) {
    struct Case {
        float zoom;
        double scale;
        ScrollDelta delta;
        Vec2 lines;
    };
    // Pixels are divided by the display scale, then by 16. At scale 1, -8 becomes -0.5 lines and
    // 48 becomes 3; at scale 2, 32 is one line. Line deltas pass through at any zoom or scale.
    const Case cases[] = {
        {1.0f, 2.0, {ScrollDelta::Unit::Pixels, 0, 32}, {0, 1}},
        {2.0f, 2.0, {ScrollDelta::Unit::Pixels, 0, 32}, {0, 1}},  // zoom plays no part
        {1.0f, 1.0, {ScrollDelta::Unit::Pixels, -8, 48}, {-0.5f, 3}},
        {1.0f, 1.0, {ScrollDelta::Unit::Lines, 0, 3}, {0, 3}},
        {1.5f, 2.0, {ScrollDelta::Unit::Lines, 0, 3}, {0, 3}},
        {0.75f, 1.25, {ScrollDelta::Unit::Lines, -2, 3}, {-2, 3}},
    };
    for (const Case& c : cases) {
        Translator t(c.zoom, c.scale);
        const auto out = t.translate(window::WheelScrolled{c.delta, {}});
        ASSERT_TRUE(out && std::holds_alternative<raw::Wheel>(*out)) << c.scale;
        EXPECT_EQ(std::get<raw::Wheel>(*out).delta, c.lines) << "zoom " << c.zoom << " scale " << c.scale;
    }
}

TEST(Translator, ModifiersTakeShiftAltControlAndDropTheRest) {
    struct Case {
        ModifierState state;
        Modifiers expected;
    };
    // Control sets ctrl and shortcut together; meta, caps lock and num lock are dropped.
    const Case cases[] = {
        {{}, {}},
        {{.shift = true}, {.shift = true}},
        {{.alt = true}, {.alt = true}},
        {{.control = true}, {.ctrl = true, .shortcut = true}},
        {{.meta = true}, {}},
        {{.caps_lock = true, .num_lock = true}, {}},
        {{.shift = true, .control = true, .alt = true, .meta = true, .caps_lock = true, .num_lock = true},
         {.shift = true, .alt = true, .ctrl = true, .shortcut = true}},
    };
    for (const Case& c : cases) {
        Translator t(1.0f, 1.0);
        EXPECT_EQ(t.translate(window::PointerMoved{0, 0, c.state}), RawKind(raw::Move{c.expected, {0, 0}}))
            << c.state.shift << c.state.control << c.state.alt << c.state.meta << c.state.caps_lock;
    }
}

TEST(Translator, ButtonsMapBackAndForwardToThreeAndFour) {
    using K = PointerButton::Kind;
    struct Case {
        PointerButton in;
        Button out;
    };
    // Back (button 8) and forward (button 9) become other(3) and other(4); any other button keeps
    // its number, so 10 stays 10.
    const Case cases[] = {
        {{K::Left}, Button::Left},           {{K::Right}, Button::Right},
        {{K::Middle}, Button::Middle},       {{K::Back, 8}, Button::other(3)},
        {{K::Forward, 9}, Button::other(4)}, {PointerButton::other(10), Button::other(10)},
    };
    for (const Case& c : cases) {
        Translator t(1.0f, 1.0);
        const auto down = t.translate(window::ButtonPressed{c.in, {}});
        ASSERT_TRUE(down && std::holds_alternative<raw::Down>(*down));
        const Button b = std::get<raw::Down>(*down).button;
        EXPECT_EQ(b.kind, c.out.kind) << static_cast<int>(c.in.kind);
        EXPECT_EQ(b.number, c.out.number) << static_cast<int>(c.in.kind);
    }
}

TEST(Translator, UnusableScaleCountsAsOne) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        float zoom;
        double scale;
        double effective;
    };
    // A scale of zero, below zero, NaN or infinity counts as 1, leaving the effective scale at the
    // zoom of 1.5. A zero or NaN zoom counts as 1, leaving 2.0.
    const Case cases[] = {{1.5f, 0.0, 1.5}, {1.5f, -2.0, 1.5}, {1.5f, nan, 1.5},
                          {1.5f, inf, 1.5}, {0.0f, 2.0, 2.0},  {std::numeric_limits<float>::quiet_NaN(), 2.0, 2.0}};
    for (const Case& c : cases) {
        Translator t(c.zoom, c.scale);
        EXPECT_EQ(t.effective_scale(), c.effective) << c.zoom << " " << c.scale;
        const auto move = t.translate(window::PointerMoved{30, 30, {}});
        const Point p = std::get<raw::Move>(*move).position;
        // Even with one factor unusable, the move's position must be finite.
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.zoom << " " << c.scale;
    }
}

TEST(CursorShape, MapsTheSixCodesInOrderAndAnyOtherToTheArrow) {
    using S = window::PointerShape;
    struct Case {
        std::uint32_t code;
        S shape;
    };
    // Codes 0 to 5 map in order; 6, 255 and the largest 32-bit value fall back to Default.
    const Case cases[] = {{0, S::Default},          {1, S::PointingHand},   {2, S::Grabbing},
                          {3, S::ResizeNorthSouth}, {4, S::ResizeEastWest}, {5, S::Text},
                          {6, S::Default},          {255, S::Default},      {0xFFFFFFFF, S::Default}};
    for (const Case& c : cases) EXPECT_EQ(cursor_shape(c.code), c.shape) << c.code;
}

}  // namespace
}  // namespace skeinframe
