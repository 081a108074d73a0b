#pragma once
// The host's event lists of one call, as the shell reads and fills them: the input list hands
// out typed events only, each checked for its space, kind and size, never the C records.

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform_clap/events.hpp"
#include "platform_clap/id.hpp"

namespace skeinframe::clap {

/// A parameter's new plain value at a sample time of the block. Cookie, note, port, channel and
/// key of the record are not carried.
struct ParamValueEvent {
    std::uint32_t time = 0;
    clap_id param_id = CLAP_INVALID_ID;
    double value = 0.0;
    friend bool operator==(const ParamValueEvent&, const ParamValueEvent&) = default;
};

/// The start (`begin`) or end of a user's adjustment of one parameter.
struct GestureEvent {
    std::uint32_t time = 0;
    clap_id param_id = CLAP_INVALID_ID;
    bool begin = false;
    friend bool operator==(const GestureEvent&, const GestureEvent&) = default;
};

/// A key's note on, note off or choke at a sample time of the block. Note id, port, channel and
/// key are as the host sent them: -1 is the wildcard.
struct NoteKeyEvent {
    enum class Kind : std::uint8_t { On, Off, Choke };
    std::uint32_t time = 0;
    Kind kind = Kind::On;
    std::int32_t note_id = -1;
    std::int16_t port_index = -1;
    std::int16_t channel = -1;
    std::int16_t key = -1;
    double velocity = 0.0;  ///< as sent; nominally 0..1
    friend bool operator==(const NoteKeyEvent&, const NoteKeyEvent&) = default;
};

/// A three-byte MIDI 1.0 message on a note port at a sample time of the block.
struct MidiEvent {
    std::uint32_t time = 0;
    std::uint16_t port_index = 0;
    std::array<std::uint8_t, 3> data{};
    friend bool operator==(const MidiEvent&, const MidiEvent&) = default;
};

namespace detail {
// The record of kind `type` behind a header of the core space that is long enough for it. The
// bytes are copied out, so a record the host packed without alignment reads as well.
template <class Record>
std::optional<Record> record_of(const clap_event_header* event, std::uint16_t type) noexcept {
    if (!event || event->space_id != CLAP_CORE_EVENT_SPACE_ID || event->type != type || event->size < sizeof(Record))
        return std::nullopt;
    Record r;
    std::memcpy(&r, event, sizeof r);
    return r;
}
}  // namespace detail

/// The event as a parameter value: an event of the core space and kind CLAP_EVENT_PARAM_VALUE at
/// least as long as its record. None for a null event and any other. Inline: the shell reads
/// every host event through it on the audio thread.
inline std::optional<ParamValueEvent> as_param_value(const clap_event_header* event) noexcept {
    const auto e = detail::record_of<clap_event_param_value>(event, CLAP_EVENT_PARAM_VALUE);
    if (!e) return std::nullopt;
    return ParamValueEvent{e->header.time, e->param_id, e->value};
}
/// The event as a gesture: an event of the core space and kind CLAP_EVENT_PARAM_GESTURE_BEGIN or
/// _END at least as long as its record. None for a null event and any other.
std::optional<GestureEvent> as_gesture(const clap_event_header* event) noexcept;

/// The event as a note on, off or choke: an event of the core space and kind CLAP_EVENT_NOTE_ON,
/// _OFF or _CHOKE at least as long as its record. None for a null event and any other (a note
/// end is the plug-in's to send).
std::optional<NoteKeyEvent> as_note(const clap_event_header* event) noexcept;
/// The event as a MIDI message: an event of the core space and kind CLAP_EVENT_MIDI at least as
/// long as its record. None for a null event and any other.
std::optional<MidiEvent> as_midi(const clap_event_header* event) noexcept;

/// The host's input events of one `process` or `flush`; an absent list reads as empty. Every
/// accessor answers none past the end or where the host gives no event.
class InputEvents {
public:
    /// Reads the list's size once.
    explicit InputEvents(const clap_input_events* list) noexcept;

    std::uint32_t size() const noexcept { return size_; }
    /// The event's sample time.
    std::optional<std::uint32_t> time(std::uint32_t index) const noexcept {
        const clap_event_header* e = get(index);
        if (!e) return std::nullopt;
        return e->time;
    }
    std::optional<ParamValueEvent> param_value(std::uint32_t index) const noexcept {
        return as_param_value(get(index));
    }
    std::optional<GestureEvent> gesture(std::uint32_t index) const noexcept { return as_gesture(get(index)); }
    std::optional<NoteKeyEvent> note(std::uint32_t index) const noexcept { return as_note(get(index)); }
    std::optional<MidiEvent> midi(std::uint32_t index) const noexcept { return as_midi(get(index)); }

private:
    // Inline with the accessors: the shell reads every host event through them on the audio thread.
    const clap_event_header* get(std::uint32_t index) const noexcept {
        return index < size_ ? list_->get(list_, index) : nullptr;
    }

    const clap_input_events* list_;
    std::uint32_t size_;
};

/// Where the plug-in's events of one call go; an absent list drops them. Every event made here
/// has time 0, the core event space and no flags; the host's answer to a push is passed on.
class OutputEvents {
public:
    explicit OutputEvents(const clap_output_events* list) noexcept : list_(list) {}

    /// Pushes an event as it is.
    bool push(const clap_event_header& event) const noexcept;
    /// A parameter-value event (cookie none; note id, port, channel and key -1).
    bool param_value(clap_id param_id, double value) const noexcept;
    bool gesture_begin(clap_id param_id) const noexcept;
    bool gesture_end(clap_id param_id) const noexcept;

private:
    const clap_output_events* list_;
};

}  // namespace skeinframe::clap
