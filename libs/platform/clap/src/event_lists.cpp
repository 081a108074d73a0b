/*
 * Reads typed views out of host event headers and builds outgoing parameter events. as_gesture,
 * as_note and as_midi each try record_of for their event types and copy the fields into plain
 * structs, giving nullopt for anything else. OutputEvents builds core-space records on the stack
 * and hands their headers to the host's try_push. Each record lives only for that call.
 */
#include "platform_clap/event_lists.hpp"

#include <utility>

namespace skeinframe::clap {

namespace {

clap_event_param_gesture gesture(clap_id param_id, std::uint16_t type) noexcept {
    clap_event_param_gesture e{};
    // The header fields are size, time 0, core space, the type and flags 0, so only param_id
    // varies.
    e.header = {sizeof(clap_event_param_gesture), 0, CLAP_CORE_EVENT_SPACE_ID, type, 0};
    e.param_id = param_id;
    return e;
}

}  // namespace

using detail::record_of;

std::optional<GestureEvent> as_gesture(const clap_event_header* event) noexcept {
    auto e = record_of<clap_event_param_gesture>(event, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    // Whether the event begins or ends a gesture is known from which type the first try matched.
    const bool begin = e.has_value();
    if (!e) e = record_of<clap_event_param_gesture>(event, CLAP_EVENT_PARAM_GESTURE_END);
    if (!e) return std::nullopt;
    return GestureEvent{e->header.time, e->param_id, begin};
}

std::optional<NoteKeyEvent> as_note(const clap_event_header* event) noexcept {
    using Kind = NoteKeyEvent::Kind;
    // Note on, off and choke share the clap_event_note layout, so one loop tries each type and the
    // first match wins.
    constexpr std::pair<std::uint16_t, Kind> KINDS[] = {
        {CLAP_EVENT_NOTE_ON, Kind::On}, {CLAP_EVENT_NOTE_OFF, Kind::Off}, {CLAP_EVENT_NOTE_CHOKE, Kind::Choke}};
    for (const auto& [type, kind] : KINDS) {
        if (const auto e = record_of<clap_event_note>(event, type)) {
            return NoteKeyEvent{e->header.time, kind, e->note_id, e->port_index, e->channel, e->key, e->velocity};
        }
    }
    return std::nullopt;
}

std::optional<MidiEvent> as_midi(const clap_event_header* event) noexcept {
    const auto e = record_of<clap_event_midi>(event, CLAP_EVENT_MIDI);
    if (!e) return std::nullopt;
    // The three MIDI bytes are copied as they are.
    return MidiEvent{e->header.time, e->port_index, {e->data[0], e->data[1], e->data[2]}};
}

// The size is read once. A null list, or one without size or get, counts as empty.
InputEvents::InputEvents(const clap_input_events* list) noexcept
    : list_(list), size_(list && list->size && list->get ? list->size(list) : 0) {}

bool OutputEvents::push(const clap_event_header& event) const noexcept {
    if (!list_ || !list_->try_push) return false;
    return list_->try_push(list_, &event);
}

bool OutputEvents::param_value(clap_id param_id, double value) const noexcept {
    clap_event_param_value e{};
    e.header = {sizeof(clap_event_param_value), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    e.param_id = param_id;
    e.cookie = nullptr;
    // The -1 fields target no particular note, port, channel or key, so the value applies to the
    // parameter as a whole.
    e.note_id = -1;
    e.port_index = -1;
    e.channel = -1;
    e.key = -1;
    e.value = value;
    return push(e.header);
}

bool OutputEvents::gesture_begin(clap_id param_id) const noexcept {
    const auto e = gesture(param_id, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    return push(e.header);
}

bool OutputEvents::gesture_end(clap_id param_id) const noexcept {
    const auto e = gesture(param_id, CLAP_EVENT_PARAM_GESTURE_END);
    return push(e.header);
}

}  // namespace skeinframe::clap
