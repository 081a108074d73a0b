#pragma once
// Note input from the host's events, for products with a note port.

#include <optional>

#include "platform_clap/events.hpp"
#include "skeinframe_bridge/note_event.hpp"

namespace skeinframe::notes {

/// The note event a host event stands for, reading only events of the core space: a note on
/// or off (velocity limited to 0..1, NaN read as 0) or a choke (a note off of velocity 0) on the
/// main port or the wildcard port, of a channel 0..15 and a key 0..127 (wildcards refused); a
/// MIDI message on port 0 through `NoteEvent::from_midi`. None for anything else.
std::optional<NoteEvent> note_event(const clap::clap_event_header* event) noexcept;

}  // namespace skeinframe::notes
