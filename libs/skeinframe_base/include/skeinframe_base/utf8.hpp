#pragma once
// The one UTF-8 decoder: walks a text one Unicode scalar value at a time, checks texts that come
// from outside (files, drops, directory listings, host strings) and repairs them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace skeinframe::utf8 {

/// How much of an ill-formed sequence one replaced character covers.
enum class Broken : std::uint8_t {
    /// Its maximal subpart: a lead byte with the continuation bytes that still fit it, or a byte
    /// that starts nothing alone (the usual replacement of decoders; a cut-off character is one).
    MaximalSubpart,
    /// One byte: every byte of it that starts no well-formed sequence is a character of its own.
    EachByte,
};

/// One decoded character: its value (U+FFFD when ill-formed) and its length in bytes.
struct Scalar {
    char32_t value = 0;
    std::size_t length = 0;
    bool well_formed = false;
};

/// The character that starts at byte i (i < s.size()).
constexpr Scalar decode_at(std::string_view s, std::size_t i, Broken broken) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) return {b, 1, true};
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    char32_t value = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        value = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        value = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;  // overlong
        if (b == 0xED) hi = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        value = b & 0x07;
        if (b == 0xF0) lo = 0x90;  // overlong
        if (b == 0xF4) hi = 0x8F;  // past U+10FFFF
    } else {
        return {0xFFFD, 1, false};
    }
    for (std::size_t k = 1; k < len; ++k) {
        const bool fits =
            i + k < s.size() && (k == 1 ? byte(i + k) >= lo && byte(i + k) <= hi : (byte(i + k) & 0xC0) == 0x80);
        // The bytes before k are the broken character's maximal subpart.
        if (!fits) return {0xFFFD, broken == Broken::MaximalSubpart ? k : 1, false};
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    return {value, len, true};
}

/// Calls f(value) for every character of the text, in order.
template <class F>
constexpr void for_each(std::string_view s, Broken broken, F&& f) {
    for (std::size_t i = 0; i < s.size();) {
        const Scalar c = decode_at(s, i, broken);
        f(c.value);
        i += c.length;
    }
}

}  // namespace skeinframe::utf8

namespace skeinframe {

/// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool is_utf8(std::string_view bytes) noexcept;

/// The bytes as UTF-8 text, each ill-formed byte replaced by U+FFFD (`utf8::Broken::EachByte`).
std::string utf8_lossy(std::string_view bytes);

}  // namespace skeinframe
