#include "skeinframe_core/control_kind.hpp"

#include <array>

namespace skeinframe {

namespace {
// The layout words of the kinds without data, in tag order.
constexpr std::array<std::string_view, 11> WORDS = {"knob",   "fader",  "selector", "toggle", "button", "dropdown",
                                                    "preset", "action", "scope",    "meter",  "canvas"};
}  // namespace

std::optional<ControlKind> ControlKind::parse(std::string_view word) {
    for (std::size_t i = 0; i < WORDS.size(); ++i)
        if (WORDS[i] == word) return ControlKind(static_cast<Tag>(i));
    return std::nullopt;
}

std::string_view ControlKind::word() const { return tag < WORDS.size() ? WORDS[tag] : std::string_view(); }

}  // namespace skeinframe
