/*
 * Checks that as_param_value, as_gesture, as_note and as_midi read a raw event header only when
 * its space is the core space, its type is one of the reader's kinds and its declared size covers
 * the whole record; otherwise they return nullopt. Each case builds one record under a chosen
 * header and passes it to a pair of readers, so the test also checks that a record read by one
 * reader is absent from the other. A size larger than the record, as in the longer gesture end, is
 * still read. A null header reads as nothing in every reader.
 */
#include "platform_clap/event_lists.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace skeinframe::clap {
namespace {

// A record of the largest kind read here, under a header the case fills in.
clap_event_param_value record(std::uint32_t size, std::uint16_t space, std::uint16_t type) {
    clap_event_param_value e{};
    // The header fields are size, time, space, type and flags; the time 12 is the first field of
    // every expected event below.
    e.header = {size, 12, space, type, 0};
    e.param_id = 5;  // also where a gesture keeps its id
    e.value = 0.25;
    return e;
}

TEST(TypedEvents, AnEventReadsOnlyAsItsOwnKindOfTheCoreSpaceAndOnlyWhenWhole) {
    // The whole sizes; a case that declares one byte less must be refused.
    constexpr std::uint32_t VALUE = sizeof(clap_event_param_value);
    constexpr std::uint32_t GESTURE = sizeof(clap_event_param_gesture);
    constexpr std::uint16_t CORE = CLAP_CORE_EVENT_SPACE_ID;
    struct Case {
        const char* name;
        clap_event_param_value event;
        std::optional<ParamValueEvent> value;
        std::optional<GestureEvent> gesture;
    };
    // A value-sized record is large enough for a gesture, so the longer gesture end case shows
    // that only a shortfall is refused, not an excess.
    const Case cases[] = {
        {"a value event", record(VALUE, CORE, CLAP_EVENT_PARAM_VALUE), ParamValueEvent{12, 5, 0.25}, {}},
        {"a value one byte short", record(VALUE - 1, CORE, CLAP_EVENT_PARAM_VALUE), {}, {}},
        {"a value of only a header", record(sizeof(clap_event_header), CORE, CLAP_EVENT_PARAM_VALUE), {}, {}},
        {"a modulation", record(VALUE, CORE, CLAP_EVENT_PARAM_MOD), {}, {}},
        {"a value of another space", record(VALUE, 7, CLAP_EVENT_PARAM_VALUE), {}, {}},
        {"a gesture begin", record(GESTURE, CORE, CLAP_EVENT_PARAM_GESTURE_BEGIN), {}, GestureEvent{12, 5, true}},
        {"a gesture end", record(GESTURE, CORE, CLAP_EVENT_PARAM_GESTURE_END), {}, GestureEvent{12, 5, false}},
        {"a longer gesture end", record(VALUE, CORE, CLAP_EVENT_PARAM_GESTURE_END), {}, GestureEvent{12, 5, false}},
        {"a gesture one byte short", record(GESTURE - 1, CORE, CLAP_EVENT_PARAM_GESTURE_BEGIN), {}, {}},
        {"a gesture of another space", record(GESTURE, 1, CLAP_EVENT_PARAM_GESTURE_END), {}, {}},
        {"a note end", record(VALUE, CORE, CLAP_EVENT_NOTE_END), {}, {}},
    };
    // Both readers see every case: a value record must never read as a gesture, and a gesture
    // record must never read as a value.
    for (const Case& c : cases) {
        EXPECT_EQ(as_param_value(&c.event.header), c.value) << c.name;
        EXPECT_EQ(as_gesture(&c.event.header), c.gesture) << c.name;
    }
    // A null header is refused before anything is read from it.
    EXPECT_EQ(as_param_value(nullptr), std::nullopt);
    EXPECT_EQ(as_gesture(nullptr), std::nullopt);
}

// A note record under a header the case fills in; a MIDI record shares its first bytes.
clap_event_note note_record(std::uint32_t size, std::uint16_t space, std::uint16_t type) {
    // Time 40, note id 11, port -1, channel 2, key 60 and velocity 0.5 reappear, in that order
    // after the kind, in the expected event on.
    clap_event_note e{};
    e.header = {size, 40, space, type, 0};
    e.note_id = 11;
    e.port_index = -1;
    e.channel = 2;
    e.key = 60;
    e.velocity = 0.5;
    return e;
}

// Time 41, port 3 and the three bytes reappear in message below.
clap_event_midi midi_record(std::uint32_t size, std::uint16_t space, std::uint16_t type) {
    clap_event_midi e{};
    e.header = {size, 41, space, type, 0};
    e.port_index = 3;
    e.data[0] = 0x90;
    e.data[1] = 0x3C;
    e.data[2] = 0x7F;
    return e;
}

TEST(TypedEvents, NotesAndMidiReadOnlyAsTheirOwnKindOfTheCoreSpaceAndOnlyWhenWhole) {
    constexpr std::uint32_t NOTE = sizeof(clap_event_note);
    constexpr std::uint32_t MIDI = sizeof(clap_event_midi);
    constexpr std::uint16_t CORE = CLAP_CORE_EVENT_SPACE_ID;
    using Kind = NoteKeyEvent::Kind;
    // Fields in order: time, kind, note id, port, channel, key, velocity.
    const NoteKeyEvent on{40, Kind::On, 11, -1, 2, 60, 0.5};
    // Takes a copy of the expected note on and changes only its kind, because off and choke carry
    // the same fields.
    auto as = [](NoteKeyEvent e, Kind k) {
        e.kind = k;
        return e;
    };
    struct Case {
        const char* name;
        clap_event_note note;
        std::optional<NoteKeyEvent> want;
    };
    // Only on, off and choke are read as note keys; a note end or an expression of the right size
    // reads as nothing.
    const Case notes[] = {
        {"a note on", note_record(NOTE, CORE, CLAP_EVENT_NOTE_ON), on},
        {"a note off", note_record(NOTE, CORE, CLAP_EVENT_NOTE_OFF), as(on, Kind::Off)},
        {"a choke", note_record(NOTE, CORE, CLAP_EVENT_NOTE_CHOKE), as(on, Kind::Choke)},
        {"a note end is the plug-in's", note_record(NOTE, CORE, CLAP_EVENT_NOTE_END), {}},
        {"an expression", note_record(NOTE, CORE, CLAP_EVENT_NOTE_EXPRESSION), {}},
        {"a note on one byte short", note_record(NOTE - 1, CORE, CLAP_EVENT_NOTE_ON), {}},
        {"a note on of another space", note_record(NOTE, 3, CLAP_EVENT_NOTE_ON), {}},
    };
    // A whole note record of any type must never read as MIDI.
    for (const Case& c : notes) {
        EXPECT_EQ(as_note(&c.note.header), c.want) << c.name;
        EXPECT_EQ(as_midi(&c.note.header), std::nullopt) << c.name;
    }
    const MidiEvent message{41, 3, {0x90, 0x3C, 0x7F}};
    struct MidiCase {
        const char* name;
        clap_event_midi midi;
        std::optional<MidiEvent> want;
    };
    const MidiCase midis[] = {
        {"a MIDI message", midi_record(MIDI, CORE, CLAP_EVENT_MIDI), message},
        {"a MIDI message one byte short", midi_record(MIDI - 1, CORE, CLAP_EVENT_MIDI), {}},
        {"a MIDI message of another space", midi_record(MIDI, 1, CLAP_EVENT_MIDI), {}},
        {"a MIDI 2 packet", midi_record(MIDI, CORE, CLAP_EVENT_MIDI2), {}},
    };
    // Likewise a MIDI record never reads as a note, and a MIDI 2 packet reads as neither.
    for (const MidiCase& c : midis) {
        EXPECT_EQ(as_midi(&c.midi.header), c.want) << c.name;
        EXPECT_EQ(as_note(&c.midi.header), std::nullopt) << c.name;
    }
    EXPECT_EQ(as_note(nullptr), std::nullopt);
    EXPECT_EQ(as_midi(nullptr), std::nullopt);
}

}  // namespace
}  // namespace skeinframe::clap
