#pragma once
// What a panel or a callback answers so that the editor view knows what to do next.

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <variant>
#include <vector>

#include "skeinframe_core/rect.hpp"

namespace skeinframe {

class Panel;

/// A panel's answer to input or to its per-frame poll. Close, Open and Replace are structural:
/// they change the panel stack; the others only concern repainting. Move-only.
struct Reply {
    /// The input meant nothing here.
    struct Ignored {};
    /// The panel changed: repaint its rectangle from before the input and its rectangle after.
    struct Handled {};
    /// Repaint these logical rectangles.
    struct Repaint {
        std::vector<Rect> rects;
    };
    /// Close the top panel.
    struct Close {};
    /// Open this panel above the current one.
    struct Open {
        std::unique_ptr<Panel> panel;
    };
    /// Close the top panel and open this one in its place.
    struct Replace {
        std::unique_ptr<Panel> panel;
    };
    using What = std::variant<Ignored, Handled, Repaint, Close, Open, Replace>;

    /// Ignored.
    Reply();
    explicit Reply(What kind);
    Reply(Reply&& other) noexcept;
    Reply& operator=(Reply&& other) noexcept;
    ~Reply();

    static Reply ignored();
    static Reply handled();
    static Reply close();
    static Reply open(std::unique_ptr<Panel> panel);
    static Reply replace(std::unique_ptr<Panel> panel);
    /// Repaint of the rectangles; Ignored for an empty list.
    static Reply repaint(std::vector<Rect> rects);

    /// True for Close, Open and Replace.
    bool structural() const;
    /// Both answers as one, the first matching rule deciding: a structural first wins (the second
    /// is dropped); an Ignored first or a structural second gives the second; an Ignored second
    /// gives the first; two repaint lists join, the first's rectangles first; any other mix of
    /// Handled and Repaint is Handled. So no structural reply is lost.
    Reply and_then(Reply second) &&;

    What what;
};

/// "Ignored", "Handled", "Repaint(..)", "Close", "Open(..)" or "Replace(..)".
std::ostream& operator<<(std::ostream& out, const Reply& reply);

/// What a panel's per-frame update asks to repaint.
struct Redraw {
    struct Nothing {
        friend constexpr bool operator==(const Nothing&, const Nothing&) = default;
    };
    struct Rects {
        std::vector<Rect> rects;  ///< logical
        friend bool operator==(const Rects&, const Rects&) = default;
    };
    /// The whole panel: its current rectangle.
    struct Whole {
        friend constexpr bool operator==(const Whole&, const Whole&) = default;
    };

    static Redraw nothing() { return {Nothing{}}; }
    static Redraw rects(std::vector<Rect> rects) { return {Rects{std::move(rects)}}; }
    static Redraw whole() { return {Whole{}}; }

    std::variant<Nothing, Rects, Whole> what;
    friend bool operator==(const Redraw&, const Redraw&) = default;
};

}  // namespace skeinframe
