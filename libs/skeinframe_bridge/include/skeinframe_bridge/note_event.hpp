#pragma once
// One note-input event, from the host's note events or from a MIDI 1.0 message.

#include <cstdint>
#include <optional>
#include <variant>

namespace skeinframe {

/// A note on or off, a pitch bend, or any other MIDI channel or system message as it came.
struct NoteEvent {
    /// A key went down; velocity 0..1.
    struct NoteOn {
        std::uint8_t channel = 0;  ///< 0..15
        std::uint8_t key = 0;      ///< 0..127
        float velocity = 0.0f;
        friend constexpr bool operator==(const NoteOn&, const NoteOn&) = default;
    };
    /// A key went up (or was choked); release velocity 0..1.
    struct NoteOff {
        std::uint8_t channel = 0;
        std::uint8_t key = 0;
        float velocity = 0.0f;
        friend constexpr bool operator==(const NoteOff&, const NoteOff&) = default;
    };
    /// The pitch wheel: its raw 14-bit value (8192 is the centre) and the bend −1..1.
    struct PitchBend {
        std::uint8_t channel = 0;
        std::uint16_t value = 8192;
        float bend = 0.0f;
        friend constexpr bool operator==(const PitchBend&, const PitchBend&) = default;
    };
    /// Any other message: its three bytes, raw.
    struct Other {
        std::uint8_t status = 0;
        std::uint8_t data1 = 0;
        std::uint8_t data2 = 0;
        friend constexpr bool operator==(const Other&, const Other&) = default;
    };

    std::variant<NoteOn, NoteOff, PitchBend, Other> what;

    /// The event of a three-byte MIDI message: none for a status below 0x80 (a data byte);
    /// 0x8n and 0x9n notes (a 0x9n of velocity 0 is a note off) with 7-bit keys and velocities
    /// over 127; 0xEn a pitch bend with 0 giving −1, 8192 giving 0 and 16383 giving +1; any other
    /// status an `Other` with the bytes as they came.
    static std::optional<NoteEvent> from_midi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) noexcept;

    friend constexpr bool operator==(const NoteEvent&, const NoteEvent&) = default;
};

}  // namespace skeinframe
