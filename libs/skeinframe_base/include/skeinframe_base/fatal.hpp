#pragma once
// Stops the program over a broken invariant of the product's definition.

#include <string_view>

namespace skeinframe {

/// Writes the message and a newline to standard error, then aborts.
[[noreturn]] void fatal(std::string_view message) noexcept;

}  // namespace skeinframe
