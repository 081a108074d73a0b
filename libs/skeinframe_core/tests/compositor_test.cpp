// The compositor's damage bookkeeping, pages, badge, overlays, dimming and program stops.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "skeinframe_core/assets.hpp"
#include "skeinframe_core/compositor.hpp"
#include "skeinframe_core/pixel_font.hpp"
#include "skeinframe_core_testing/compositor_test_panel.hpp"
#include "stand_in_png.hpp"

namespace skeinframe {
namespace {

using namespace compositor_test;
using widget_test::str;
using widget_test::text;

// The colour a target filled with {1, 0, 1, 1} reads back as; a pixel that still holds it after a
// render was left untouched by that render.
const Rgba8 MARKER{255, 0, 255, 255};

// Fills its control with one opaque colour and notes every draw.
class Solid final : public Widget {
public:
    // log may be null, and then draws are not recorded; dims_itself is what draws_dimmed reports
    // to the compositor.
    Solid(Colour colour, std::vector<Rect>* log, bool dims_itself = false)
        : colour_(colour), log_(log), dims_itself_(dims_itself) {}
    // Records the rect it is asked to draw before filling it, so tests can count which controls a
    // render reached and where.
    void draw(Pixmap& pixmap, const Rect& rect, const Transform& transform, const WidgetState&) override {
        if (log_) log_->push_back(rect);
        pixmap.fill_rect(rect.x, rect.y, rect.w, rect.h, raster::Paint::colour(colour_), transform);
    }
    // When true, the compositor leaves dimming to the widget; the dimming test shows such a widget
    // drawn at its full colour even though its state is dimmed.
    bool draws_dimmed() const override { return dims_itself_; }

private:
    Colour colour_;
    std::vector<Rect>* log_;
    bool dims_itself_;
};

// A layout of its own controls, no page groups; w × h units.
struct Bare {
    // controls is declared before layout, so the vector is already filled when layout is built
    // from it; the layout gets no page groups.
    Bare(std::vector<Control> list, Size size) : controls(std::move(list)), layout{controls, {}, size} {}
    std::vector<Control> controls;
    Layout layout;
};

// Builds a canvas control named "c" with the given id and rectangle and nothing else set, which is
// enough for damage and drawing tests.
Control control(ControlId id, Rect rect) { return {rect, "c", nullptr, ControlKind::Canvas, id, std::nullopt}; }

// A compositor with one Solid widget per control, its first full render done: nothing pending.
Compositor settled(const Layout& layout, PatternFace& face, std::vector<Rect>* log = nullptr) {
    // One widget per control, as the compositor requires (the death test shows a mismatch stops
    // the program); all paint 250, 250, 250, so their pixels are known.
    std::vector<std::unique_ptr<Widget>> widgets;
    for (std::size_t i = 0; i < layout.controls.size(); ++i)
        widgets.push_back(std::make_unique<Solid>(Colour::rgba8(250, 250, 250), log));
    Compositor c = Compositor::with_widgets(layout, std::move(widgets));
    // The first render uses up the whole-frame damage a new compositor starts with; clearing the
    // log afterwards leaves only the draws a test causes itself.
    Pixmap target = frame_for(c);
    const std::vector<WidgetState> states(layout.controls.size());
    (void)c.render(target, face, states);
    if (log) log->clear();
    return c;
}

// Copies the pending rectangles into a vector so EXPECT_EQ can compare and print them.
std::vector<IRect> pending(const Compositor& c) { return {c.pending().begin(), c.pending().end()}; }

TEST(Compositor, AFirstRenderDrawsTheWholeFrameAndAnotherDrawsNothing) {
    const TestPanel& panel = test_panel();
    SkinCache skins;
    Compositor c = Compositor::with_widgets(panel.layout, panel.widgets(skins));
    PatternFace face(panel.layout.size);
    EXPECT_EQ(c.frame_size(), (PixelSize{300, 160}));
    // A new compositor starts with its whole 300 by 160 frame pending.
    EXPECT_EQ(pending(c), (std::vector<IRect>{{0, 0, 300, 160}}));
    Pixmap target = frame_for(c);
    const std::vector<WidgetState> states(panel.controls.size());
    const auto drawn = c.render(target, face, states);
    EXPECT_EQ(std::vector<IRect>(drawn.begin(), drawn.end()), (std::vector<IRect>{{0, 0, 300, 160}}));
    EXPECT_TRUE(c.pending().empty());
    EXPECT_EQ(target.rgba_at(2, 2), face.faceplate(1).rgba_at(2, 2)) << "the faceplate where nothing lies on it";

    // Magenta everywhere; since nothing is pending, the next render must return no rectangles and
    // leave pixel (150, 80) as it is.
    target.fill({1, 0, 1, 1});
    EXPECT_TRUE(c.render(target, face, states).empty());
    EXPECT_EQ(target.rgba_at(150, 80), MARKER) << "no damage, no drawing";
}

TEST(Compositor, ARenderWritesOnlyTheRectanglesItReturns) {
    // One control spanning 10..30 on each axis, so damage over 5..15 covers the control only in
    // its corner 10..15.
    Bare bare({control(ControlId{0}, {10, 10, 20, 20})}, {100, 100});
    PatternFace face(bare.layout.size);
    Compositor c = settled(bare.layout, face);
    Pixmap target = frame_for(c);
    target.fill({1, 0, 1, 1});
    c.damage({5, 5, 10, 10});
    const std::vector<WidgetState> states(1);
    const auto drawn = c.render(target, face, states);
    ASSERT_EQ(std::vector<IRect>(drawn.begin(), drawn.end()), (std::vector<IRect>{{5, 5, 10, 10}}));
    // Walks every pixel: outside the damage the marker must survive, and inside it the control's
    // corner shows the widget's 250 grey while the rest shows the faceplate. For example, (12, 7)
    // lies in the damage but above the control, so it shows the faceplate.
    for (std::uint32_t y = 0; y < 100; ++y)
        for (std::uint32_t x = 0; x < 100; ++x) {
            const bool inside = x >= 5 && x < 15 && y >= 5 && y < 15;
            const Rgba8 expected = !inside                ? MARKER
                                   : (x >= 10 && y >= 10) ? Rgba8{250, 250, 250, 255}
                                                          : face.faceplate(1).rgba_at(x, y);
            ASSERT_EQ(target.rgba_at(x, y), expected) << "(" << x << ", " << y << ")";
        }
}

TEST(CompositorDamage, ClipsToTheFrameAndFoldsContainedRectangles) {
    // MAX, MIN and ALL give edges whose sums overflow 32-bit arithmetic.
    constexpr std::int32_t MAX = INT32_MAX, MIN = INT32_MIN;
    constexpr std::uint32_t ALL = UINT32_MAX;
    struct Case {
        const char* what;
        std::vector<IRect> added;
        std::vector<IRect> pending;
    };
    // Each case runs on a settled 100 by 100 frame. Clipping example: {-5, -5, 10, 10} spans
    // -5..5, so only 0..5 is left, giving {0, 0, 5, 5}. A rectangle inside a pending one is
    // dropped, one around pending ones replaces them, and merely overlapping ones are both kept.
    const Case cases[] = {
        {"clipped at the top left", {{-5, -5, 10, 10}}, {{0, 0, 5, 5}}},
        {"beside the frame: dropped", {{200, 0, 10, 10}}, {}},
        {"empty: dropped", {{10, 10, 0, 5}}, {}},
        {"inside a pending one: nothing changes", {{10, 10, 20, 20}, {12, 12, 5, 5}}, {{10, 10, 20, 20}}},
        {"around a pending one: replaces it", {{12, 12, 5, 5}, {10, 10, 20, 20}}, {{10, 10, 20, 20}}},
        {"around two: replaces both",
         {{0, 0, 10, 10}, {50, 0, 10, 10}, {80, 80, 5, 5}, {0, 0, 60, 10}},
         {{80, 80, 5, 5}, {0, 0, 60, 10}}},
        {"overlapping ones stay apart", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 10, 10}, {5, 5, 10, 10}}},
        // Edge sums beyond 32 bits must neither wrap nor reach past the frame.
        {"a right edge beyond 32 bits", {{MAX - 5, 0, ALL, 10}}, {}},
        {"the widest rectangle from far left", {{-10, -10, ALL, ALL}}, {{0, 0, 100, 100}}},
        {"from the most negative edge", {{MIN, 50, ALL, 1}}, {{0, 50, 100, 1}}},
        {"a huge size from inside", {{90, 95, ALL, ALL}}, {{90, 95, 10, 5}}},
    };
    Bare bare({}, {100, 100});
    PatternFace face(bare.layout.size);
    // settled is called for each case, so each starts with nothing pending.
    for (const Case& c : cases) {
        Compositor comp = settled(bare.layout, face);
        for (const IRect& r : c.added) comp.damage(r);
        EXPECT_EQ(pending(comp), c.pending) << c.what;
    }
}

