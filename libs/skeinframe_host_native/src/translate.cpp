/*
 * Turns native window events into the panel's raw input kinds. A Translator keeps the product of
 * zoom and display scale and divides window pixel positions by it to get panel positions. It
 * remembers the last pointer position, because button and wheel events are reported at that
 * position rather than their own. Events with no panel counterpart yield nothing. set_scales
 * resets the remembered position to (-1, -1), so presses before the next move report that point.
 */
#include "skeinframe_host_native/translate.hpp"

#include <cmath>
#include <type_traits>

namespace skeinframe {

namespace {

// Wheel pixels per line, in logical units.
constexpr double PIXELS_PER_LINE = 16.0;

// A scale that is not a positive finite number would turn every position into NaN or infinity;
// such a window is drawn at 1.
double usable(double scale) noexcept { return std::isfinite(scale) && scale > 0.0 ? scale : 1.0; }

// Control is both ctrl and the command modifier here; Meta, Super and the lock keys are dropped.
Modifiers modifiers_of(const window::ModifierState& s) noexcept {
    return Modifiers{.shift = s.shift, .alt = s.alt, .ctrl = s.control, .shortcut = s.control};
}

Button button_of(window::PointerButton b) noexcept {
    using K = window::PointerButton::Kind;
    switch (b.kind) {
        case K::Left: return Button::Left;
        case K::Right: return Button::Right;
        case K::Middle: return Button::Middle;
        // Back and Forward become other buttons 3 and 4, and any other button keeps its native
        // number.
        case K::Back: return Button::other(3);
        case K::Forward: return Button::other(4);
        case K::Other: break;
    }
    return Button::other(b.number);
}

}  // namespace

Translator::Translator(float zoom, double display_scale) noexcept { set_scales(zoom, display_scale); }

void Translator::set_scales(float zoom, double display_scale) noexcept {
    display_scale_ = usable(display_scale);
    // For example, zoom 1.5 on display scale 2 gives 3, so a pointer at window x 300 becomes panel
    // x 100.
    effective_scale_ = usable(static_cast<double>(zoom)) * display_scale_;
    last_pointer_ = Point{-1.0f, -1.0f};
}

std::optional<RawKind> Translator::translate(const window::Event& event) {
    const auto panel = [this](double x, double y) {
        return Point{static_cast<float>(x / effective_scale_), static_cast<float>(y / effective_scale_)};
    };
    return std::visit(
        [&](const auto& e) -> std::optional<RawKind> {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, window::PointerMoved>) {
                last_pointer_ = panel(e.x, e.y);
                return raw::Move{modifiers_of(e.state), last_pointer_};
            } else if constexpr (std::is_same_v<E, window::ButtonPressed>) {
                return raw::Down{modifiers_of(e.state), last_pointer_, button_of(e.button)};
            } else if constexpr (std::is_same_v<E, window::ButtonReleased>) {
                return raw::Up{modifiers_of(e.state), last_pointer_, button_of(e.button)};
            } else if constexpr (std::is_same_v<E, window::WheelScrolled>) {
                // Line deltas pass through unchanged. Pixel deltas are divided by 16 logical
                // pixels times the display scale, so 64 pixels at scale 2 become 2 lines. Zoom
                // plays no part in this.
                const double per_unit =
                    e.delta.unit == window::ScrollDelta::Unit::Lines ? 1.0 : PIXELS_PER_LINE * display_scale_;
                const Vec2 lines{static_cast<float>(e.delta.dx / per_unit), static_cast<float>(e.delta.dy / per_unit)};
                return raw::Wheel{modifiers_of(e.state), last_pointer_, lines};
            } else if constexpr (std::is_same_v<E, window::PointerLeft>) {
                return raw::Leave{};
            } else if constexpr (std::is_same_v<E, window::DragDropped>) {
                // A drop with no paths is ignored. A drop carries its own position, which is
                // converted but not stored as the last pointer position.
                if (e.paths.empty()) return std::nullopt;
                return raw::Drop{DropPayload::files(e.paths), panel(e.x, e.y)};
            } else if constexpr (std::is_same_v<E, window::KeyPressed> || std::is_same_v<E, window::KeyReleased>) {
                // Keys whose name Key::from_name cannot parse are dropped.
                const std::optional<Key> key = Key::from_name(e.key);
                if (!key) return std::nullopt;
                return raw::Key{*key, modifiers_of(e.state), std::is_same_v<E, window::KeyPressed>};
            } else if constexpr (std::is_same_v<E, window::FocusLost>) {
                // Losing focus is reported as a Cancel, with no position or modifiers.
                return raw::Cancel{};
            } else {
                // Pointer entered, drag entered, moved or left, focus gained, about to close.
                return std::nullopt;
            }
        },
        event);
}

}  // namespace skeinframe
