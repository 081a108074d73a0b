#pragma once
// What the window shell is asked to open: the parent window, title, size and resizability.

#include <cstdint>
#include <optional>
#include <string>

namespace skeinframe::window {

/// A size in logical units; window pixels are logical units times the display scale.
struct LogicalSize {
    double width = 0;
    double height = 0;
    friend constexpr bool operator==(const LogicalSize&, const LogicalSize&) = default;
};

/// The host's window that ours is a child of: an XCB window id, or an Xlib `Window`, which is
/// an unsigned long but must name a 32-bit X id.
struct ParentWindow {
    enum class Kind : std::uint8_t { Xlib, Xcb };
    Kind kind = Kind::Xlib;
    std::uint64_t id = 0;

    static constexpr ParentWindow xlib(std::uint64_t id) { return {Kind::Xlib, id}; }
    static constexpr ParentWindow xcb(std::uint32_t id) { return {Kind::Xcb, id}; }
    /// The X window id, or none for an Xlib id that is zero or wider than 32 bits.
    std::optional<std::uint32_t> x_id() const;
    /// "Xlib(…)" or "Xcb(…)" with the id in decimal, for error texts.
    std::string describe() const;
    friend constexpr bool operator==(const ParentWindow&, const ParentWindow&) = default;
};

/// The settings of one window. The default parent is no window: an open without one fails.
struct WindowSettings {
    std::string title;
    LogicalSize size{640, 480};
    ParentWindow parent;
    bool resizable = true;
    /// The scale the host suggests (window pixels per logical unit); none leaves it to the
    /// system's scale (Xft.dpi / 96), else 1.
    std::optional<double> scale;
};

}  // namespace skeinframe::window