TEST(CompositorDamage, DamageAllAndTheMark) {
    Bare bare({}, {100, 100});
    PatternFace face(bare.layout.size);
    Compositor c = settled(bare.layout, face);
    // A settled compositor reports the mark {0, 0}; each damage call then raises its first field
    // by one, and the second field is checked against the exact values given.
    EXPECT_EQ(c.damage_mark(), (DamageMark{0, 0}));
    c.damage({1, 2, 3, 4});
    EXPECT_EQ(c.damage_mark(), (DamageMark{1, 1125912791875585ull}));
    c.damage({5, 6, 7, 8});
    EXPECT_EQ(c.damage_mark(), (DamageMark{2, 37155126426992676ull}));
    // damage_all replaces whatever is pending with the whole frame, so the two small rectangles
    // are gone.
    c.damage_all();
    EXPECT_EQ(pending(c), (std::vector<IRect>{{0, 0, 100, 100}}));
    std::ostringstream debug;
    // The stream form lists the scale, the frame size and the pending rectangles, then ends with
    // "..".
    debug << c;
    EXPECT_EQ(debug.str(),
              "Compositor { scale: 1, frame: (100, 100), pending: [IRect { x: 0, y: 0, w: 100, h: 100 }], .. }");
}

TEST(CompositorDamage, AControlHiddenUnderAnOpaqueOverlayGetsNone) {
    // Control 0 covers 10..50 on both axes; control 1 is the single pixel at (5, 5).
    Bare bare({control(ControlId{0}, {10, 10, 40, 40}), control(ControlId{1}, {5, 5, 1, 1})}, {100, 100});
    PatternFace face(bare.layout.size);
    struct Case {
        const char* what;
        Rect opaque;
        bool top;
        ControlId id;
        bool damaged;
    };
    // The cases show that an opaque area hides a control only when it covers the control with at
    // least one pixel to spare on every side. Fractional areas are rounded outwards first:
    // 4.5..6.7 becomes 4..7, which is three pixels wide, and its inner pixel 5 is control 1.
    const Case cases[] = {
        {"covered with a pixel to spare on every side", {9, 9, 42, 42}, false, ControlId{0}, false},
        {"covered exactly: the overlay's edge pixels may blend", {10, 10, 40, 40}, false, ControlId{0}, true},
        {"the top overlay hides too", {0, 0, 60, 60}, true, ControlId{0}, false},
        {"partly covered", {20, 0, 60, 60}, false, ControlId{0}, true},
        {"an opaque area 2 pixels wide hides nothing", {4, 4, 2, 3}, false, ControlId{1}, true},
        {"3 by 3 pixels hide the one inside", {4, 4, 3, 3}, false, ControlId{1}, false},
        {"fractions round outwards", {4.5f, 4.5f, 2.2f, 2.2f}, false, ControlId{1}, false},
    };
    for (const Case& k : cases) {
        Compositor c = settled(bare.layout, face);
        // A third argument of true gives the box an opaque area; the box either goes on the stack
        // or becomes the top overlay.
        auto box = std::make_unique<Box>(k.opaque, Colour{0, 0, 0, 1}, true);
        if (k.top) c.set_top(std::move(box));
        else c.push_overlay(std::move(box));
        Pixmap target = frame_for(c);
        (void)c.render(target, face, std::vector<WidgetState>(2));
        c.damage_control(k.id);
        EXPECT_EQ(!c.pending().empty(), k.damaged) << k.what;
    }
    Compositor c = settled(bare.layout, face);
    // A box over the whole frame with no opaque area.
    c.push_overlay(std::make_unique<Box>(Rect{0, 0, 100, 100}, Colour{0, 0, 0, 0.5f}, false));
    (void)c.render(*std::make_unique<Pixmap>(frame_for(c)), face, std::vector<WidgetState>(2));
    c.damage_control(ControlId{0});
    EXPECT_EQ(pending(c), (std::vector<IRect>{{10, 10, 40, 40}})) << "an overlay without an opaque area hides nothing";
}

