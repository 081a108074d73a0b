// The preset name field: what it copies from the preset session, where it draws the name, the
// asterisk and the arrows, and what a click on its control asks for. Pictures of it in its
// states go to preset_field_x1.png and preset_field_x2.png for a person to look at.

#include "skeinframe/preset_field.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skeinframe/theme.hpp"
#include "skeinframe_core/gesture_recognizer.hpp"
#include "skeinframe_core/preset_button.hpp"
#include "skeinframe_core_testing/widget_test_support.hpp"
#include "skeinframe_testing/editor_fixture.hpp"

namespace {

using namespace skeinframe;
using namespace skeinframe::widget_test;

// What the field shows, set directly.
struct Shows {
    // Defaults to no name, no notice and unmodified, so {} is the nameless field and {"x"} shows
    // only a name.
    Shows(std::optional<std::string> shown_name = std::nullopt, std::optional<std::string> shown_notice = std::nullopt,
          bool shown_modified = false)
        : name(std::move(shown_name)), notice(std::move(shown_notice)), modified(shown_modified) {}
    std::optional<std::string> name;
    std::optional<std::string> notice;
    bool modified;
};

// Sets the public fields directly, skipping update and any editor state, so a test can draw any
// combination.
PresetField field(const Shows& shows) {
    PresetField f;
    f.name = shows.name;
    f.notice = shows.notice;
    f.modified = shows.modified;
    return f;
}

Pixmap drawn(const Shows& shows, const Rect& rect, float scale, WidgetState state = {}) {
    // The canvas reaches 4 units past the rect's right and bottom edges so the outline fits;
    // physical pixels are units times scale.
    Pixmap p = canvas(rect.x + rect.w + 4, rect.y + rect.h + 4, scale);
    field(shows).draw(p, rect, Transform::from_scale(scale, scale), state);
    return p;
}

// The physical columns where two pictures of one size differ, as [first, last]; none when equal.
std::optional<std::pair<std::uint32_t, std::uint32_t>> differing_columns(const Pixmap& a, const Pixmap& b) {
    // Scans every pixel. The span widens to the smallest and largest differing x over all rows, so
    // differences at x 5 on one row and x 9 on another give {5, 9}. b is read at a's coordinates,
    // so both pictures must have the same size.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> span;
    for (std::uint32_t y = 0; y < a.height(); ++y) {
        for (std::uint32_t x = 0; x < a.width(); ++x) {
            if (a.rgba_at(x, y) == b.rgba_at(x, y)) continue;
            if (!span) span = {x, x};
            span->first = std::min(span->first, x);
            span->second = std::max(span->second, x);
        }
    }
    return span;
}

bool same(const Pixmap& a, const Pixmap& b) { return !differing_columns(a, b); }

// Centres the text vertically: it adds the mean of the face's size-11 ascent and descent to the
// box's middle, r.y + r.h / 2. The sum is taken in double and then narrowed to float.
float baseline_of(const Rect& r) {
    const LineMetrics m = Lettering::shared().face->line_metrics(11);
    return static_cast<float>(double(r.y + r.h / 2) + (double(m.ascent) + double(m.descent)) / 2.0);
}

TEST(PresetField, UpdateCopiesTheSessionAndAnswersYesOnlyWhenSomethingChanged) {
    fixture::Editor e;
    PresetField f;
    struct Step {
        const char* what;
        void (*act)(EditorState&);
        bool changed;
    };
    // update runs after every step, including steps that change nothing, so "nothing new" and "and
    // then nothing" check that one change is reported only once. The three field comparisons check
    // that update copied all of the session.
    const Step steps[] = {
        {"a fresh session matches a fresh field", [](EditorState&) {}, false},
        {"a name", [](EditorState& s) { s.set_preset_name("Bright"); }, true},
        {"the same name again", [](EditorState& s) { s.set_preset_name("Bright"); }, false},
        {"an edit marks it modified", [](EditorState& s) { s.edit([](Edit& x) { x.set(fixture::LEVEL, 7); }); }, true},
        {"nothing new", [](EditorState&) {}, false},
        {"a notice", [](EditorState& s) { s.flash_preset("Saved “Bright”"); }, true},
        {"the notice cleared", [](EditorState& s) { s.session().notice.reset(); }, true},
        {"only the modified flag cleared", [](EditorState& s) { s.session().modified = false; }, true},
        {"and then nothing", [](EditorState&) {}, false},
        {"no name again", [](EditorState& s) { s.set_preset_name(std::nullopt); }, true},
    };
    for (const Step& step : steps) {
        step.act(e.state);
        EXPECT_EQ(f.update(e.state), step.changed) << step.what;
        EXPECT_EQ(f.name, e.state.session().name) << step.what;
        EXPECT_EQ(f.notice, e.state.session().notice) << step.what;
        EXPECT_EQ(f.modified, e.state.session().modified) << step.what;
    }
}

// A load under the same name flips only modified from true to false; the first update must see
// that and answer true, and the second finds nothing new.
TEST(PresetField, ALoadThatOnlyChangesTheModifiedFlagRepaintsOnce) {
    fixture::Editor e;
    e.state.set_preset_name("Bright");
    e.state.edit([](Edit& x) { x.set(fixture::LEVEL, 7); });
    PresetField f;
    ASSERT_TRUE(f.update(e.state));
    Preset same_name;
    same_name.name = "Bright";
    e.state.load_preset(same_name);
    ASSERT_FALSE(e.state.session().modified);
    EXPECT_TRUE(f.update(e.state));
    EXPECT_FALSE(f.update(e.state));
}

// Compares pictures rather than reading text. No name draws the same as the name "Init", and an
// empty name draws differently. A modified preset with a notice draws the same as an unmodified
// field whose name is the notice.
TEST(PresetField, TheLabelIsTheNoticeElseTheNameElseInit) {
    const Rect r{4, 4, 150, 22};
    for (const float scale : {1.0f, 2.0f}) {
        EXPECT_TRUE(same(drawn({}, r, scale), drawn({"Init"}, r, scale))) << "no name reads Init, x" << scale;
        EXPECT_FALSE(same(drawn({}, r, scale), drawn({""}, r, scale))) << "an empty name draws no text, x" << scale;
        EXPECT_TRUE(same(drawn({"Bright", "Saved “Bright”", true}, r, scale), drawn({"Saved “Bright”"}, r, scale)))
            << "a notice replaces the name and hides the asterisk, x" << scale;
        EXPECT_TRUE(same(drawn({std::nullopt, "Exported “Init”"}, r, scale), drawn({"Exported “Init”"}, r, scale)))
            << "a notice without a name, x" << scale;
    }
}

// The label starts 2 units after the left arrow zone, which is a quarter of the width up to 16
// units, on the baseline centred in the box.
TEST(PresetField, TheLabelSitsAfterTheLeftArrowZoneOnTheCentredBaseline) {
    struct Case {
        Rect rect;
        float zone;
    };
    // zone is min(w / 4, 16): width 40 gives 10, 64 gives exactly 16, and 180 gives 16 because its
    // quarter, 45, is over the cap. The third case's fractional x and y exercise placement off
    // whole units.
    const Case cases[] = {{{3, 5, 40, 20}, 10}, {{3, 5, 64, 22}, 16}, {{3.5f, 5.25f, 180, 24}, 16}};
    for (const Case& c : cases) {
        for (const float scale : {1.0f, 1.5f, 2.0f}) {
            // The expected picture starts as the field with an empty name, so box and arrows but
            // no text. "Vox" is then drawn by hand at x + zone + 2 on baseline_of, clipped between
            // the arrow zones; equality means the field uses exactly those coordinates.
            Pixmap expected = drawn({""}, c.rect, scale);
            const Lettering l = Lettering::shared();
            const TextStyle style{*l.face, theme::active().text.colour(), 11};
            const Rect& r = c.rect;
            l.text.borrow_mut()->draw_clipped(expected, "Vox", style, Transform::from_scale(scale, scale),
                                              r.x + c.zone + 2, baseline_of(r),
                                              ClipRect{r.x + c.zone, r.y, r.x + r.w - c.zone, r.y + r.h});
            EXPECT_TRUE(same(drawn({"Vox"}, r, scale), expected)) << "width " << r.w << " x" << scale;
        }
    }
}

TEST(PresetField, TheAsteriskFollowsWithinEightUnitsBeforeTheRightArrowZone) {
    struct Case {
        const char* what;
        Rect rect;
        std::string name;
    };
    const Case cases[] = {
        {"a short name", {2, 2, 160, 22}, "Bright"},
        {"the default name", {2, 2, 160, 22}, "Init"},
        {"a name long enough to be cut", {2, 2, 90, 22}, "A very long preset name indeed"},
        {"a narrow field", {2, 2, 40, 22}, "Pad"},
    };
    for (const Case& c : cases) {
        // For width 160, zone = min(40, 16) = 16 and limit = 2 + 160 − 16 = 146, so the asterisk's
        // ink must lie in [138, 146) units, which is [276, 292) pixels at scale 2.
        const float zone = std::fmin(0.25f * c.rect.w, 16.0f);
        const float limit = c.rect.x + c.rect.w - zone;
        for (const float scale : {1.0f, 2.0f}) {
            const auto diff =
                differing_columns(drawn({c.name, std::nullopt, true}, c.rect, scale), drawn({c.name}, c.rect, scale));
            ASSERT_TRUE(diff.has_value()) << c.what;
            // floor and ceil widen the band to whole physical columns, since anti-aliased edges
            // spill into pixels they only partly cover.
            EXPECT_GE(diff->first, std::floor((limit - 8) * scale)) << c.what << " x" << scale;
            EXPECT_LT(diff->second, std::ceil(limit * scale)) << c.what << " x" << scale;
        }
    }
}

TEST(PresetField, ALongNameIsCutAtTheRightArrowZoneNotWrapped) {
    const Rect r{2, 2, 100, 22};
    const std::string name = "Wide Wobbling Warm Wurlitzer Waves";
    for (const float scale : {1.0f, 2.0f}) {
        for (const bool modified : {false, true}) {
            // The name stops at the right arrow zone, or 8 units earlier when the asterisk needs
            // that room: for r {2, 2, 100, 22} the limit is 86, or 78 when modified.
            const float limit = r.x + r.w - 16 - (modified ? 8.0f : 0.0f);
            // Drawing the same field with an empty name but the same modified flag keeps the
            // asterisk and arrows out of the difference, leaving only the name's ink.
            Pixmap full = drawn({name, std::nullopt, modified}, r, scale);
            Pixmap star = drawn({"", std::nullopt, modified}, r, scale);
            // The name's ink: where the field differs from the same field without a name.
            const auto ink = differing_columns(full, star);
            ASSERT_TRUE(ink.has_value());
            EXPECT_LT(ink->second, std::ceil(limit * scale)) << "modified " << modified << " x" << scale;
            // The last ink column must come within 3 physical pixels of the limit, so the name is
            // cut there rather than stopping early.
            EXPECT_GE(ink->second + 3, std::floor(limit * scale)) << "the name runs up to the limit";
            for (std::uint32_t y = 0; y < full.height(); ++y) {
                // v is the pixel centre's row in units; every row outside the box must match the
                // nameless field, so the name never wraps onto a second line.
                const float v = (static_cast<float>(y) + 0.5f) / scale;
                if (v >= r.y && v < r.y + r.h) continue;
                for (std::uint32_t x = 0; x < full.width(); ++x) {
                    ASSERT_EQ(full.rgba_at(x, y), star.rgba_at(x, y)) << "no second line, row " << y;
                }
            }
        }
    }
}

// The chevrons' ink is centred in the arrow zones: at x + a / 2 and x + w − a / 2.
TEST(PresetField, TheArrowsAreCentredInZonesOfAQuarterOfTheWidthUpTo16) {
    struct Case {
        float w;
        float zone;
    };
    // Widths 40 and 48 give quarter-width zones of 10 and 12, 64 reaches the 16 cap exactly, and
    // 200 stays capped.
    const Case cases[] = {{40, 10}, {48, 12}, {64, 16}, {200, 16}};
    // Scale 4 gives enough physical pixels for the measured centres to land inside the 0.3-unit
    // tolerance.
    const float scale = 4;
    for (const Case& c : cases) {
        const Rect r{0, 0, c.w, 22};
        Pixmap p = canvas(c.w + 4, 26, scale);
        field({""}).draw(p, r, Transform::from_scale(scale, scale), {});
        // Arrow ink is the bright text colour; the box and its outline stay darker.
        float lo[2] = {1e9f, 1e9f}, hi[2] = {-1, -1};
        for (std::uint32_t y = 0; y < p.height(); ++y) {
            for (std::uint32_t x = 0; x < p.width(); ++x) {
                // Pixels whose red is below 120 are taken as box or outline and skipped; the rest
                // are arrow ink, split into left and right halves at the field's middle column.
                if (p.rgba_at(x, y).r < 120) continue;
                const int half = x < std::uint32_t(c.w * scale / 2) ? 0 : 1;
                lo[half] = std::fmin(lo[half], float(x));
                // hi takes x + 1, so (lo + hi) / 2 is the centre of the covered columns in pixels;
                // dividing by scale turns it into units.
                hi[half] = std::fmax(hi[half], float(x + 1));
            }
        }
        EXPECT_NEAR((lo[0] + hi[0]) / 2 / scale, c.zone / 2, 0.3f) << "left arrow, width " << c.w;
        EXPECT_NEAR((lo[1] + hi[1]) / 2 / scale, c.w - c.zone / 2, 0.3f) << "right arrow, width " << c.w;
    }
}

TEST(PresetField, HoveringFillsTheBoxAgainWithTheHoverColour) {
    const Rect r{2, 2, 120, 22};
    const Theme& t = theme::active();
    Pixmap idle = drawn({""}, r, 1);
    Pixmap hovered = drawn({""}, r, 1, {.hovered = true});
    // The point sits inside the box, clear of the text and both arrow zones. Idle shows the plain
    // background there, and hover shows the hover colour composited over it.
    EXPECT_TRUE(is(at(idle, 60.5f, 6.5f, 1), t.background.colour()));
    EXPECT_TRUE(is(at(hovered, 60.5f, 6.5f, 1), over(t.hover.colour(), t.background.colour())));
    EXPECT_FALSE(same(drawn({""}, r, 1, {.pressed = true}), hovered)) << "pressing alone does not light the box";
}

TEST(PresetField, ANameFitsWhenItLeavesTenUnitsBetweenTheArrowZones) {
    const Lettering l = Lettering::shared();
    for (const float scale : {1.0f, 2.0f}) {
        // Measures text at size 11 for the given scale through the shared lettering.
        auto width = [&](const char* text) { return l.text.borrow_mut()->width(*l.face, text, 11, scale); };
        struct Case {
            const char* name;
            float w;
            bool fits;
        };
        // Wide fields keep 16-unit zones, so w − 42 must hold the name; below 64 units the zones
        // are a quarter each, so w / 2 − 10 must.
        const float choir = width("Glass Choir"), pad = width("Pad");
        // The Pad cases need 2 * (pad + 10) to stay under 64, where each zone is w / 4, so the
        // room left is w / 2 − 10, and that equals pad at exactly this width.
        ASSERT_LT(2 * (pad + 10), 64);
        // Each width that fits is paired with one half a unit narrower that does not, which pins
        // the boundary exactly. An empty name needs w / 2 − 10 ≥ 0, so 20 fits and 19.5 does not.
        const Case cases[] = {
            {"Glass Choir", choir + 42, true},
            {"Glass Choir", choir + 41.5f, false},
            {"Pad", 2 * (pad + 10), true},
            {"Pad", 2 * (pad + 10) - 0.5f, false},
            {"", 20, true},
            {"", 19.5f, false},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(presets::name_fits({0, 0, c.w, 22}, c.name, scale), c.fits)
                << '"' << c.name << "\" in " << c.w << " x" << scale;
        }
    }
}

// A small product with one preset control, bound as the framework binds it.
inline constexpr Control PRESET_ONLY[1] = {
    {Rect{20, 10, 160, 22}, "preset", nullptr, ControlKind(ControlKind::Preset), ControlId{0}, std::nullopt},
};
// A 200 by 44 layout whose one preset control spans x 20 to 180.
inline constexpr Layout PRESET_LAYOUT{PRESET_ONLY, {}, Size{200, 44}};

// With the control at x 20 and width 160, the zones are 16 units. Clicks below 36 step back,
// clicks from 164 step forward, and clicks in between open the browser for ControlId 0. 35.9, 36,
// 163.9 and 164 test both edges.
TEST(PresetField, AClickOnTheArrowsStepsThroughPresetsAndElsewhereOpensTheBrowser) {
    auto link = std::make_shared<fixture::LinkLog>();
    std::vector<std::unique_ptr<Binding>> bindings;
    bindings.push_back(std::make_unique<PresetButton>());
    EditorState state(PRESET_LAYOUT, fixture::PARAMS, std::move(bindings), std::make_unique<fixture::FakeLink>(link));
    struct Case {
        float x;
        Request expected;
    };
    const Case cases[] = {
        {20.5f, {Request::PresetStep{false}}},      {35.9f, {Request::PresetStep{false}}},
        {36, {Request::Presets{ControlId{0}}}},     {100, {Request::Presets{ControlId{0}}}},
        {163.9f, {Request::Presets{ControlId{0}}}}, {164, {Request::PresetStep{true}}},
        {179.5f, {Request::PresetStep{true}}},
    };
    // t advances by 1000 before each press and by 50 before each release, so every case is a short
    // click far apart in time from the one before.
    double t = 0;
    for (const Case& c : cases) {
        // A fresh recognizer for each case keeps earlier clicks out of its state.
        GestureRecognizer gestures(400, 500, 3);
        ControlEvents events;
        const Point p{c.x, 20};
        gestures.handle(PRESET_LAYOUT, {raw::Down{{}, p, Button::Left}, t += 1000}, events);
        gestures.handle(PRESET_LAYOUT, {raw::Up{{}, p, Button::Left}, t += 50}, events);
        // Events recognised from the press and release go to the controller, which queues requests
        // on the model; each click must yield exactly one request.
        for (const auto& [control, event] : events) state.controller().handle_control(state.model(), control, event);
        const std::vector<Request> asked = state.model().take_requests();
        ASSERT_EQ(asked.size(), 1u) << "x " << c.x;
        EXPECT_EQ(asked[0], c.expected) << "x " << c.x;
    }
}

// The field in its states on a panel-coloured strip, for a person to look at.
TEST(PresetField, PicturesOfItsStates) {
    // Each row is drawn three times: idle, hovered, and at a narrow 52-unit width where the zones
    // shrink to 13.
    const Shows rows[] = {
        {},
        {"Bright Keys"},
        {"Bright Keys", std::nullopt, true},
        {std::nullopt, std::nullopt, true},
        {"Bright Keys", "Saved “Bright Keys”", true},
        {"Wide Wobbling Warm Wurlitzer Waves", std::nullopt, true},
    };
    const float w = 150, h = 22, pad = 8;
    for (const float scale : {1.0f, 2.0f}) {
        // The width fits the two 150-unit fields, their pads and 60 more for the narrow field; the
        // height holds one row per entry plus pads.
        Pixmap sheet = canvas(2 * (w + pad) + pad + 60, std::size(rows) * (h + pad) + pad, scale);
        sheet.fill(Colour::rgba8(52, 52, 58));
        float y = pad;
        for (const Shows& s : rows) {
            field(s).draw(sheet, {pad, y, w, h}, Transform::from_scale(scale, scale), {});
            field(s).draw(sheet, {2 * pad + w, y, w, h}, Transform::from_scale(scale, scale), {.hovered = true});
            field(s).draw(sheet, {3 * pad + 2 * w, y, 52, h}, Transform::from_scale(scale, scale), {});
            y += h + pad;
        }
        const auto png = sheet.encode_png();
        ASSERT_TRUE(png.has_value());
        // One picture per scale goes to out_dir, named after that scale.
        std::ofstream(out_dir() / str("preset_field_x", scale, ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    }
}

}  // namespace
