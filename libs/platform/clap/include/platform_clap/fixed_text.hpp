#pragma once
// Texts in the interface's fixed-size, zero-terminated char fields and host buffers.

#include <cstddef>
#include <span>
#include <string_view>

namespace skeinframe::clap {

/// Copies `text` into `out` as a zero-terminated string, cut to at most `out.size() - 1`
/// bytes without splitting a UTF-8 sequence (bytes that are not valid UTF-8 are copied as
/// they come). Answers the length written, the zero excluded; an empty `out` is left alone.
std::size_t write_text(std::span<char> out, std::string_view text) noexcept;

/// The text in `field`: up to its first zero byte, or all of it when it has none.
std::string_view read_text(std::span<const char> field) noexcept;

}  // namespace skeinframe::clap