TEST(CompositorOverlays, ChangesDamageTheOldAndNewAreas) {
    Bare bare({}, {100, 100});
    PatternFace face(bare.layout.size);
    // Each box is 5 by 5 at the given x along the top edge, with no opaque area.
    auto box = [](float x) { return std::make_unique<Box>(Rect{x, 0, 5, 5}, Colour{1, 1, 1, 1}, false); };
    struct Case {
        const char* what;
        void (*change)(Compositor&, decltype(box)&);
        std::vector<IRect> pending;
        std::size_t overlays;
    };
    // clang-format off
    const Case cases[] = {
        {"push", [](Compositor& c, auto& b) { c.push_overlay(b(30)); }, {{30, 0, 5, 5}}, 3},
        {"pop", [](Compositor& c, auto&) { c.pop_overlay(); }, {{10, 0, 5, 5}}, 1},
        {"pop twice, then on an empty stack",
         [](Compositor& c, auto&) { c.pop_overlay(); c.pop_overlay(); c.pop_overlay(); },
         {{10, 0, 5, 5}, {0, 0, 5, 5}}, 0},
        {"replace the stack: old ones first, then the new",
         [](Compositor& c, auto& b) {
             std::vector<std::unique_ptr<Overlay>> list;
             list.push_back(b(40));
             c.set_overlays(std::move(list));
         },
         {{0, 0, 5, 5}, {10, 0, 5, 5}, {40, 0, 5, 5}}, 1},
        {"a top overlay", [](Compositor& c, auto& b) { c.set_top(b(50)); }, {{50, 0, 5, 5}}, 2},
        {"replace the top one", [](Compositor& c, auto& b) { c.set_top(b(50)); c.set_top(b(60)); },
         {{50, 0, 5, 5}, {60, 0, 5, 5}}, 2},
        {"clear the top one", [](Compositor& c, auto& b) { c.set_top(b(50)); c.set_top(nullptr); }, {{50, 0, 5, 5}}, 2},
    };
    // clang-format on
    for (const Case& k : cases) {
        Compositor c = settled(bare.layout, face);
        // Each case starts with boxes at x 0 and 10 stacked and rendered, so pending holds only
        // what the change damages. The cases show that a push damages the new box, a pop damages
        // the popped one, a pop on an empty stack does nothing, set_overlays damages the old boxes
        // in stack order before the new one, and the top overlay does not count in overlay_count.
        c.push_overlay(box(0));
        c.push_overlay(box(10));
        Pixmap target = frame_for(c);
        (void)c.render(target, face, {});
        // The captureless lambdas convert to the plain function pointer Case holds, and the box
        // factory is passed in to them.
        k.change(c, box);
        EXPECT_EQ(pending(c), k.pending) << k.what;
        EXPECT_EQ(c.overlay_count(), k.overlays) << k.what;
    }
}

