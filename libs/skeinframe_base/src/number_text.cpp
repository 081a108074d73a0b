/*
 * Converts between floats and text without using the process locale, and adds small ASCII and
 * UTF-8 text helpers. fixed and shortest write through std::to_chars; shortest rebuilds a plain
 * decimal from the scientific form, so its output never has an exponent. parse_f32 takes an
 * optional sign, then either an inf, infinity or nan word in any case, or a strict decimal that
 * decimal_grammar checks before std::from_chars runs. Results outside the float range fall back to
 * double, then to decimal_magnitude.
 */
#include "skeinframe_base/number_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace skeinframe::text {

namespace {

// NaN prints as "NaN" whatever its sign bit; infinities keep their sign.
std::string non_finite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-inf" : "inf";
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Checks the decimal grammar: digits with optional fraction, then an optional exponent.
bool decimal_grammar(std::string_view s) {
    // digits counts both sides of the point, so "." fails while ".5" and "5." pass.
    std::size_t i = 0, digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < s.size() && is_digit(s[i])) ++i, ++exp_digits;
        if (exp_digits == 0) return false;
    }
    // Anything left over fails, such as a space, a second point, or the "x" in "0x10".
    return i == s.size();
}

// The decimal exponent of a number's leading digit (12.3 gives 1, 0.05 gives -2), the written
// exponent included, saturated far beyond any float; for a text that passed decimal_grammar
// and is not zero.
long long decimal_magnitude(std::string_view s) {
    constexpr long long kFar = 1'000'000'000;
    long long lead = 0;
    std::size_t i = 0;
    bool seen = false;
    while (i < s.size() && is_digit(s[i])) {
        if (seen || s[i] != '0') {
            seen = true;
            ++lead;
        }
        ++i;
    }
    // lead counts integer digits from the first nonzero one: "12.3" gives lead 2, so mag is 1.
    long long mag = lead - 1;
    // With no nonzero integer digit, the zeros after the point decide: "0.05" skips one zero, so
    // mag is -2.
    if (!seen && i < s.size() && s[i] == '.') {
        ++i;
        long long zeros = 0;
        while (i < s.size() && s[i] == '0') ++i, ++zeros;
        mag = -zeros - 1;
    }
    const auto e = s.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::size_t k = e + 1;
        const bool neg = k < s.size() && s[k] == '-';
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        long long exp = 0;
        // Capping each step at kFar keeps exp * 10 + digit inside long long for any number of
        // exponent digits.
        for (; k < s.size(); ++k) exp = std::min(kFar, exp * 10 + (s[k] - '0'));
        mag += neg ? -exp : exp;
    }
    return std::clamp(mag, -kFar, kFar);
}

}  // namespace

std::string fixed(double value, int decimals) {
    if (!std::isfinite(value)) return non_finite(value);
    // A negative precision is treated as zero decimals.
    if (decimals < 0) decimals = 0;
    char buf[400];  // a double in fixed notation has at most 309 integer digits
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (ec != std::errc{}) return non_finite(value);
    return std::string(buf, end);
}

