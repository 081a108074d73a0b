/*
 * Tests how panel replies combine, which defaults a bare panel inherits, and the two adapters that
 * draw a shared panel or an editor widget. The Reply tests compare a printed form built by shown,
 * so a combined reply can be checked by its kind and by the order of its repaint rectangles. The
 * Drawn tests hold one panel in a Shared<T> and read it back through borrow. An overlay drawing
 * the panel and the input path must not hold it at once: a read while borrow_mut is active stops
 * the program.
 */
#include "skeinframe/panel.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "skeinframe/editor_widget.hpp"
#include "skeinframe/reply.hpp"
#include "skeinframe_testing/editor_fixture.hpp"

namespace {

using namespace skeinframe;

// A panel that implements only what it must, and an opaque area.
class Plain final : public Panel {
public:
    // The outer rect and the smaller opaque rect inside it are distinct values, so the PanelDrawn
    // test can tell which one an adapter passed through.
    Rect rect() const override { return {10, 10, 100, 50}; }
    void draw(raster::Pixmap&, const raster::Transform&) const override { ++*draws; }
    Cursor cursor(float, float) const override { return Cursor::Text; }
    Reply input(const RawEvent&, EditorState&) override { return Reply::handled(); }
    std::optional<Rect> opaque() const override { return Rect{12, 12, 96, 46}; }
    // draws is a shared_ptr so the const draw can still raise the count, and the count stays
    // readable through the panel held inside Shared.
    std::shared_ptr<int> draws = std::make_shared<int>(0);
};

// Prints the reply with its operator<< and, for a repaint, appends each rectangle's x, so joined
// repaints show their order: a then b reads "Repaint(..) 1 2".
std::string shown(const Reply& r) {
    std::ostringstream out;
    out << r;
    if (const auto* repaint = std::get_if<Reply::Repaint>(&r.what)) {
        for (const Rect& rect : repaint->rects) out << ' ' << rect.x;
    }
    return out.str();
}

// The table fixes the precedence: close, open and replace win over every other kind, and the first
// of two structural replies is kept; handled absorbs a repaint in either order; two repaints join
// in order; ignored gives way to anything.
TEST(Reply, CombiningKeepsStructuralRepliesJoinsRepaintsAndLetsHandledAbsorbThem) {
    const Rect a{1, 0, 1, 1}, b{2, 0, 1, 1};
    struct Case {
        Reply first, second;
        std::string combined;
    };
    Case cases[] = {
        {Reply::ignored(), Reply::repaint({a}), "Repaint(..) 1"},
        {Reply::repaint({a}), Reply::repaint({b}), "Repaint(..) 1 2"},
        {Reply::repaint({a}), Reply::handled(), "Handled"},
        {Reply::handled(), Reply::repaint({a}), "Handled"},
        {Reply::handled(), Reply::handled(), "Handled"},
        {Reply::handled(), Reply::ignored(), "Handled"},
        {Reply::repaint({a}), Reply::ignored(), "Repaint(..) 1"},
        {Reply::ignored(), Reply::ignored(), "Ignored"},
        {Reply::close(), Reply::open(std::make_unique<Plain>()), "Close"},
        {Reply::handled(), Reply::open(std::make_unique<Plain>()), "Open(..)"},
        {Reply::repaint({a}), Reply::replace(std::make_unique<Plain>()), "Replace(..)"},
        {Reply::open(std::make_unique<Plain>()), Reply::close(), "Open(..)"},
        {Reply::replace(std::make_unique<Plain>()), Reply::repaint({b}), "Replace(..)"},
        {Reply::ignored(), Reply::close(), "Close"},
    };
    for (Case& c : cases) {
        // The name is built before the call because and_then consumes both replies by move, and
        // printing them afterwards would show moved-from values.
        const std::string name = shown(c.first) + " and " + shown(c.second);
        EXPECT_EQ(shown(std::move(c.first).and_then(std::move(c.second))), c.combined) << name;
    }
}

// Checks identity as well as kind: the combined Open must own the panel created first, so the
// replacing panel is dropped rather than swapped in.
TEST(Reply, TheFirstStructuralReplyKeepsItsOwnPanel) {
    auto opened = std::make_unique<Plain>();
    const Plain* panel = opened.get();
    Reply combined = Reply::open(std::move(opened)).and_then(Reply::replace(std::make_unique<Plain>()));
    ASSERT_TRUE(std::holds_alternative<Reply::Open>(combined.what));
    EXPECT_EQ(std::get<Reply::Open>(combined.what).panel.get(), panel);
}

// An empty rectangle list folds to Ignored, and so does a default-constructed Reply.
TEST(Reply, RepaintOfNothingIsIgnored) {
    EXPECT_TRUE(std::holds_alternative<Reply::Ignored>(Reply::repaint({}).what));
    EXPECT_TRUE(std::holds_alternative<Reply::Ignored>(Reply{}.what));
}

TEST(Panel, APanelWithoutItsOwnTakesNoTextIgnoresPollsAndRedrawsNothing) {
    fixture::Editor e;
    Plain plain;
    // The calls go through a Panel reference so the base-class defaults run; Plain overrides none
    // of takes_text, poll or update.
    Panel& panel = plain;
    EXPECT_FALSE(panel.takes_text());
    EXPECT_TRUE(std::holds_alternative<Reply::Ignored>(panel.poll(e.state).what));
    EXPECT_EQ(panel.update(e.state), Redraw::nothing());
}

// The default Theme background counts as opaque, and lowering its alpha by one to 254 is enough
// for Drawn to report no opaque area, while rect still passes through unchanged.
TEST(PanelDrawn, ReportsThePanelsOpaqueAreaOnlyUnderAnOpaqueBackground) {
    const Shared<Plain> plain = Shared<Plain>::make();
    Theme translucent;
    translucent.background.a = 254;
    const panel::Drawn opaque_theme(plain, Theme{});
    const panel::Drawn see_through(plain, translucent);
    EXPECT_EQ(opaque_theme.opaque(), (Rect{12, 12, 96, 46}));
    EXPECT_EQ(see_through.opaque(), std::nullopt) << "the controls under a translucent panel still show";
    EXPECT_EQ(see_through.rect(), (Rect{10, 10, 100, 50}));

    panel::Drawn drawn(plain, Theme{});
    raster::Pixmap p = std::move(*raster::Pixmap::make(4, 4));
    // A count of 1 afterwards shows that Drawn forwards to the very object held inside Shared, not
    // to a copy.
    drawn.draw(p, {});
    EXPECT_EQ(*plain.borrow()->draws, 1) << "the overlay draws the very panel the stack holds";
}

TEST(PanelDrawnDeathTest, DrawingAPanelWhileItIsBorrowedForInputStops) {
    const Shared<Plain> plain = Shared<Plain>::make();
    panel::Drawn drawn(plain, Theme{});
    // While this mutable borrow is alive, Drawn's read of the panel inside rect must terminate
    // with "already mutably borrowed".
    const auto busy = plain.borrow_mut();
    EXPECT_DEATH((void)drawn.rect(), "already mutably borrowed");
}

// Records each draw's rect and state; seen is mutable because draw is const.
class Counting final : public EditorWidget {
public:
    bool update(EditorState&) override { return false; }
    void draw(raster::Pixmap&, const Rect& rect, const raster::Transform&, const WidgetState& state) const override {
        seen.push_back({rect, state});
    }
    mutable std::vector<std::pair<Rect, WidgetState>> seen;
};

TEST(WidgetDrawn, HandsTheControlsRectangleAndStateToTheEditorWidget) {
    const Shared<Counting> counting = Shared<Counting>::make();
    widget::Drawn drawn(counting);
    raster::Pixmap p = std::move(*raster::Pixmap::make(4, 4));
    const WidgetState state{.value = 0.25f, .hovered = true};
    drawn.draw(p, {1, 2, 3, 4}, {}, state);
    ASSERT_EQ(counting.borrow()->seen.size(), 1u);
    EXPECT_EQ(counting.borrow()->seen[0].first, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(counting.borrow()->seen[0].second, state);
    // Besides forwarding rect and state unchanged, widget::Drawn reports draws_dimmed as false.
    EXPECT_FALSE(drawn.draws_dimmed()) << "the compositor fades it like any core widget";
}

}  // namespace
