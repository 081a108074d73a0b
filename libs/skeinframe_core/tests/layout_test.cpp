/*
 * Tests ControlKind's word parsing and equality, and Layout's queries: hit testing under a page
 * selection, radio and tab lookups, finding a page group by name, and equality. The shared
 * CONTROLS table overlaps rectangles on purpose and gives some controls page references. GROUPS
 * repeats the name "pg". LAYOUT wraps both in a 400 by 200 area. Each control's id equals its
 * index, so expected ids read as positions in CONTROLS.
 */
#include "skeinframe_core/layout.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace skeinframe;

namespace {

// Every group points at this same two-entry page array; no test reads its contents.
constexpr std::array<RasterSpec, 2> PAGES{};
// The third group reuses the name "pg". The first-match test of page_group and the by-name test of
// tabs depend on that.
const PageGroup GROUPS[] = {{"pg", PAGES, {100, 0, 50, 50}}, {"other", PAGES, {0, 0, 1, 1}}, {"pg", PAGES, {}}};

const Skin SKIN_A{"a", {}, 270, 0};
// Same contents as SKIN_A but a different object. The equality test shows that swapping one for
// the other makes layouts unequal, so skins compare by address.
const Skin SKIN_A_TWIN{"a", {}, 270, 0};

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Overlapping controls and pages; ids are positions.
const Control CONTROLS[] = {
    {{0, 0, 50, 50}, "big", &SKIN_A, ControlKind::Knob, ControlId{0}, {}},
    {{10, 10, 20, 20}, "meter", nullptr, ControlKind::Meter, ControlId{1}, {}},  // over the knob, never hit
    {{40, 40, 20, 20}, "late", nullptr, ControlKind::Knob, ControlId{2}, {}},    // listed later: wins the overlap
    {{100, 0, 20, 20}, "p1", nullptr, ControlKind::Button, ControlId{3}, PageRef{0, 1}},
    {{100, 0, 20, 20}, "p0", nullptr, ControlKind::Button, ControlId{4}, PageRef{0, 0}},
    {{200, 0, 20, 20}, "g3", nullptr, ControlKind::Toggle, ControlId{5}, PageRef{3, 0}},
    {{300, 0, 10, 10}, "scope", nullptr, ControlKind::Scope, ControlId{6}, {}},
    {{0, 100, 5, 5}, "r2", nullptr, ControlKind::radio("r", 2), ControlId{7}, {}},
    {{5, 100, 5, 5}, "r0", nullptr, ControlKind::radio("r", 0), ControlId{8}, {}},
    {{10, 100, 5, 5}, "r1", nullptr, ControlKind::radio("r", 1), ControlId{9}, {}},
    {{15, 100, 5, 5}, "r0 again", nullptr, ControlKind::radio("r", 0), ControlId{10}, {}},
    {{20, 100, 5, 5}, "other radio", nullptr, ControlKind::radio("s", 0), ControlId{11}, {}},
    {{0, 120, 5, 5}, "tab 1", nullptr, ControlKind::tab("pg", 1), ControlId{12}, {}},
    {{5, 120, 5, 5}, "tab 0", nullptr, ControlKind::tab("pg", 0), ControlId{13}, {}},
    {{10, 120, 5, 5}, "tab of other", nullptr, ControlKind::tab("other", 0), ControlId{14}, {}},
};
// Layouts are built from spans, so CONTROLS and GROUPS must outlive LAYOUT; they are
// namespace-level for that reason.
const Layout LAYOUT{CONTROLS, GROUPS, {400, 200}};

// Turns a list of control pointers into their key strings, so the order of query results can be
// compared as readable names.
std::vector<std::string_view> keys(const std::vector<const Control*>& cs) {
    std::vector<std::string_view> out;
    for (const Control* c : cs) out.push_back(c->key);
    return out;
}

}  // namespace

// Each word's index in this list must equal its Tag value, which fixes the enum order. "radio" and
// "tab" are rejected because those kinds carry a group and a number. Parsing neither trims spaces
// nor folds case.
TEST(ControlKind, ParsesExactlyTheLayoutWordsOfKindsWithoutData) {
    const std::string_view words[] = {"knob",   "fader",  "selector", "toggle", "button", "dropdown",
                                      "preset", "action", "scope",    "meter",  "canvas"};
    for (std::size_t i = 0; i < std::size(words); ++i) {
        const auto k = ControlKind::parse(words[i]);
        ASSERT_TRUE(k) << words[i];
        EXPECT_EQ(k->tag, static_cast<ControlKind::Tag>(i)) << words[i] << " in its place";
        EXPECT_EQ(k->word(), words[i]);
    }
    for (std::string_view w : {"radio", "tab", "Knob", "knob ", "", "slider"})
        EXPECT_FALSE(ControlKind::parse(w)) << "\"" << w << "\"";
}

