#include "skeinframe_core/key.hpp"

#include <array>
#include <utility>

#include "skeinframe_base/utf8.hpp"

namespace skeinframe {

namespace {

// The named keys in the order of their words.
constexpr std::array<std::pair<std::string_view, Key>, 14> NAMES{{
    {"Enter", Key::Enter},
    {"Escape", Key::Escape},
    {"Backspace", Key::Backspace},
    {"Delete", Key::Delete},
    {"Tab", Key::Tab},
    {"ArrowUp", Key::ArrowUp},
    {"ArrowDown", Key::ArrowDown},
    {"ArrowLeft", Key::ArrowLeft},
    {"ArrowRight", Key::ArrowRight},
    {"Home", Key::Home},
    {"End", Key::End},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"Other", Key::Other},
}};

// Modifier keys pressed alone make no key event.
constexpr std::array<std::string_view, 7> MODIFIER_NAMES{
    "Shift", "Control", "Alt", "AltGraph", "Meta", "Fn", "CapsLock",
};

}  // namespace

std::optional<Key> Key::from_name(std::string_view name) {
    // "Other" is our name for the catch-all, not a key name of the keyboard layer.
    for (std::size_t i = 0; i + 1 < NAMES.size(); ++i) {
        if (NAMES[i].first == name) return NAMES[i].second;
    }
    for (const std::string_view m : MODIFIER_NAMES) {
        if (m == name) return std::nullopt;
    }
    if (!name.empty()) {
        const utf8::Scalar c = utf8::decode_at(name, 0, utf8::Broken::MaximalSubpart);
        if (c.well_formed && c.length == name.size()) return Key::character(c.value);
    }
    return Key::Other;
}

std::string_view Key::name() const {
    if (word_ < NAMED) return {};
    const std::uint32_t i = word_ - NAMED;
    return i < NAMES.size() ? NAMES[i].first : std::string_view("Other");
}

}  // namespace skeinframe
