#pragma once
// Where one user-perceived character (an extended grapheme cluster) ends and the next begins, so
// that editing moves over "é" written as e + U+0301, a flag or an emoji with its modifier as one.

#include <cstddef>
#include <string_view>
#include <vector>

namespace skeinframe::graphemes {

/// The byte offsets of the UTF-8 text's character boundaries, ascending: 0 first, the text's size
/// last, so a text of n characters gives n + 1 offsets. An ill-formed sequence counts as U+FFFD.
std::vector<std::size_t> boundaries(std::string_view text);

/// The number of characters of the text.
std::size_t count(std::string_view text);

}  // namespace skeinframe::graphemes