TEST(CompositorOverlays, DamageUnderOneOverlayIsDrawnAsOneRectangle) {
    Bare bare({}, {100, 100});
    PatternFace face(bare.layout.size);
    Compositor c = settled(bare.layout, face);
    // The top overlay spans 10..70 across and 10..30 down.
    c.set_top(std::make_unique<Box>(Rect{10, 10, 60, 20}, Colour{0, 0, 0, 0.5f}, false));
    Pixmap target = frame_for(c);
    (void)c.render(target, face, {});
    c.damage({12, 12, 4, 4});
    c.damage({50, 20, 4, 4});
    c.damage({80, 80, 4, 4});  // not under it
    // The two damages under the overlay (12..16 and 50..54 across, 12..16 and 20..24 down) are
    // drawn as their bounding rectangle 12..54 by 12..24, that is {12, 12, 42, 12}; the rectangle
    // outside stays separate and comes first.
    const auto drawn = c.render(target, face, {});
    EXPECT_EQ(std::vector<IRect>(drawn.begin(), drawn.end()), (std::vector<IRect>{{80, 80, 4, 4}, {12, 12, 42, 12}}));

    // A merge under one overlay can bring rectangles under another together on a second pass.
    Compositor chain = settled(bare.layout, face);
    // A spans 0..40 by 0..10, and B spans 30..80 by 0..30.
    chain.push_overlay(std::make_unique<Box>(Rect{0, 0, 40, 10}, Colour{0, 0, 0, 0.5f}, false));
    chain.push_overlay(std::make_unique<Box>(Rect{30, 0, 50, 30}, Colour{0, 0, 0, 0.5f}, false));
    (void)chain.render(target, face, {});
    chain.damage({0, 0, 5, 5});
    chain.damage({45, 0, 5, 5});
    chain.damage({35, 20, 5, 5});
    // prepare merges without rendering. Trace: {45, 0, 5, 5} and {35, 20, 5, 5} lie under B only
    // and merge to {35, 0, 15, 25}. That rectangle now reaches under A, as {0, 0, 5, 5} does, so a
    // second pass merges them into {0, 0, 50, 25}.
    chain.prepare();
    EXPECT_EQ(pending(chain), (std::vector<IRect>{{0, 0, 50, 25}}));
}

