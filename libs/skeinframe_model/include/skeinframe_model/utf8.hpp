#pragma once
// UTF-8 checks for texts that come from outside (files, drops, directory listings).

#include <string>
#include <string_view>

namespace skeinframe {

/// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool is_utf8(std::string_view bytes) noexcept;

/// The bytes as UTF-8 text, each ill-formed sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace skeinframe