std::string shortest(float value) {
    if (!std::isfinite(value)) return non_finite(value);
    // The shortest digits come from the scientific form ("3e+38", "-1.25e-05"): its fixed form
    // ties in length with the exact binary value for large magnitudes and would write that.
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (ec != std::errc{}) return non_finite(value);
    const std::string_view sci(buf, static_cast<std::size_t>(end - buf));
    const std::size_t e = sci.find('e');
    const bool negative = sci.front() == '-';
    std::string digits;
    // Drops the sign and the point: "-1.25e-05" leaves digits "125" and exponent -5.
    for (const char c : sci.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    std::string_view exp_text = sci.substr(e + 1);
    // std::from_chars for integers accepts a leading '-' but not '+', so the '+' of "e+05" is
    // removed first.
    if (exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

    // digits[0] stands for 10^exponent; place the point behind it.
    std::string out = negative ? "-" : "";
    if (exponent < 0) {
        // Small values get zeros after the point: digits "125" at exponent -5 give "0.0000125".
        out.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
        return out;
    }
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    // Short digit strings are padded, so "3" at exponent 38 becomes "3" and 38 zeros. Otherwise
    // the point goes after whole digits, so "12345679" at exponent 5 gives "123456.79".
    if (digits.size() <= whole) {
        out.append(digits).append(whole - digits.size(), '0');
    } else {
        out.append(digits, 0, whole).append(".").append(digits, whole);
    }
    return out;
}

std::optional<float> parse_f32(std::string_view s) {
    bool negative = false;
    std::string_view body = s;
    // Only one sign is stripped, so "+-1" leaves "-1", which is neither a word nor a number.
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (body.empty()) return std::nullopt;
    if (!is_digit(body[0]) && body[0] != '.') {
        // Words match whole and in any case: "INF" and "-Infinity" pass, while "infin" and
        // "nan(1)" do not.
        const std::string word = ascii_lower(body);
        if (word == "inf" || word == "infinity") {
            return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        }
        if (word == "nan")
            return negative ? -std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::quiet_NaN();
        return std::nullopt;
    }
    if (!decimal_grammar(body)) return std::nullopt;
    float v = 0;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    // A float range error is retried as a double. When that parses, the double narrows to float,
    // as with "1e50".
    if (ec == std::errc::result_out_of_range) {
        // Beyond the float range: decide overflow or underflow by the magnitude in double.
        double d = 0;
        auto r = std::from_chars(body.data(), body.data() + body.size(), d, std::chars_format::general);
        if (r.ec == std::errc{}) {
            v = static_cast<float>(d);
        } else {
            // Past the double range as well, only the leading digit's place decides. "1" followed
            // by 400 zeros has magnitude 400 and gives infinity; 400 zeros after the point give 0.
            v = decimal_magnitude(body) > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
        }
    } else if (ec != std::errc{} || ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    // The sign is applied last, so "-0" and a negative underflow give -0.0f.
    return negative ? -v : v;
}

std::optional<unsigned> parse_u32(std::string_view s, bool allow_plus) {
    // A leading '+' is dropped only with allow_plus, and only one. A '-' is never accepted because
    // it is not a digit.
    if (allow_plus && !s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        if (!is_digit(c)) return std::nullopt;
        // v is 64-bit and checked after each digit, so "4294967296" is refused at its last digit
        // instead of wrapping.
        v = v * 10 + static_cast<unsigned>(c - '0');
        if (v > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<unsigned>(v);
}

namespace {

// Decodes the code point starting at s[i] (UTF-8); returns its length, 0 when malformed.
std::size_t decode(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte sets the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4;
    // any other lead is malformed.
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        // Every following byte must have the form 10xxxxxx.
        if ((c >> 6) != 2) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    return len;
}

// Unicode White_Space property.
bool is_unicode_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

std::string_view trim_unicode(std::string_view s) {
    // Leading.
    std::size_t i = 0;
    while (i < s.size()) {
        char32_t cp = 0;
        const std::size_t len = decode(s, i, cp);
        // A malformed byte ends the trim just as a non-blank does.
        if (len == 0 || !is_unicode_space(cp)) break;
        i += len;
    }
    s.remove_prefix(i);
    // Trailing: step back over continuation bytes to each code point's start.
    std::size_t end = s.size();
    while (end > 0) {
        std::size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(s[start]) >> 6) == 2) --start;
        char32_t cp = 0;
        const std::size_t len = decode(s, start, cp);
        // start + len must land exactly on end, so a truncated sequence at the end is not taken
        // for a blank.
        if (len == 0 || start + len != end || !is_unicode_space(cp)) break;
        end = start;
    }
    return s.substr(0, end);
}

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    // Bytes outside A–Z stay as they are, including every byte of a multi-byte UTF-8 sequence.
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool equal_ascii_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace skeinframe::text
