#pragma once
// The line reader shared by the preset and preset-library formats.

#include <cstddef>
#include <optional>
#include <string_view>

namespace skeinframe {

/// One line of a text: its number (from 1) and its bytes without the line end.
struct TextLine {
    std::size_t number = 0;
    std::string_view text;
};

/// Walks a text line by line without copying: a line ends after each line feed (a carriage
/// return right before it goes too), a last line without a line feed still counts, and a text
/// that ends in a line feed has no empty last line.
class TextLines {
public:
    explicit TextLines(std::string_view text) noexcept : rest_(text) {}
    /// The next line, or nothing after the last one.
    std::optional<TextLine> next() noexcept;

private:
    std::string_view rest_;
    std::size_t number_ = 0;
    bool done_ = false;
};

}  // namespace skeinframe
