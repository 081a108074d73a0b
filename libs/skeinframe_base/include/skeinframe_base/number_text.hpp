#pragma once
// Locale-free number text: written with std::to_chars, read with our own grammar.

#include <optional>
#include <string>
#include <string_view>

namespace skeinframe::text {

/// Fixed-point text with exactly `decimals` digits after the point (none and no point for 0),
/// rounded to nearest with ties to even on the exact binary value. "inf", "-inf", "NaN" for
/// the non-finite values.
std::string fixed(double value, int decimals);

/// The shortest decimal text that reads back as the same float, never with an exponent:
/// "100", "0.5", "-1", "0.0001", "-0"; "inf", "-inf", "NaN".
std::string shortest(float value);

/// Reads a whole text as a 32-bit float, rounded to nearest: an optional sign, then digits
/// with an optional fraction and exponent ("0.5", "-3", ".5", "5.", "1e-3", "2E+4") or one of
/// "inf", "infinity", "nan" in any letter case. Magnitudes beyond the float range give ±inf
/// (and tiny ones ±0). Anything else, or any text left over, gives nothing.
std::optional<float> parse_f32(std::string_view s);

/// Reads a whole text as an unsigned 32-bit decimal number: digits only, with an optional
/// leading "+" when allow_plus; no overflow.
std::optional<unsigned> parse_u32(std::string_view s, bool allow_plus = false);

/// True for the ASCII white space characters (blank, tab, newline, vertical tab, form feed, CR).
constexpr bool is_ascii_space(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// The text without Unicode white space at both ends (UTF-8).
std::string_view trim_unicode(std::string_view s);

/// ASCII-only lower case of a text (other bytes unchanged).
std::string ascii_lower(std::string_view s);

/// Equal after folding A–Z to lower case (byte lengths must match).
bool equal_ascii_nocase(std::string_view a, std::string_view b);

}  // namespace skeinframe::text