// Radio and tab kinds compare by tag, group name and number. A radio and a tab with the same group
// and number are still different.
TEST(ControlKind, KindsWithDataCompareTheirGroupAndNumber) {
    EXPECT_EQ(ControlKind::radio("r", 1), ControlKind::radio("r", 1));
    EXPECT_NE(ControlKind::radio("r", 1), ControlKind::radio("r", 2));
    EXPECT_NE(ControlKind::radio("r", 1), ControlKind::radio("q", 1));
    EXPECT_NE(ControlKind::radio("r", 1), ControlKind::tab("r", 1));
    EXPECT_NE(ControlKind::tab("pg", 0), ControlKind::tab("pg", 1));
    EXPECT_EQ(ControlKind(ControlKind::Knob), ControlKind::Knob);
    EXPECT_NE(ControlKind(ControlKind::Knob), ControlKind::Fader);
}

// shown holds one page index per page group. A group past the end of the list counts as showing
// page 0. Rectangles include their left and top edges but not their right and bottom ones.
// Example: at (110, 10) with shown {1}, group 0 shows page 1, so p1 (id 3) answers even though p0,
// listed later, also covers that point.
TEST(Layout, HitTestFindsTheTopmostShownControl) {
    struct Case {
        const char* what;
        float x, y;
        std::vector<std::uint16_t> shown;
        std::optional<ControlId> want;
    };
    const Case cases[] = {
        {"inside the knob", 5, 5, {}, ControlId{0}},
        {"meter over the knob answers the knob", 15, 15, {}, ControlId{0}},
        {"later control wins the overlap", 45, 45, {}, ControlId{2}},
        {"top left corner is inside", 0, 0, {}, ControlId{0}},
        {"right edge misses", 50, 5, {}, std::nullopt},
        {"just left of the right edge", 49.99f, 5, {}, ControlId{0}},
        {"bottom edge misses", 5, 50, {}, std::nullopt},
        {"page 0 of a group beyond the list", 110, 10, {}, ControlId{4}},
        {"page 1 shown", 110, 10, {1}, ControlId{3}},
        {"page 0 shown", 110, 10, {0}, ControlId{4}},
        {"neither page shown", 110, 10, {2}, std::nullopt},
        {"page 0 of group 3, two entries", 210, 10, {0, 0}, ControlId{5}},
        {"group 3 shows page 1", 210, 10, {0, 0, 0, 1}, std::nullopt},
        {"scope is never hit", 305, 5, {}, std::nullopt},
        {"NaN x", NaN, 5, {}, std::nullopt},
        {"NaN y", 5, NaN, {}, std::nullopt},
        {"outside everything", 399, 199, {}, std::nullopt},
    };
    // Scopes and meters never answer, even when they are the only control there. Among hittable
    // controls the last one listed wins.
    for (const auto& c : cases) EXPECT_EQ(LAYOUT.hit_test_shown(c.x, c.y, c.shown), c.want) << c.what;
}

// The answer is the control's id field, not its index: the single control at index 0 answers 7.
TEST(Layout, HitTestAnswersTheControlsIdField) {
    const Control one[] = {{{0, 0, 10, 10}, "x", nullptr, ControlKind::Knob, ControlId{7}, {}}};
    EXPECT_EQ((Layout{one, {}, {10, 10}}).hit_test_shown(1, 1, {}), ControlId{7});
}

TEST(Layout, ShownFollowsThePageList) {
    const Control& p1 = CONTROLS[3];
    // With an empty list, group 0 counts as showing page 0, so a control on page 1 is hidden.
    EXPECT_FALSE(is_shown(p1, {})) << "page 1 of group 0 with an empty list";
    EXPECT_TRUE(is_shown(p1, std::vector<std::uint16_t>{1}));
    EXPECT_TRUE(is_shown(CONTROLS[0], std::vector<std::uint16_t>{9, 9})) << "no page: always shown";
}

// Members of the "r" group come back sorted by radio position. The two controls at position 0 keep
// their layout order ("r0" before "r0 again"). Tab kinds named "pg" are never returned.
TEST(Layout, RadioGroupSortsByPositionKeepingLayoutOrder) {
    EXPECT_EQ(keys(LAYOUT.radio_group("r")), (std::vector<std::string_view>{"r0", "r0 again", "r1", "r2"}));
    EXPECT_EQ(keys(LAYOUT.radio_group("s")), (std::vector<std::string_view>{"other radio"}));
    EXPECT_TRUE(LAYOUT.radio_group("pg").empty()) << "tabs are not radio buttons";
}

