// MIDI 1.0 messages as note events.

#include "skeinframe_bridge/note_event.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace skeinframe {
// gtest finds PrintTo by argument-dependent lookup, so it must sit in namespace skeinframe to
// print a NoteEvent in failure messages. Each alternative of the variant `what` is tested with
// get_if, and exactly one of them matches. The byte fields are cast to int so they print as
// numbers, not characters.
void PrintTo(const NoteEvent& e, std::ostream* os) {
    if (const auto* on = std::get_if<NoteEvent::NoteOn>(&e.what))
        *os << "NoteOn(" << int(on->channel) << ", " << int(on->key) << ", " << on->velocity << ")";
    if (const auto* off = std::get_if<NoteEvent::NoteOff>(&e.what))
        *os << "NoteOff(" << int(off->channel) << ", " << int(off->key) << ", " << off->velocity << ")";
    if (const auto* b = std::get_if<NoteEvent::PitchBend>(&e.what))
        *os << "PitchBend(" << int(b->channel) << ", " << b->value << ", " << b->bend << ")";
    if (const auto* o = std::get_if<NoteEvent::Other>(&e.what))
        *os << "Other(" << int(o->status) << ", " << int(o->data1) << ", " << int(o->data2) << ")";
}
}  // namespace skeinframe

namespace {

using skeinframe::NoteEvent;
using On = NoteEvent::NoteOn;
using Off = NoteEvent::NoteOff;
using Bend = NoteEvent::PitchBend;
using Other = NoteEvent::Other;

TEST(NoteEvent, MidiMessagesReadAsNotesBendsOrRawBytes) {
    struct Case {
        const char* name;
        std::uint8_t status, data1, data2;
        std::optional<NoteEvent> want;
    };
    // The status byte's high nibble picks the message and the low nibble the channel: 0x93 is
    // channel 3, 0x8F channel 15. Data bytes keep only their low 7 bits, and velocity is scaled by
    // 1/127. A note on whose 7-bit velocity is 0 reads as a note off of velocity 0. A bend's
    // 14-bit value is data2 times 128 plus data1: 0x40,0x00 gives 8192. Below the centre it is
    // divided by 8192 and above by 8191, so 0 gives exactly -1 and 16383 gives exactly +1. A
    // status under 0x80 gives no event. Control, program, pressure and system messages come back
    // as Other with all three bytes unchanged, even data bytes over 0x7F.
    const Case cases[] = {
        {"note on of velocity 0 is a note off", 0x90, 0x3C, 0x00, NoteEvent{Off{0, 60, 0.0f}}},
        {"note on, channel 3, full velocity", 0x93, 0x3C, 0x7F, NoteEvent{On{3, 60, 1.0f}}},
        {"note on, velocity over 127", 0x90, 0x40, 0x40, NoteEvent{On{0, 64, 64.0f / 127.0f}}},
        {"note off keeps its release velocity", 0x8F, 0x00, 0x20, NoteEvent{Off{15, 0, 32.0f / 127.0f}}},
        {"data bytes are read as 7 bits", 0x81, 0xBC, 0xFF, NoteEvent{Off{1, 60, 1.0f}}},
        {"a note on whose velocity's 7 bits are 0 is a note off", 0x92, 0x3C, 0x80, NoteEvent{Off{2, 60, 0.0f}}},
        {"bend at the centre", 0xE0, 0x00, 0x40, NoteEvent{Bend{0, 8192, 0.0f}}},
        {"bend at the top is +1", 0xE0, 0x7F, 0x7F, NoteEvent{Bend{0, 16383, 1.0f}}},
        {"bend at the bottom is -1", 0xE0, 0x00, 0x00, NoteEvent{Bend{0, 0, -1.0f}}},
        {"bend one below the centre", 0xE5, 0x7F, 0x3F, NoteEvent{Bend{5, 8191, -1.0f / 8192.0f}}},
        {"bend one above the centre", 0xEF, 0x01, 0x40, NoteEvent{Bend{15, 8193, 1.0f / 8191.0f}}},
        {"a data byte as status is none", 0x45, 0x3C, 0x7F, std::nullopt},
        {"status 0 is none", 0x00, 0x00, 0x00, std::nullopt},
        {"control change comes raw", 0xB0, 0x07, 0x64, NoteEvent{Other{0xB0, 0x07, 0x64}}},
        {"program change comes raw", 0xC2, 0x85, 0x00, NoteEvent{Other{0xC2, 0x85, 0x00}}},
        {"channel pressure comes raw", 0xD0, 0x30, 0x00, NoteEvent{Other{0xD0, 0x30, 0x00}}},
        {"a system message comes raw", 0xF8, 0xFF, 0xFF, NoteEvent{Other{0xF8, 0xFF, 0xFF}}},
    };
    // from_midi returns an optional, compared whole against the wanted event; the case's name is
    // printed on failure.
    for (const Case& c : cases) EXPECT_EQ(NoteEvent::from_midi(c.status, c.data1, c.data2), c.want) << c.name;
}

}  // namespace
