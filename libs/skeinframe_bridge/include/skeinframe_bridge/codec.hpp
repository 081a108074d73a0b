#pragma once
// Engine events as fixed 16-byte records, for a host target whose editor and engine share one
// memory buffer and pass events through it as bytes.
//
// A record, little-endian: the kind (1 Value, 2 GestureBegin, 3 GestureEnd, 4 PageShown,
// 5 PresetLoad), three zero bytes, a first word (the parameter's position for kinds 1 to 3, the
// page group for 4, else 0), a second word (the value's float bits for 1, the page for 4, else
// 0) and a zero word.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "skeinframe_base/result.hpp"
#include "skeinframe_bridge/engine_event.hpp"

namespace skeinframe::codec {

inline constexpr std::size_t RECORD_SIZE = 16;
using Record = std::array<std::uint8_t, RECORD_SIZE>;

/// The record of an event. An event whose tag is none of the five gets kind 0, which no reader
/// takes. Allocates nothing.
Record encode(const EngineEvent& event) noexcept;

/// The event of a record of exactly RECORD_SIZE bytes: refused with "an engine event record is
/// 16 bytes, not {}" for another length, "unknown engine event tag {}" for a kind outside 1..5,
/// and a page-shown record whose group or page does not fit in 16 bits. Bytes the kind leaves
/// unused are not looked at. Reads nothing outside `bytes`.
Result<EngineEvent> decode(std::span<const std::uint8_t> bytes);

}  // namespace skeinframe::codec
