#pragma once
// The position of a control in its panel's layout. A type of its own: control numbers and
// parameter positions count in different orders, so one never passes for the other; a control
// reaches its parameter only through its binding.

#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace skeinframe {

/// Index of a control in the layout's control list (and of its binding in the controller).
enum class ControlId : std::uint16_t {};

/// The control's position as a subscript.
constexpr std::size_t control_number(ControlId id) noexcept { return static_cast<std::size_t>(id); }
/// The control at position i of its layout (i below 2^16).
constexpr ControlId control_id(std::size_t i) noexcept { return static_cast<ControlId>(i); }

/// "ControlId(1)": the debug text, also what test failures print.
std::ostream& operator<<(std::ostream& os, ControlId id);

}  // namespace skeinframe