TEST(CompositorBadge, DrawsInTheCornerAndDamagesOnlyOnChange) {
    Bare bare({}, {200, 150});
    PatternFace face(bare.layout.size);
    Compositor c = settled(bare.layout, face);
    Pixmap target = frame_for(c);
    // Draws the whole frame, so every pixel the badge checks compare against holds the faceplate.
    c.damage_all();
    (void)c.render(target, face, {});
    // badge_rect gives the badge's area in layout units for the 150-unit-high layout.
    EXPECT_EQ(badge_rect("0.3.1", 150), (Rect{4, 132.5f, 34.5f, 13.5f}));
    c.set_badge("0.3.1");
    // The damage is that area rounded outwards to whole pixels: x 4 stays 4, y 132.5 goes down to
    // 132, and the right edge 38.5 and bottom edge 146 become 39 and 146, giving {4, 132, 35, 14}.
    EXPECT_EQ(pending(c), (std::vector<IRect>{{4, 132, 35, 14}}));
    (void)c.render(target, face, {});
    c.set_badge("0.3.1");
    EXPECT_TRUE(c.pending().empty()) << "the same text again";
    // The first "0": its top row lit from x 7 to 11.5 at y 135.5.
    EXPECT_EQ(target.rgba_at(8, 136), (Rgba8{230, 230, 230, 255}));
    const Rgba8 f = face.faceplate(1).rgba_at(5, 134), b = target.rgba_at(5, 134);
    EXPECT_NEAR(b.r, f.r * 55 / 255.0, 1.0) << "the badge's back: black at 200 of 255 over the faceplate";
    EXPECT_EQ(target.rgba_at(40, 134), face.faceplate(1).rgba_at(40, 134)) << "beside the badge";

    // Removing the badge damages its old area so the faceplate is drawn there again.
    c.set_badge(std::nullopt);
    EXPECT_EQ(pending(c), (std::vector<IRect>{{4, 132, 35, 14}}));
    (void)c.render(target, face, {});
    EXPECT_EQ(target.rgba_at(8, 136), face.faceplate(1).rgba_at(8, 136));
    c.set_badge(std::nullopt);
    EXPECT_TRUE(c.pending().empty()) << "none after none";
    // An empty text still counts as a badge, unlike none: its back alone is 6 pixels wide.
    c.set_badge("");
    EXPECT_EQ(pending(c), (std::vector<IRect>{{4, 132, 6, 14}})) << "an empty text still has its back";
}

