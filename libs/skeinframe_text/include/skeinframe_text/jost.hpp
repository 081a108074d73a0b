#pragma once
// The built-in typeface: Jost Medium (SIL Open Font License 1.1), built into the program.

#include <cstdint>
#include <span>

#include "skeinframe_text/jost_bytes.hpp"

namespace skeinframe {

/// The TrueType file of Jost Medium.
inline constexpr std::span<const std::uint8_t> JOST_MEDIUM = embedded::JOST_MEDIUM;

}  // namespace skeinframe
