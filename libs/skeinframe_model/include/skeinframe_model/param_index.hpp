#pragma once
// The two ways a parameter is named: its position in the product's table of specs, and the id
// that hosts, states and presets know it by. They are different types, so one never passes for
// the other; the shell's id table is the one place that turns ids into positions.

#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace skeinframe {

/// A position in the product's `PARAMS`; also the slot in everything kept in table order
/// (values, engine parameters, shared words).
enum class ParamIndex : std::uint32_t {};

/// The position as a subscript.
constexpr std::size_t index_of(ParamIndex index) noexcept { return static_cast<std::size_t>(index); }
/// The position of table entry i (i below 2^32).
constexpr ParamIndex param_index(std::size_t i) noexcept { return static_cast<ParamIndex>(i); }

/// A parameter's stable id (`ParamSpec::id`), as hosts, plug-in states and preset texts carry it.
enum class ParamId : std::uint32_t {};

/// The id's number, as it is written and sent to the host.
constexpr std::uint32_t id_value(ParamId id) noexcept { return static_cast<std::uint32_t>(id); }

/// "ParamIndex(3)", "ParamId(4)": the debug texts, also what test failures print.
std::ostream& operator<<(std::ostream& os, ParamIndex index);
std::ostream& operator<<(std::ostream& os, ParamId id);

}  // namespace skeinframe