TEST(CompositorDimming, ADimmedControlShowsAtFortyPercentUnlessItDimsItself) {
    Bare bare({control(ControlId{0}, {10, 10, 20, 20}), control(ControlId{1}, {40, 10, 20, 20})}, {100, 50});
    PatternFace face(bare.layout.size);
    // Both widgets paint the same colour; only the second says it dims itself.
    const Colour paint = Colour::rgba8(200, 100, 0);
    std::vector<std::unique_ptr<Widget>> widgets;
    widgets.push_back(std::make_unique<Solid>(paint, nullptr));
    widgets.push_back(std::make_unique<Solid>(paint, nullptr, true));
    Compositor c = Compositor::with_widgets(bare.layout, std::move(widgets));
    Pixmap target = frame_for(c);
    const std::vector<WidgetState> states{{.dimmed = true}, {.dimmed = true}};
    (void)c.render(target, face, states);
    for (std::uint32_t y = 10; y < 30; ++y)
        for (std::uint32_t x = 10; x < 30; ++x) {
            const Rgba8 k = face.faceplate(1).rgba_at(x, y);
            // A dimmed control is 102/256 of its own colour over 154/256 of what lies below,
            // rounded. For example, paint 200 over a faceplate red of 100 gives 20400 + 15400 +
            // 128 = 35928, and shifting right by 8 gives 140.
            auto mix = [](int d, int b) { return std::uint8_t((d * 102 + b * 154 + 128) >> 8); };
            ASSERT_EQ(target.rgba_at(x, y), (Rgba8{mix(200, k.r), mix(100, k.g), mix(0, k.b), 255})) << x << ", " << y;
            // Control 1 sits 30 units to the right, so x + 30 reads its matching pixel; because it
            // dims itself, its colour stays as painted.
            ASSERT_EQ(target.rgba_at(x + 30, y), (Rgba8{200, 100, 0, 255})) << "dims itself: " << x + 30 << ", " << y;
        }
}

TEST(CompositorDimming, ADimmedControlFadesOverWhateverLiesBelowIt) {
    // Control 1 lies partly over control 0, control 2 partly over a page (its placeholder, as the
    // picture never arrives); both are dimmed, and odd widths leave pixels past every full step.
    static constexpr NamedPng missing[] = {{1, "compositor-test-dimmed-over-page"}};
    static const RasterSpec pages[] = {{EmbeddedPngs::by_name(missing), {80, 40}}};
    // The group's region spans 45..60 across and 5..35 down; its picture never arrives, so the
    // placeholder grey 32, 32, 36 is drawn there.
    static const PageGroup groups[] = {{"under", pages, {45, 5, 15, 30}}};
    const std::vector<Control> controls{control(ControlId{0}, {10, 10, 20, 20}),
                                        control(ControlId{1}, {25, 12, 15, 10}),
                                        control(ControlId{2}, {50, 10, 13, 20})};
    // Three controls and one page group holding a single 80 by 40 page.
    const Layout layout{controls, groups, {80, 40}};
    PatternFace face(layout.size);
    const Colour blue = Colour::rgba8(20, 40, 220), red = Colour::rgba8(230, 30, 10);
    std::vector<std::unique_ptr<Widget>> widgets;
    widgets.push_back(std::make_unique<Solid>(blue, nullptr));
    widgets.push_back(std::make_unique<Solid>(red, nullptr));
    widgets.push_back(std::make_unique<Solid>(red, nullptr));
    Compositor c = Compositor::with_widgets(layout, std::move(widgets));
    Pixmap target = frame_for(c);
    // Only controls 1 and 2 are dimmed; control 0 is drawn normally and lies under part of control
    // 1.
    const std::vector<WidgetState> states{{}, {.dimmed = true}, {.dimmed = true}};
    (void)c.render(target, face, states);
    auto mix = [](int d, int b) { return std::uint8_t((d * 102 + b * 154 + 128) >> 8); };
    for (const Control& dimmed : {controls[1], controls[2]}) {
        const IRect r = dimmed.rect.to_physical(1);
        for (std::uint32_t y = std::uint32_t(r.y); y < std::uint32_t(r.bottom()); ++y)
            for (std::uint32_t x = std::uint32_t(r.x); x < std::uint32_t(r.right()); ++x) {
                // What lies under each pixel: control 0's blue where control 1 overlaps it, the
                // placeholder inside the page region, and the faceplate anywhere else. For
                // example, (27, 15) lies over control 0, so red 230 fades over blue 20.
                const Rgba8 below = x < 30 && y < 30              ? Rgba8{20, 40, 220, 255}
                                    : x >= 45 && x < 60 && y >= 5 ? Rgba8{32, 32, 36, 255}
                                                                  : face.faceplate(1).rgba_at(x, y);
                ASSERT_EQ(target.rgba_at(x, y), (Rgba8{mix(230, below.r), mix(30, below.g), mix(10, below.b), 255}))
                    << x << ", " << y;
            }
    }
}

