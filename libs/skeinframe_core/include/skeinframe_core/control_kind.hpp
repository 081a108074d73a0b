#pragma once
// What a control of a panel is, with the words that name the kinds in layouts.

#include <cstdint>
#include <optional>
#include <string_view>

namespace skeinframe {

/// The kind of a control. Radio buttons and page tabs carry a group name and a number.
struct ControlKind {
    /// The kinds, in their fixed order.
    enum Tag : std::uint8_t {
        Knob,
        Fader,
        Selector,
        Toggle,
        Button,
        Dropdown,
        Preset,
        Action,
        Scope,   ///< display only: never takes pointer input
        Meter,   ///< display only: never takes pointer input
        Canvas,  ///< a free drawing area
        Radio,   ///< one button of the radio group `group`, at `number` (its position)
        Tab,     ///< the tab of page `number` of the page group named `group`
    };

    Tag tag = Knob;
    std::string_view group;  ///< Radio and Tab only
    std::uint16_t number = 0;

    constexpr ControlKind(Tag t = Knob) : tag(t) {}
    static constexpr ControlKind radio(std::string_view group, std::uint16_t position) {
        ControlKind k(Radio);
        k.group = group;
        k.number = position;
        return k;
    }
    static constexpr ControlKind tab(std::string_view group, std::uint16_t page) {
        ControlKind k(Tab);
        k.group = group;
        k.number = page;
        return k;
    }

    /// The kind whose layout word ("knob", "fader", ... "canvas") is exactly this word; Radio and
    /// Tab have none.
    static std::optional<ControlKind> parse(std::string_view word);
    /// The layout word of a kind without data; empty for Radio and Tab.
    std::string_view word() const;
    /// True for scope and meter, which pointer input never reaches.
    constexpr bool is_display_only() const { return tag == Scope || tag == Meter; }

    /// Equal tags, and for Radio and Tab also equal numbers and group texts.
    friend constexpr bool operator==(const ControlKind& a, const ControlKind& b) {
        if (a.tag != b.tag) return false;
        if (a.tag != Radio && a.tag != Tab) return true;
        return a.number == b.number && a.group == b.group;
    }
};

}  // namespace skeinframe
