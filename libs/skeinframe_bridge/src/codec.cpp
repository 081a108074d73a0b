/*
 * Converts engine events to and from fixed records. Byte 0 holds a tag, bytes 4 to 7 and 8 to 11
 * hold two 32-bit words stored low byte first, and every other byte stays zero. encode fills only
 * the words each tag uses. decode checks the length, the tag and the page-shown ranges, and
 * answers a failure when any of them is wrong.
 */
#include "skeinframe_bridge/codec.hpp"

#include <bit>
#include <limits>
#include <string>

namespace skeinframe::codec {

namespace {

// encode and decode share these tag bytes, so each number must stay distinct and must not change
// on only one side.
constexpr std::uint8_t VALUE = 1, GESTURE_BEGIN = 2, GESTURE_END = 3, PAGE_SHOWN = 4, PRESET_LOAD = 5;
// Byte offsets of the two payload words inside a record.
constexpr std::size_t FIRST = 4, SECOND = 8;

// Writes the word low byte first: 0x0A0B0C0D becomes the bytes 0D 0C 0B 0A at at to at+3.
void put(Record& r, std::size_t at, std::uint32_t word) noexcept {
    for (std::size_t i = 0; i < 4; ++i) r[at + i] = static_cast<std::uint8_t>(word >> (8 * i));
}

// Reverses put, rebuilding the word from four bytes low byte first, so get of a put word gives the
// same word back.
std::uint32_t get(std::span<const std::uint8_t> bytes, std::size_t at) noexcept {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) word |= std::uint32_t{bytes[at + i]} << (8 * i);
    return word;
}

}  // namespace

Record encode(const EngineEvent& event) noexcept {
    // Zeroed, so the bytes no tag writes, and the unused words of gestures and preset loads, read
    // back as 0.
    Record r{};
    switch (event.tag) {
        case EngineEvent::Tag::Value:
            r[0] = VALUE;
            put(r, FIRST, event.param);
            // The float travels as its bit pattern, so NaN payloads and -0 survive the round trip.
            put(r, SECOND, std::bit_cast<std::uint32_t>(event.value));
            break;
        case EngineEvent::Tag::GestureBegin:
            r[0] = GESTURE_BEGIN;
            put(r, FIRST, event.param);
            break;
        case EngineEvent::Tag::GestureEnd:
            r[0] = GESTURE_END;
            put(r, FIRST, event.param);
            break;
        case EngineEvent::Tag::PageShown:
            r[0] = PAGE_SHOWN;
            put(r, FIRST, event.group);
            put(r, SECOND, event.page());
            break;
        case EngineEvent::Tag::PresetLoad: r[0] = PRESET_LOAD; break;
    }
    return r;
}

Result<EngineEvent> decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != RECORD_SIZE) {
        return fail("an engine event record is 16 bytes, not " + std::to_string(bytes.size()));
    }
    const std::uint32_t first = get(bytes, FIRST);
    const std::uint32_t second = get(bytes, SECOND);
    switch (bytes[0]) {
        // The parameter is not checked against a table here; Link::handle drops parameters outside
        // its gesture table.
        case VALUE: return EngineEvent::make_value(ParamIndex{first}, std::bit_cast<float>(second));
        case GESTURE_BEGIN: return EngineEvent::gesture_begin(ParamIndex{first});
        case GESTURE_END: return EngineEvent::gesture_end(ParamIndex{first});
        case PAGE_SHOWN: {
            constexpr std::uint32_t MAX = std::numeric_limits<std::uint16_t>::max();
            // Group and page are 16-bit in the event, so a value such as 70000 fails here instead
            // of being cut to 4464.
            if (first > MAX || second > MAX) {
                return fail("a page-shown record names group " + std::to_string(first) + " and page " +
                            std::to_string(second) + ", which must fit in 16 bits");
            }
            return EngineEvent::page_shown(static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(second));
        }
        case PRESET_LOAD: return EngineEvent::preset_load();
        // Any tag byte outside 1 to 5 lands here.
        default: return fail("unknown engine event tag " + std::to_string(bytes[0]));
    }
}

}  // namespace skeinframe::codec
