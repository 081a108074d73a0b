#pragma once
// The host's event lists of one call, as the shell reads and fills them.

#include <cstdint>

#include "platform_clap/events.hpp"
#include "platform_clap/id.hpp"

namespace skeinframe::clap {

/// The host's input events of one `process` or `flush`; an absent list reads as empty.
class InputEvents {
public:
    /// Reads the list's size once.
    explicit InputEvents(const clap_input_events* list) noexcept;

    /// Number of events.
    std::uint32_t size() const noexcept { return size_; }
    /// The event at `index`, or null past the end or where the host gives none.
    const clap_event_header* get(std::uint32_t index) const noexcept {
        return index < size_ ? list_->get(list_, index) : nullptr;
    }

private:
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
    /// A gesture-begin event on the parameter.
    bool gesture_begin(clap_id param_id) const noexcept;
    /// A gesture-end event on the parameter.
    bool gesture_end(clap_id param_id) const noexcept;

private:
    const clap_output_events* list_;
};

} // namespace skeinframe::clap
