/*
 * Turns one raw MIDI message into a NoteEvent: note off, note on, pitch bend, or Other carrying
 * the three bytes as given.
 */
#include "skeinframe_bridge/note_event.hpp"

namespace skeinframe {

// Bytes below 0x80 are data bytes, not statuses, so they give no event. Both data bytes are masked
// to seven bits before use.
std::optional<NoteEvent> NoteEvent::from_midi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) noexcept {
    if (status < 0x80) return std::nullopt;
    const auto channel = static_cast<std::uint8_t>(status & 0x0F);
    const auto key = static_cast<std::uint8_t>(data1 & 0x7F);
    const auto velocity = static_cast<std::uint8_t>(data2 & 0x7F);
    switch (status & 0xF0) {
        case 0x80: return NoteEvent{NoteOff{channel, key, static_cast<float>(velocity) / 127.0f}};
        case 0x90:
            // A note on with velocity 0 is read as a note off with a release velocity of 0.
            if (velocity == 0) return NoteEvent{NoteOff{channel, key, 0.0f}};
            return NoteEvent{NoteOn{channel, key, static_cast<float>(velocity) / 127.0f}};
        case 0xE0: {
            // The 14-bit value has data2 as its high seven bits and data1 as its low seven. For
            // example, data1 0 and data2 0x40 give 8192, the centre, with bend 0; 0x7F and 0x7F
            // give 16383.
            const auto value = static_cast<std::uint16_t>(velocity * 128 + key);
            // Each side of the centre has its own span, so both ends reach ±1 exactly.
            const float offset = static_cast<float>(value) - 8192.0f;
            const float bend = value >= 8192 ? offset / 8191.0f : offset / 8192.0f;
            return NoteEvent{PitchBend{channel, value, bend}};
        }
        default: return NoteEvent{Other{status, data1, data2}};
    }
}

}  // namespace skeinframe
