/*
 * Checks that Key::from_name turns each named key into its constant, a lone modifier into no key
 * at all, a name that is exactly one UTF-8 character into a character key, and any other name into
 * Key::Other. It also checks that a Key fits in four bytes, keeps character keys apart from named
 * keys, and accepts only Unicode scalar values as characters.
 */
#include "skeinframe_core/key.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace skeinframe {
namespace {

// Matching is exact and case-sensitive, so "enter" and "shift" give Other rather than Enter or no
// key. "e" plus a combining accent is two code points, so it gives Other even though it shows as
// one glyph. Malformed or cut-short byte sequences also give Other, as does the name "Other".
TEST(KeyFromName, NamesCharactersModifiersAndTheRest) {
    struct Case {
        std::string_view name;
        std::optional<Key> key;
    };
    // clang-format off
    const Case cases[] = {
        {"Enter", Key::Enter},         {"Escape", Key::Escape},       {"Backspace", Key::Backspace},
        {"Delete", Key::Delete},       {"Tab", Key::Tab},             {"ArrowUp", Key::ArrowUp},
        {"ArrowDown", Key::ArrowDown}, {"ArrowLeft", Key::ArrowLeft}, {"ArrowRight", Key::ArrowRight},
        {"Home", Key::Home},           {"End", Key::End},             {"PageUp", Key::PageUp},
        {"PageDown", Key::PageDown},
        // a modifier alone makes no key event
        {"Shift", std::nullopt},       {"Control", std::nullopt},     {"Alt", std::nullopt},
        {"AltGraph", std::nullopt},    {"Meta", std::nullopt},        {"Fn", std::nullopt},
        {"CapsLock", std::nullopt},
        // one character, however many bytes
        {"a", Key::character(U'a')},   {"A", Key::character(U'A')},   {" ", Key::character(U' ')},
        {"\xC3\xA9", Key::character(U'\u00E9')},           // é
        {"\xF0\x9F\x8E\xB9", Key::character(U'\U0001F3B9')},  // a 4-byte character
        // everything else
        {"F1", Key::Other},            {"", Key::Other},              {"enter", Key::Other},
        {"shift", Key::Other},         {"ab", Key::Other},            {"e\xCC\x81", Key::Other},  // e + accent
        {"\xC3", Key::Other},          {"\xFF", Key::Other},          {"Other", Key::Other},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Comparing optionals lets one check cover all three outcomes: a named key, a character
        // key, and the empty result for modifiers. The streamed name identifies the failing row.
        EXPECT_EQ(Key::from_name(c.name), c.key) << "name \"" << c.name << "\"";
    }
}

TEST(Key, CharactersAndNamesAreDistinctWordsThatFitIn32Bits) {
    // This is checked at compile time, so any change that makes Key larger than 32 bits stops the
    // build instead of failing a test.
    static_assert(sizeof(Key) == 4);
    EXPECT_EQ(Key::character(U'x').as_char(), U'x');
    EXPECT_EQ(Key::Enter.as_char(), std::nullopt);
    EXPECT_EQ(Key::Other.as_char(), std::nullopt);
    // A default-constructed Key is Other, not a character and not a named key.
    EXPECT_EQ(Key(), Key::Other);
    // Character keys and named keys never compare equal, even when the character is the one that
    // key would type.
    EXPECT_NE(Key::character(U'\n'), Key::Enter);
    EXPECT_NE(Key::character(U'\U0010FFFF'), Key::Enter);  // the last scalar value is still a character
    EXPECT_EQ(Key::character(U'\U0010FFFF').as_char(), U'\U0010FFFF');
    // values that are not scalar values cannot be characters
    EXPECT_EQ(Key::character(char32_t(0xD800)), Key::Other);
    EXPECT_EQ(Key::character(char32_t(0x110000)), Key::Other);
    EXPECT_EQ(Key::ArrowLeft.name(), "ArrowLeft");
    EXPECT_EQ(Key::Other.name(), "Other");
    // Character keys have an empty name; only named keys report a word.
    EXPECT_EQ(Key::character(U'q').name(), "");
}

}  // namespace
}  // namespace skeinframe
