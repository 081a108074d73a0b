// The host's note and MIDI events as note input.

#include "skeinframe_clap/notes.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace {

using namespace skeinframe;
using namespace skeinframe::clap;
using On = NoteEvent::NoteOn;
using Off = NoteEvent::NoteOff;

// One host event of either record, under a header made for it.
union Record {
    // Every member starts with a clap_event_header, so `&header` is also the address of whichever
    // record was filled, and note_event receives only that pointer.
    clap_event_header header;
    clap_event_note note;
    clap_event_midi midi;
    clap_event_param_value value;
};

// Builds a note record of the given type and event space, with time, flags and note_id left at 0,
// 0 and -1. The default space is the core space, and the "another space" case passes 4 to show
// other spaces are dropped.
Record note(std::uint16_t type, std::int16_t port, std::int16_t channel, std::int16_t key, double velocity,
            std::uint16_t space = CLAP_CORE_EVENT_SPACE_ID) {
    // Value-initialising the union zeroes all of its bytes, so the parts outside the chosen record
    // are zero.
    Record r{};
    r.note.header = {sizeof(clap_event_note), 0, space, type, 0};
    r.note.note_id = -1;
    r.note.port_index = port;
    r.note.channel = channel;
    r.note.key = key;
    r.note.velocity = velocity;
    return r;
}

// Builds a raw three-byte MIDI message on the given port, always in the core space.
Record midi(std::uint16_t port, std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    Record r{};
    r.midi.header = {sizeof(clap_event_midi), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0};
    r.midi.port_index = port;
    r.midi.data[0] = status;
    r.midi.data[1] = data1;
    r.midi.data[2] = data2;
    return r;
}

TEST(NoteInput, HostEventsReadAsNotesOnlyForTheMainPortAndRealKeys) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    // A parameter value event from the core space, used to show that event types that are not
    // notes give no note.
    Record value{};
    value.value.header = {sizeof(clap_event_param_value), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    struct Case {
        const char* name;
        Record event;
        std::optional<NoteEvent> want;
    };
    // Each row below states one input rule. Port 0 or the wildcard -1 is accepted. Channels 0–15
    // and keys 0–127 are accepted. Velocity is clamped to 0–1, and NaN becomes 0. A choke becomes
    // a note off at velocity 0, and a note end is dropped. MIDI status 0x93 reads as note on,
    // channel 3, key 0x3C = 60, velocity 0x7F → 1.0. Control changes pass through raw, and a
    // status byte below 0x80 is refused.
    const Case cases[] = {
        {"note on", note(CLAP_EVENT_NOTE_ON, 0, 3, 60, 0.8), NoteEvent{On{3, 60, 0.8f}}},
        {"note on to the wildcard port", note(CLAP_EVENT_NOTE_ON, -1, 15, 127, 1.0), NoteEvent{On{15, 127, 1.0f}}},
        {"note on to another port", note(CLAP_EVENT_NOTE_ON, 1, 0, 60, 1.0), std::nullopt},
        {"note on for any channel", note(CLAP_EVENT_NOTE_ON, 0, -1, 60, 1.0), std::nullopt},
        {"note on for channel 16", note(CLAP_EVENT_NOTE_ON, 0, 16, 60, 1.0), std::nullopt},
        {"note on for any key", note(CLAP_EVENT_NOTE_ON, 0, 0, -1, 1.0), std::nullopt},
        {"note on for key 128", note(CLAP_EVENT_NOTE_ON, 0, 0, 128, 1.0), std::nullopt},
        {"velocity above 1 is limited", note(CLAP_EVENT_NOTE_ON, 0, 0, 0, 1.5), NoteEvent{On{0, 0, 1.0f}}},
        {"velocity below 0 is limited", note(CLAP_EVENT_NOTE_ON, 0, 0, 0, -0.2), NoteEvent{On{0, 0, 0.0f}}},
        {"velocity of no number reads as 0", note(CLAP_EVENT_NOTE_ON, 0, 0, 0, NaN), NoteEvent{On{0, 0, 0.0f}}},
        {"note off", note(CLAP_EVENT_NOTE_OFF, 0, 1, 40, 0.25), NoteEvent{Off{1, 40, 0.25f}}},
        {"note off for any key", note(CLAP_EVENT_NOTE_OFF, 0, 1, -1, 0.25), std::nullopt},
        {"choke is a silent note off", note(CLAP_EVENT_NOTE_CHOKE, -1, 2, 50, 0.7), NoteEvent{Off{2, 50, 0.0f}}},
        {"note end", note(CLAP_EVENT_NOTE_END, 0, 2, 50, 0.7), std::nullopt},
        {"note on of another space", note(CLAP_EVENT_NOTE_ON, 0, 0, 60, 1, 4), std::nullopt},
        {"MIDI on port 0", midi(0, 0x93, 0x3C, 0x7F), NoteEvent{On{3, 60, 1.0f}}},
        {"MIDI control change comes raw", midi(0, 0xB0, 0x07, 0x64), NoteEvent{NoteEvent::Other{0xB0, 0x07, 0x64}}},
        {"MIDI on port 1", midi(1, 0x93, 0x3C, 0x7F), std::nullopt},
        {"MIDI of a data byte", midi(0, 0x45, 0x3C, 0x7F), std::nullopt},
        {"a parameter value", value, std::nullopt},
    };
    // Each event reaches note_event only through its header pointer, and a failing check prints
    // the case's name.
    for (const Case& c : cases) EXPECT_EQ(notes::note_event(&c.event.header), c.want) << c.name;
    // A null event pointer gives no note rather than being read.
    EXPECT_EQ(notes::note_event(nullptr), std::nullopt);
}

}  // namespace
