#include "platform_clap/fixed_text.hpp"

#include <algorithm>
#include <cstring>

namespace skeinframe::clap {

namespace {

constexpr bool is_continuation(unsigned char b) noexcept { return (b & 0xC0) == 0x80; }

// Bytes in the sequence a lead byte starts (1 for ASCII and for bytes that start nothing).
constexpr std::size_t sequence_length(unsigned char b) noexcept {
    if (b >= 0xF0 && b <= 0xF7) return 4;
    if (b >= 0xE0) return b <= 0xEF ? 3 : 1;
    if (b >= 0xC0) return 2;
    return 1;
}

// The longest prefix of `text` of at most `limit` bytes that ends between two sequences.
std::size_t cut_point(std::string_view text, std::size_t limit) noexcept {
    if (text.size() <= limit) return text.size();
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (!is_continuation(byte(limit))) return limit;
    // The byte after the cut continues a sequence: find its lead within the three bytes before.
    for (std::size_t back = 1; back <= 3 && back <= limit; ++back) {
        const std::size_t lead = limit - back;
        if (is_continuation(byte(lead))) continue;
        return lead + sequence_length(byte(lead)) > limit ? lead : limit;
    }
    return limit;  // a stray continuation byte: nothing valid to keep whole
}

}  // namespace

std::size_t write_text(std::span<char> out, std::string_view text) noexcept {
    if (out.empty()) return 0;
    const std::size_t n = cut_point(text, out.size() - 1);
    if (n != 0) std::memcpy(out.data(), text.data(), n);
    out[n] = '\0';
    return n;
}

std::string_view read_text(std::span<const char> field) noexcept {
    const auto end = std::find(field.begin(), field.end(), '\0');
    return {field.data(), static_cast<std::size_t>(end - field.begin())};
}

}  // namespace skeinframe::clap
