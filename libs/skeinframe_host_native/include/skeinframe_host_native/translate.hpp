#pragma once
// Turns the window shell's events into the editor's window-independent input events.

#include <optional>

#include "platform_window/event.hpp"
#include "skeinframe_core/raw_event.hpp"
#include "skeinframe_core/rect.hpp"

namespace skeinframe {

/// One per editor window, on the window's thread: converts window pixels to panel units and
/// remembers where the pointer last moved to.
class Translator {
public:
    /// For a window shown at `zoom` on a display of `display_scale` pixels per logical unit; the
    /// last pointer position starts at (-1, -1).
    Translator(float zoom, double display_scale) noexcept;

    /// Takes a new zoom or display scale; the last pointer position is (-1, -1) again until the
    /// pointer next moves.
    void set_scales(float zoom, double display_scale) noexcept;

    /// Window pixels per panel unit: zoom times display scale.
    double effective_scale() const noexcept { return effective_scale_; }
    /// Window pixels per logical unit.
    double display_scale() const noexcept { return display_scale_; }
    /// Where the pointer last moved to, in panel units; (-1, -1) before the first move.
    Point last_pointer() const noexcept { return last_pointer_; }

    /// The editor's input event for one window-shell event, or none when it has no counterpart
    /// (a modifier key alone, a drop without files, the pointer entering ...). The caller stamps
    /// the time.
    std::optional<RawKind> translate(const window::Event& event);

private:
    double effective_scale_ = 1.0;
    double display_scale_ = 1.0;
    Point last_pointer_{-1.0f, -1.0f};
};

}  // namespace skeinframe