TEST(CompositorScale, ANewScaleResizesTheFrameAndDamagesAll) {
    struct Case {
        Size layout;
        float scale;
        PixelSize frame;
    };
    // Each frame size is the layout size times the scale, with partial pixels counted as whole
    // ones and never less than 1 by 1: 1290 × 0.75 = 967.5 gives 968, a height of 0.2 gives 1, and
    // a scale of 0 gives {1, 1}.
    const Case cases[] = {
        {{1290, 150}, 2, {2580, 300}}, {{1290, 150}, 1.5f, {1935, 225}}, {{1290, 150}, 0.75f, {968, 113}},
        {{10.5f, 0.2f}, 1, {11, 1}},   {{100, 100}, 0, {1, 1}},
    };
    for (const Case& k : cases) {
        Bare bare({}, k.layout);
        Compositor c = Compositor::make(bare.layout);
        // A small pending rectangle is added first, to show that set_scale replaces it with the
        // whole new frame.
        c.damage({0, 0, 1, 1});
        c.set_scale(k.scale);
        EXPECT_EQ(c.frame_size(), k.frame) << k.scale;
        EXPECT_EQ(pending(c), (std::vector<IRect>{{0, 0, k.frame.w, k.frame.h}})) << k.scale;
    }
}

TEST(CompositorPages, EachGroupShowsItsPageAndItsControlsOnly) {
    const TestPanel& panel = test_panel();
    PatternFace face(panel.layout.size);
    std::vector<Rect> log;
    // log records each rect a Solid draws.
    Compositor c = settled(panel.layout, face, &log);
    const std::vector<WidgetState> states(panel.controls.size());
    Pixmap target = frame_for(c);
    (void)c.render(target, face, states);

    // Group 0 already shows page 0, so asking for that page again damages nothing.
    c.show_page(0, 0);
    EXPECT_TRUE(c.pending().empty()) << "the page already shown";
    c.damage_all();
    // will_draw needs the control's page to be shown and the control to lie in pending damage;
    // control 0 fails the second test below, once only the group's region is pending.
    EXPECT_TRUE(c.will_draw(ControlId{9}));
    EXPECT_FALSE(c.will_draw(ControlId{10})) << "on page 1 of a group showing page 0";
    EXPECT_FALSE(c.will_draw(ControlId{11})) << "on page 2 of a group showing page 0";
    (void)c.render(target, face, states);
    EXPECT_EQ(std::count(log.begin(), log.end(), panel.controls[10].rect), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), panel.controls[9].rect), 1);

    // The decoded page pictures are what group 0's region should show.
    Pixmap page0 = std::move(*Pixmap::decode_png(panel.bytes[0][0]));
    Pixmap page1 = std::move(*Pixmap::decode_png(panel.bytes[1][0]));
    EXPECT_EQ(target.rgba_at(8, 98), page0.rgba_at(8, 98)) << "inside group 0's region";
    EXPECT_EQ(target.rgba_at(4, 98), face.faceplate(1).rgba_at(4, 98)) << "beside it";

    log.clear();
    // Switching pages damages only the group's region {5, 96, 110, 60}; shown() then lists the
    // page each group shows: 1 for group 0 and 0 for group 1.
    c.show_page(0, 1);
    EXPECT_EQ(pending(c), (std::vector<IRect>{{5, 96, 110, 60}}));
    EXPECT_TRUE(c.will_draw(ControlId{10}));
    EXPECT_FALSE(c.will_draw(ControlId{9}));
    EXPECT_FALSE(c.will_draw(ControlId{0})) << "outside the damage";
    EXPECT_EQ(std::vector<std::uint16_t>(c.shown().begin(), c.shown().end()), (std::vector<std::uint16_t>{1, 0}));
    (void)c.render(target, face, states);
    EXPECT_EQ(target.rgba_at(8, 98), page1.rgba_at(8, 98));
    EXPECT_EQ(std::count(log.begin(), log.end(), panel.controls[10].rect), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), panel.controls[9].rect), 0);
}

