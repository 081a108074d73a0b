#pragma once
// When and from what the library was built, for the editor's version badge.

#include <string_view>

namespace skeinframe {

/// 13 characters fixed at build time: the short source revision (seven hexadecimal digits,
/// "0000000" outside a git checkout), a blank and the time of day of the build ("13:01").
std::string_view build_stamp() noexcept;

}  // namespace skeinframe
