/*
 * Turns one host event into a NoteEvent. CLAP note events are accepted when the port is not above
 * 0, the channel is 0–15 and the key is 0–127. Raw MIDI events are accepted on port 0 and decoded
 * by NoteEvent::from_midi. Everything else yields nothing.
 */
#include "skeinframe_clap/notes.hpp"

#include <cstdint>

#include "platform_clap/event_lists.hpp"

namespace skeinframe::notes {

namespace {

float velocity_of(double v) noexcept {
    // The negated test also catches NaN, which fails every comparison; negative velocities become
    // 0 too.
    if (!(v >= 0.0)) return 0.0f;  // also NaN
    // Values above 1 are capped, so a velocity of 1.7 becomes 1.0.
    return v <= 1.0 ? static_cast<float>(v) : 1.0f;
}

}  // namespace

std::optional<NoteEvent> note_event(const clap::clap_event_header* event) noexcept {
    if (const auto note = clap::as_note(event)) {
        if (note->port_index > 0 || note->channel < 0 || note->channel > 15 || note->key < 0 || note->key > 127) {
            return std::nullopt;
        }
        const auto channel = static_cast<std::uint8_t>(note->channel);
        const auto key = static_cast<std::uint8_t>(note->key);
        switch (note->kind) {
            case clap::NoteKeyEvent::Kind::On:
                return NoteEvent{NoteEvent::NoteOn{channel, key, velocity_of(note->velocity)}};
            case clap::NoteKeyEvent::Kind::Off:
                return NoteEvent{NoteEvent::NoteOff{channel, key, velocity_of(note->velocity)}};
            // A choke becomes a note-off with zero velocity.
            case clap::NoteKeyEvent::Kind::Choke: return NoteEvent{NoteEvent::NoteOff{channel, key, 0.0f}};
        }
        // Reached only by a kind value outside the three cases above.
        return std::nullopt;
    }
    if (const auto midi = clap::as_midi(event); midi && midi->port_index == 0) {
        return NoteEvent::from_midi(midi->data[0], midi->data[1], midi->data[2]);
    }
    return std::nullopt;
}

}  // namespace skeinframe::notes