// tabs takes a group index, reads that group's name, and returns the tabs naming it, sorted by
// page. So index 2, the second "pg", gives the same tabs as index 0. Indexes past the list give
// nothing, up to 65535.
TEST(Layout, TabsOfAGroupByPage) {
    EXPECT_EQ(keys(LAYOUT.tabs(0)), (std::vector<std::string_view>{"tab 0", "tab 1"}));
    EXPECT_EQ(keys(LAYOUT.tabs(1)), (std::vector<std::string_view>{"tab of other"}));
    EXPECT_EQ(keys(LAYOUT.tabs(2)), (std::vector<std::string_view>{"tab 0", "tab 1"})) << "tabs name groups by name";
    EXPECT_TRUE(LAYOUT.tabs(3).empty()) << "beyond the page groups";
    EXPECT_TRUE(LAYOUT.tabs(65535).empty());
}

// The first group with the exact name wins, so "pg" gives 0, never 2. Case must match.
TEST(Layout, PageGroupByNameIsTheFirstMatch) {
    EXPECT_EQ(LAYOUT.page_group("pg"), std::uint16_t{0});
    EXPECT_EQ(LAYOUT.page_group("other"), std::uint16_t{1});
    EXPECT_EQ(LAYOUT.page_group("nope"), std::nullopt);
    EXPECT_EQ(LAYOUT.page_group("PG"), std::nullopt);
}

// Controls compare by contents, but page groups compare by the identity of their list: an equal
// copy in other storage is unequal, and so is a shorter view of the same array. The size compares
// as floats, so a NaN width makes a layout unequal to itself.
TEST(Layout, EqualityComparesControlsAndTheIdentityOfPageGroups) {
    std::vector<Control> copy(std::begin(CONTROLS), std::end(CONTROLS));
    std::vector<PageGroup> groups_copy(std::begin(GROUPS), std::end(GROUPS));
    const Layout same_storage{copy, GROUPS, {400, 200}};
    EXPECT_TRUE(LAYOUT == LAYOUT);
    EXPECT_TRUE(LAYOUT == same_storage) << "controls are compared by contents";
    EXPECT_FALSE(LAYOUT == (Layout{CONTROLS, groups_copy, {400, 200}})) << "equal page groups in another list";
    EXPECT_FALSE(LAYOUT == (Layout{CONTROLS, std::span(GROUPS).first(2), {400, 200}})) << "a shorter list";
    EXPECT_FALSE(LAYOUT == (Layout{CONTROLS, GROUPS, {400, 201}}));
    const Layout nan{CONTROLS, GROUPS, {NaN, 200}};
    EXPECT_FALSE(nan == nan) << "a NaN size is never equal";

    // Each captureless lambda converts to the function pointer and changes one field of a control.
    struct Change {
        const char* what;
        void (*apply)(Control&);
    };
    const Change changes[] = {
        {"skin with equal contents", [](Control& c) { c.skin = &SKIN_A_TWIN; }},
        {"no skin", [](Control& c) { c.skin = nullptr; }},
        {"key", [](Control& c) { c.key = "other"; }},
        {"kind", [](Control& c) { c.kind = ControlKind::Fader; }},
        {"id", [](Control& c) { c.id = ControlId{99}; }},
        {"rect", [](Control& c) { c.rect.w = 51; }},
        {"NaN rect", [](Control& c) { c.rect.x = NaN; }},
        {"page",
         [](Control& c) {
             // CONTROLS[0] has no page, so this checks that having no page differs from page 0 of
             // group 0.
             c.page = PageRef{0, 0};
         }},
    };
    // Each change goes to a fresh copy, so only one field differs per comparison.
    for (const auto& ch : changes) {
        std::vector<Control> changed = copy;
        ch.apply(changed[0]);
        EXPECT_FALSE(LAYOUT == (Layout{changed, GROUPS, {400, 200}})) << ch.what;
    }
    // Index 7 is "r2". Changing its position and then its group checks that radio equality uses
    // both.
    std::vector<Control> radio = copy;
    radio[7].kind = ControlKind::radio("r", 3);
    EXPECT_FALSE(LAYOUT == (Layout{radio, GROUPS, {400, 200}})) << "radio position";
    radio[7].kind = ControlKind::radio("q", 2);
    EXPECT_FALSE(LAYOUT == (Layout{radio, GROUPS, {400, 200}})) << "radio group";
}