TEST(CompositorPages, APagePictureMadeWhileItsAssetWasMissingIsCutAgainWhenItArrives) {
    // The asset is named but never embedded, so the first render finds it missing.
    static constexpr NamedPng late[] = {{1, "compositor-test-late-page"}};
    static const RasterSpec pages[] = {{EmbeddedPngs::by_name(late), {40, 40}}};
    static const PageGroup groups[] = {{"late", pages, {10, 10, 20, 20}}};
    static const Layout layout{{}, groups, {40, 40}};
    PatternFace face(layout.size);
    // No widgets, as the layout has no controls.
    Compositor c = Compositor::with_widgets(layout, {});
    Pixmap target = frame_for(c);
    (void)c.render(target, face, {});
    EXPECT_EQ(target.rgba_at(15, 15), (Rgba8{32, 32, 36, 255})) << "the placeholder while the picture is missing";
    // take_wanted returns the names the compositor asked for but could not find.
    const auto wanted = assets::take_wanted();
    EXPECT_NE(std::find(wanted.begin(), wanted.end(), "compositor-test-late-page"), wanted.end());

    // prepare looks again for missing pictures; while the asset is still absent, nothing changes.
    c.prepare();
    EXPECT_TRUE(c.pending().empty()) << "nothing arrived yet";
    assets::provide("compositor-test-late-page", testing::stand_in_png(40, 40, testing::GREEN));
    // Once the asset is provided, prepare cuts the picture and damages the group's region.
    c.prepare();
    EXPECT_EQ(pending(c), (std::vector<IRect>{{10, 10, 20, 20}}));
    (void)c.render(target, face, {});
    EXPECT_EQ(target.rgba_at(15, 15), (Rgba8{0, 255, 0, 255}));
    // The picture is now final, so later prepare calls damage nothing.
    c.prepare();
    EXPECT_TRUE(c.pending().empty()) << "a final picture stays";
}

using CompositorDeathTest = ::testing::Test;

TEST_F(CompositorDeathTest, FaultsOfTheCallerOrTheProductStopTheProgram) {
    const TestPanel& panel = test_panel();
    PatternFace face(panel.layout.size);
    const std::vector<WidgetState> states(panel.controls.size());
    // EXPECT_DEATH matches each message as a regular expression, which is why the parentheses in
    // the frame-size message are escaped; the test panel has 14 controls and 2 page groups.
    EXPECT_DEATH(Compositor::with_widgets(panel.layout, {}),
                 "one widget per control is required: 0 widgets for 14 controls");
    EXPECT_DEATH(Compositor::make(panel.layout).damage_control(ControlId{99}),
                 "index out of bounds: the len is 14 but the index is 99");
    EXPECT_DEATH((void)Compositor::make(panel.layout).will_draw(ControlId{14}),
                 "index out of bounds: the len is 14 but the index is 14");
    EXPECT_DEATH(Compositor::make(panel.layout).show_page(2, 0),
                 "index out of bounds: the len is 2 but the index is 2");
    EXPECT_DEATH(Compositor::make(panel.layout).show_page(0, 2), "page group 0 has no page 2");
    EXPECT_DEATH(
        {
            Compositor c = Compositor::make(panel.layout);
            Pixmap small = std::move(*Pixmap::make(299, 160));
            (void)c.render(small, face, states);
        },
        "render target must match Compositor::frame_size\\(\\)");
    EXPECT_DEATH(
        {
            Compositor c = Compositor::make(panel.layout);
            Pixmap target = frame_for(c);
            (void)c.render(target, face, std::vector<WidgetState>(13));
        },
        "one state per control");

    // The region starts at x 400, beyond the 300-wide faceplate; the program stops when the render
    // reaches it.
    static const PageGroup off_frame[] = {{"off", std::span(panel.pictures).subspan(0, 1), {400, 0, 10, 10}}};
    static const Layout off{{}, off_frame, {300, 160}};
    EXPECT_DEATH(
        {
            Compositor c = Compositor::make(off);
            Pixmap target = frame_for(c);
            (void)c.render(target, face, {});
        },
        "a page group's region is on the faceplate");
}

}  // namespace
}  // namespace skeinframe
