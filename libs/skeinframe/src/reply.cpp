/*
 * A Reply is a variant holding a handler's outcome: ignored, handled, a repaint of some
 * rectangles, or a close, open or replace of a panel. Factory functions build each kind. and_then
 * merges two replies in order, with a panel change taking priority over everything else. The
 * stream operator prints the kind's name for tests and logs.
 */
#include "skeinframe/reply.hpp"

#include <iterator>
#include <ostream>

#include "skeinframe/panel.hpp"

namespace skeinframe {

Reply::Reply() = default;
Reply::Reply(What kind) : what(std::move(kind)) {}
Reply::Reply(Reply&& other) noexcept = default;
Reply& Reply::operator=(Reply&& other) noexcept = default;
Reply::~Reply() = default;

Reply Reply::ignored() { return Reply(Ignored{}); }
Reply Reply::handled() { return Reply(Handled{}); }
Reply Reply::close() { return Reply(Close{}); }
Reply Reply::open(std::unique_ptr<Panel> panel) { return Reply(Open{std::move(panel)}); }
Reply Reply::replace(std::unique_ptr<Panel> panel) { return Reply(Replace{std::move(panel)}); }

Reply Reply::repaint(std::vector<Rect> rects) {
    // A repaint with no rectangles becomes Ignored, so a Repaint never holds an empty list.
    if (rects.empty()) return Reply(Ignored{});
    return Reply(Repaint{std::move(rects)});
}

bool Reply::structural() const {
    return std::holds_alternative<Close>(what) || std::holds_alternative<Open>(what) ||
           std::holds_alternative<Replace>(what);
}

// A structural first reply wins. If the first is Ignored or the second is structural, the second
// wins. An ignored second keeps the first. Two repaints join their rectangles. Any other pair,
// such as Handled then Repaint, becomes Handled, and the rectangles are dropped.
Reply Reply::and_then(Reply second) && {
    if (structural()) return std::move(*this);
    if (std::holds_alternative<Ignored>(what) || second.structural()) return second;
    if (std::holds_alternative<Ignored>(second.what)) return std::move(*this);
    auto* first_rects = std::get_if<Repaint>(&what);
    auto* second_rects = std::get_if<Repaint>(&second.what);
    if (first_rects && second_rects) {
        first_rects->rects.insert(first_rects->rects.end(), std::make_move_iterator(second_rects->rects.begin()),
                                  std::make_move_iterator(second_rects->rects.end()));
        return std::move(*this);
    }
    return Reply(Handled{});
}

std::ostream& operator<<(std::ostream& out, const Reply& reply) {
    // The names follow the variant's order of alternatives, and the static_assert fails the build
    // if the counts ever differ.
    static constexpr const char* NAMES[] = {"Ignored", "Handled", "Repaint(..)", "Close", "Open(..)", "Replace(..)"};
    static_assert(std::size(NAMES) == std::variant_size_v<Reply::What>);
    return out << NAMES[reply.what.index()];
}

}  // namespace skeinframe
