#pragma once
// Keys of key events: a character or a named key, packed in one 32-bit word.

#include <cstdint>
#include <optional>
#include <string_view>

namespace skeinframe {

/// A key: one Unicode scalar value (`character`), one of the named keys, or `Other` for any key
/// that has neither a single character nor one of the names.
class Key {
public:
    static const Key Enter;
    static const Key Escape;
    static const Key Backspace;
    static const Key Delete;
    static const Key Tab;
    static const Key ArrowUp;
    static const Key ArrowDown;
    static const Key ArrowLeft;
    static const Key ArrowRight;
    static const Key Home;
    static const Key End;
    static const Key PageUp;
    static const Key PageDown;
    static const Key Other;

    /// `Other`.
    constexpr Key() = default;

    /// The key of one character; a value that is not a Unicode scalar value (a surrogate, or
    /// past U+10FFFF) gives `Other`.
    static constexpr Key character(char32_t c) {
        const bool scalar = c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        return scalar ? Key(static_cast<std::uint32_t>(c)) : Key();
    }

    /// The key for a key name as the window's keyboard layer spells it (UI Events key values):
    /// a named key, a single character, none for a modifier key alone, `Other` for anything else
    /// (the empty text included). Names are compared exactly.
    static std::optional<Key> from_name(std::string_view name);

    /// The character of a character key; none for a named key or `Other`.
    constexpr std::optional<char32_t> as_char() const {
        if (word_ >= NAMED) return std::nullopt;
        return static_cast<char32_t>(word_);
    }
    /// The key's name ("Enter", "ArrowUp", "Other" …); empty for a character key.
    std::string_view name() const;
    /// The packed word: the scalar value for a character, 0x110000 and above for the names.
    constexpr std::uint32_t word() const { return word_; }

    friend constexpr bool operator==(Key, Key) = default;

private:
    static constexpr std::uint32_t NAMED = 0x110000;
    constexpr explicit Key(std::uint32_t word) : word_(word) {}
    std::uint32_t word_ = NAMED + 13;
};

inline constexpr Key Key::Enter{Key::NAMED + 0};
inline constexpr Key Key::Escape{Key::NAMED + 1};
inline constexpr Key Key::Backspace{Key::NAMED + 2};
inline constexpr Key Key::Delete{Key::NAMED + 3};
inline constexpr Key Key::Tab{Key::NAMED + 4};
inline constexpr Key Key::ArrowUp{Key::NAMED + 5};
inline constexpr Key Key::ArrowDown{Key::NAMED + 6};
inline constexpr Key Key::ArrowLeft{Key::NAMED + 7};
inline constexpr Key Key::ArrowRight{Key::NAMED + 8};
inline constexpr Key Key::Home{Key::NAMED + 9};
inline constexpr Key Key::End{Key::NAMED + 10};
inline constexpr Key Key::PageUp{Key::NAMED + 11};
inline constexpr Key Key::PageDown{Key::NAMED + 12};
inline constexpr Key Key::Other{Key::NAMED + 13};

}  // namespace skeinframe
