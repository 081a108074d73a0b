#pragma once
// Walks a UTF-8 text one Unicode scalar value at a time (private to this library).

#include <cstddef>
#include <string_view>

namespace skeinframe::utf8 {

/// One decoded character: its value (U+FFFD for an ill-formed byte) and its length in bytes.
struct Scalar {
    char32_t value = 0;
    std::size_t length = 0;
    bool well_formed = false;
};

/// The character that starts at byte i (i < s.size()). An ill-formed sequence counts as one
/// U+FFFD character spanning its maximal subpart: a byte that starts nothing alone, or a lead
/// byte with the continuation bytes that still fit it (the usual replacement of decoders).
constexpr Scalar decode_at(std::string_view s, std::size_t i) {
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
        const bool fits = i + k < s.size() && (k == 1 ? byte(i + k) >= lo && byte(i + k) <= hi
                                                      : (byte(i + k) & 0xC0) == 0x80);
        if (!fits) return {0xFFFD, k, false};  // the bytes before k are one broken character
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    return {value, len, true};
}

/// Calls f(value) for every character of the text, in order.
template <class F>
constexpr void for_each(std::string_view s, F&& f) {
    for (std::size_t i = 0; i < s.size();) {
        const Scalar c = decode_at(s, i);
        f(c.value);
        i += c.length;
    }
}

}  // namespace skeinframe::utf8
